// A catalogue's rows keep their record numbers from one build to the next: a row written at the
// head of a table takes a number after the highest, a removed row's number goes to no other record,
// and the numbers a build gives for the first time are written back to the sources' numbers.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "database/ppDatabase.h"
#include "database/ppDatafile.h"
#include "foundation/FileRecord.h"
#include "support/DemoSettings.h"
#include "tools/mkcatalog/Mkcatalog.h"

namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"qxBitmap", "qxButton", "qxColor"};

std::string ReadNumbersText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The numbers numbers.txt gives the rows, by number: "table id"; the database's highest number
// ever handed out under 0.
std::map<int32_t, std::string> NumbersFile(const fs::path& path) {
  std::map<int32_t, std::string> numbers;
  std::istringstream in(ReadNumbersText(path));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("number\t", 0) == 0) continue;
    std::istringstream cells(line);
    int32_t number = 0;
    std::string table, id;
    cells >> number >> table >> id;
    if (table == "(database)")
      numbers[0] = std::to_string(number);
    else
      numbers[number] = table + " " + id;
  }
  return numbers;
}

// The skin database's sources alone (three small tables), built again after each change.
class KeptRecordNumbersTest : public ::testing::Test {
 protected:
  KeptRecordNumbersTest() {
    fs::create_directories(sources_);
    fs::copy(fs::path(PLANNER_SOURCE_DIR) / "data/demo/skin", sources_ / "skin", fs::copy_options::recursive);
  }

  // Builds and reads every row back: "table id" -> record number.
  std::map<std::string, int32_t> Build() {
    std::ostringstream out, err;
    EXPECT_EQ(mkcatalog::RunMkcatalog({sources_.string(), output_.string()}, out, err), 0) << err.str();
    log_ = out.str();
    ppFileSpec file(Vcon::WString((output_ / "skin.cdb").string().c_str()));
    ppDatabase database(file);
    last_ = database.Store().LastRecordNumber();
    std::map<std::string, int32_t> rows;
    for (const char* table : kTables) {
      ppDatafile view(table, database);
      view.SelectAll();
      for (int32_t i = 0; i < view.GetSelectedCount(); ++i) {
        view.ReadRecordAt(i, nullptr);
        ppParameter id;
        view.GetFieldValue(view.IndexOf("id"), id, nullptr);
        rows[std::string(table) + " " + std::to_string(id.ToLong())] = view.RecordIdAt(i);
      }
    }
    return rows;
  }

  // Puts `row` right under the header line of the table's file.
  void AddAtHead(const std::string& table, const std::string& row) {
    const fs::path path = sources_ / "skin" / (table + ".tsv");
    std::string text = ReadNumbersText(path);
    const size_t header = text.rfind("id\t", 0) == 0 ? 0 : text.find("\nid\t");
    ASSERT_NE(header, std::string::npos);
    text.insert(text.find('\n', header + 1) + 1, row + "\n");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  void Remove(const std::string& table, const std::string& line) {
    const fs::path path = sources_ / "skin" / (table + ".tsv");
    std::string text = ReadNumbersText(path);
    const size_t at = text.find("\n" + line + "\n");
    ASSERT_NE(at, std::string::npos) << line;
    text.erase(at + 1, line.size() + 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path NumbersPath() const { return sources_ / "skin" / "numbers.txt"; }

  // Dates numbers.txt an hour back, so that a build writing it, even with the same bytes, shows.
  fs::file_time_type AgeNumbersFile() const {
    const fs::file_time_type old = fs::last_write_time(NumbersPath()) - std::chrono::hours(1);
    fs::last_write_time(NumbersPath(), old);
    return old;
  }

  // Writes `text` as numbers.txt; the line that starts at `at` is the one a fault names.
  int WriteNumbers(const std::string& text, size_t at) {
    std::ofstream(NumbersPath(), std::ios::binary | std::ios::trunc) << text;
    return int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
  }

  DemoSettings demo_;
  fs::path sources_ = demo_.Root() / "sources";
  fs::path output_ = demo_.Root() / "out";
  std::string log_;
  int32_t last_ = 0;
};

TEST_F(KeptRecordNumbersTest, RowsAddedAtTheHeadOrRemovedMoveNoOtherRecord) {
  // The committed file names every row and the database's highest number: the build leaves it be.
  const fs::file_time_type committed = AgeNumbersFile();
  const std::map<std::string, int32_t> first = Build();
  EXPECT_TRUE(fs::last_write_time(NumbersPath()) == committed) << "the committed numbers.txt was written";
  std::map<int32_t, std::string> kept = NumbersFile(NumbersPath());
  ASSERT_EQ(kept.count(0), 1u) << "the database's highest number";
  const int32_t databaseLast = std::stoi(kept[0]);
  kept.erase(0);
  ASSERT_EQ(first.size(), kept.size());
  for (const auto& [row, number] : first) EXPECT_EQ(kept[number], row);
  EXPECT_EQ(last_, databaseLast) << "the file names the highest number the database handed out";
  EXPECT_EQ(log_.find("commit the file"), std::string::npos) << "the committed file names every row";

  // The numbers of no row below the highest are given back: the tables' own records take them, and
  // every number up to the database's highest holds a record.
  {
    ppFileSpec file(Vcon::WString((output_ / "skin.cdb").string().c_str()));
    ppDatabase database(file);
    int32_t empty = 0;
    for (int32_t number = 1; number <= last_; ++number) {
      Handle h = database.ReadRecord(number);
      if (MemGetSize(h) == 0) ++empty;
      database.ReleaseRecord(number);
    }
    EXPECT_EQ(empty, 0) << "numbers handed out to nothing up to " << last_;
  }

  // The database handed out numbers above its rows' (as the room templates take them): a new row
  // lies above the database's highest, not only above the highest row's.
  {
    std::string text = ReadNumbersText(NumbersPath());
    const std::string line = std::to_string(databaseLast) + "\t(database)\tlast";
    const size_t at = text.find("\n" + line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, line.size(), std::to_string(databaseLast + 20) + "\t(database)\tlast");
    WriteNumbers(text, at + 1);
  }
  const int32_t highest = std::max(kept.rbegin()->first, databaseLast + 20);

  // A row at the head of the first table file, and one at the head of the last.
  AddAtHead("qxBitmap", "1990\tnew picture\tpng: grain 8 #102030");
  AddAtHead("qxColor", "1990\tnew colour\trgb:10,20,30");
  std::map<std::string, int32_t> second = Build();
  EXPECT_NE(log_.find(NumbersPath().string() + ": 2 new record numbers; commit the file"), std::string::npos)
      << log_;
  for (const auto& [row, number] : first) EXPECT_EQ(second[row], number) << row;
  EXPECT_EQ(second["qxBitmap 1990"], highest + 1);
  EXPECT_EQ(second["qxColor 1990"], highest + 2);
  EXPECT_GE(last_, highest + 2);
  std::map<int32_t, std::string> written = NumbersFile(NumbersPath());
  EXPECT_EQ(written[highest + 1], "qxBitmap 1990");
  EXPECT_EQ(written[highest + 2], "qxColor 1990");
  EXPECT_EQ(std::stoi(written[0]), last_) << "the database's highest number rose with them";

  // A build with nothing new writes nothing and gives the same numbers.
  const std::string numbersText = ReadNumbersText(NumbersPath());
  const fs::file_time_type nothingNew = AgeNumbersFile();
  EXPECT_EQ(Build(), second);
  EXPECT_EQ(log_.find("commit the file"), std::string::npos);
  EXPECT_EQ(ReadNumbersText(NumbersPath()), numbersText);
  EXPECT_TRUE(fs::last_write_time(NumbersPath()) == nothingNew) << "numbers.txt written with nothing new";

  // The colour 1000 taken out and another row added: its number stays unused.
  Remove("qxColor", "1000\tfocused caption band\trgb:96,74,32");
  AddAtHead("qxButton", "2990\tnew button");
  const int32_t lastBefore = last_;
  const std::map<std::string, int32_t> third = Build();
  const int32_t removed = first.at("qxColor 1000");
  EXPECT_EQ(third.count("qxColor 1000"), 0u);
  std::set<int32_t> used;
  for (const auto& [row, number] : third) used.insert(number);
  EXPECT_EQ(used.size(), third.size());
  EXPECT_EQ(used.count(removed), 0u);
  EXPECT_EQ(third.at("qxButton 2990"), std::max(highest + 2, lastBefore) + 1);
  for (const auto& [row, number] : second) {
    if (row != "qxColor 1000") {
      EXPECT_EQ(third.at(row), number) << row;
    }
  }
  EXPECT_EQ(NumbersFile(NumbersPath())[removed], "qxColor 1000");

  // The program adding a record later takes no kept number, the removed row's neither.
  ppFileSpec file(Vcon::WString((output_ / "skin.cdb").string().c_str()));
  ppDatabase database(file);
  ppDatafile colours("qxColor", database);
  int32_t added = 0;
  colours.ClearRecordBuffer(colours.GetRecordBuffer());
  colours.AddRecord(&added, nullptr);
  EXPECT_GT(added, 0);
  EXPECT_EQ(NumbersFile(NumbersPath()).count(added), 0u) << added;
}

// A fault in numbers.txt stops the build with the file and line, as any source fault does.
TEST_F(KeptRecordNumbersTest, ANumberGivenTwiceStopsTheBuildWithFileAndLine) {
  std::string text = ReadNumbersText(NumbersPath());
  std::map<int32_t, std::string> kept = NumbersFile(NumbersPath());
  kept.erase(0);  // the database's own line
  ASSERT_GE(kept.size(), 2u);
  // The second row's line takes the first row's number: a valid number, in range, given twice.
  const int32_t first = kept.begin()->first;
  const std::string second = std::to_string(std::next(kept.begin())->first) + "\t";
  const std::string firstLine = "\n" + std::to_string(first) + "\t";
  const size_t at = text.find("\n" + second);
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(text.find(firstLine), std::string::npos);
  const int given = int(std::count(text.begin(), text.begin() + long(text.find(firstLine)) + 1, '\n')) + 1;
  text.replace(at + 1, second.size(), std::to_string(first) + "\t");
  const int line = WriteNumbers(text, at + 1);
  std::ostringstream out, err;
  EXPECT_EQ(mkcatalog::RunMkcatalog({sources_.string(), output_.string()}, out, err), 1);
  EXPECT_EQ(
      err.str().rfind(NumbersPath().string() + ":" + std::to_string(line) + ": the number " +
                          std::to_string(first) + " is given on line " + std::to_string(given) + " already",
                      0),
      0u)
      << err.str();
  EXPECT_FALSE(fs::exists(output_ / "skin.cdb"));
}

}  // namespace
