#pragma once
// The record numbers a database's rows were given, kept with its sources ("numbers.txt" in the
// database's folder) so that every build gives a row the number it had before: plans keep colour
// lists, textures and price-line links as record numbers, and a row that moved would change what
// an old plan means.
//
// The file is TAB-separated: a header line "number table id language", then one line per number
// ever given, in number order. A row is known by its table (the layout's name), its id (the "id"
// column's cell, a number written in decimal; the name field's cell in a table without an "id"
// column) and its language (the "languageCode" cell, empty for a table without one). A row that has
// no line yet takes the number after the highest in the file, wherever it is written in its table;
// the line of a row taken out of the sources stays, so that its number goes to no other row. One line
// "<number> (database) last" names the highest number the database ever handed out, its own records
// (directory, tables, indexes, the room templates) included: a new row's number lies above that too.
// Lines starting with '#' and empty lines are skipped; the file is written back with its own comment.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace mkcatalog {

class RecordNumbers {
 public:
  using Key = std::tuple<std::string, std::string, std::string>;  // table, id, language

  // Reads `file` when it exists (no file: no numbers given yet). A fault is a SourceError.
  explicit RecordNumbers(std::filesystem::path file);

  // Numbers up to `number` are the database's own (its directory): a new row's number lies above.
  void ReserveUpTo(int32_t number) { floor_ = number; }
  // The row's number: the one the file gives it, else the next one after the highest.
  int32_t Give(const Key& row);
  // The number the file gives `row` (this build's new ones included).
  std::optional<int32_t> Find(const Key& row) const;
  int32_t Highest() const { return highest_; }
  // Every number given, the retired rows' included.
  bool IsGiven(int32_t number) const { return numbers_.count(number) != 0; }
  // The file's line of `number`, 0 when it came in this build; for faults.
  int LineOf(int32_t number) const;
  const std::filesystem::path& File() const { return file_; }
  // How many numbers this build gave for the first time.
  int32_t NewCount() const { return newCount_; }
  // The highest number the database built from these numbers handed out.
  void NoteDatabaseLast(int32_t last);
  int32_t DatabaseLast() const { return databaseLast_; }
  // Whether the file is to be written: new numbers, or a database that handed out a higher one.
  bool Changed() const { return newCount_ != 0 || databaseLastRose_; }
  // Writes the file with the new numbers (replacing it whole; nothing is written on a fault).
  void Write() const;

 private:
  struct Entry {
    Key row;
    int line = 0;
  };

  std::filesystem::path file_;
  std::map<Key, int32_t> byRow_;
  std::map<int32_t, Entry> numbers_;
  int32_t highest_ = 0;
  int32_t floor_ = 0;
  int32_t databaseLast_ = 0;
  bool databaseLastRose_ = false;
  int32_t newCount_ = 0;
};

}  // namespace mkcatalog
