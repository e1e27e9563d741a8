#include "tools/mkcatalog/RecordNumbers.h"

#include <algorithm>
#include <fstream>

#include "database/dbStore.h"
#include "tools/mkcatalog/SourceError.h"
#include "tools/mkcatalog/TabSource.h"
#include "tools/mkcatalog/ValueText.h"

namespace mkcatalog {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kHeader = {"number", "table", "id", "language"};
// The line of the highest number the database handed out.
constexpr const char* kDatabaseTable = "(database)";
constexpr const char* kDatabaseLast = "last";

constexpr const char* kComment =
    "# The record numbers this database's rows were given, written by tools/mkcatalog: commit the file\n"
    "# whenever a build changed it. A row keeps its number from build to build, wherever it is written in\n"
    "# its table; a new row takes the number after the highest here, the database's own highest (the\n"
    "# \"(database) last\" line) included; a removed row's line stays, so that its number goes to no other\n"
    "# row. Plans keep colour lists, textures and price-line links as record numbers: never change or\n"
    "# remove a line.\n";

}  // namespace

RecordNumbers::RecordNumbers(fs::path file) : file_(std::move(file)) {
  if (!fs::exists(file_)) return;
  const TabSource source(file_);
  if (source.Header() != kHeader)
    throw SourceError(file_, source.HeaderLine(), "the header must be: number, table, id, language");
  for (const TabRow& row : source.Rows()) {
    const std::optional<int32_t> number = ParseWord(row.cells[0]);
    if (!number || *number <= 0 || *number > dbStore::kMaxRecordNumber)
      throw SourceError(
          file_, row.line,
          "the number must be a record number (1 to " + std::to_string(dbStore::kMaxRecordNumber) + ")");
    if (row.cells[1] == kDatabaseTable) {
      if (row.cells[2] != kDatabaseLast || databaseLast_ != 0)
        throw SourceError(file_, row.line, "the database has one line: <number> (database) last");
      databaseLast_ = *number;
      continue;
    }
    if (row.cells[1].empty() || row.cells[2].empty())
      throw SourceError(file_, row.line, "a number is given to a table's row: name both");
    const Key key{row.cells[1], row.cells[2], row.cells[3]};
    if (numbers_.count(*number) != 0)
      throw SourceError(file_, row.line,
                        "the number " + row.cells[0] + " is given on line " +
                            std::to_string(numbers_[*number].line) + " already");
    if (!byRow_.emplace(key, *number).second)
      throw SourceError(file_, row.line,
                        "the row has the number " + std::to_string(byRow_[key]) + " already");
    numbers_[*number] = {key, row.line};
    highest_ = std::max(highest_, *number);
  }
}

int32_t RecordNumbers::Give(const Key& row) {
  if (const auto found = byRow_.find(row); found != byRow_.end()) return found->second;
  const int32_t number = std::max({highest_, floor_, databaseLast_}) + 1;
  byRow_[row] = number;
  numbers_[number] = {row, 0};
  highest_ = number;
  ++newCount_;
  return number;
}

std::optional<int32_t> RecordNumbers::Find(const Key& row) const {
  const auto found = byRow_.find(row);
  if (found == byRow_.end()) return std::nullopt;
  return found->second;
}

void RecordNumbers::NoteDatabaseLast(int32_t last) {
  if (last <= databaseLast_) return;
  databaseLast_ = last;
  databaseLastRose_ = true;
}

int RecordNumbers::LineOf(int32_t number) const {
  const auto found = numbers_.find(number);
  return found == numbers_.end() ? 0 : found->second.line;
}

void RecordNumbers::Write() const {
  fs::path partial = file_;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << kComment;
    for (size_t i = 0; i < kHeader.size(); ++i) out << (i == 0 ? "" : "\t") << kHeader[i];
    out << "\n";
    if (databaseLast_ != 0) out << databaseLast_ << "\t" << kDatabaseTable << "\t" << kDatabaseLast << "\t\n";
    for (const auto& [number, entry] : numbers_) {
      const auto& [table, id, language] = entry.row;
      out << number << "\t" << table << "\t" << id << "\t" << language << "\n";
    }
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      throw SourceError(file_, 0, "cannot write the record numbers");
    }
  }
  fs::rename(partial, file_);
}

}  // namespace mkcatalog
