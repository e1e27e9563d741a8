// The rebuild of the price list's element lines: ResetElementLines, then every element takes its lines
// out and adds its own line and two included lines, as the plan elements do through the calculation
// list. Three contributions an element; the included lines of two elements share a line, so about a
// third of the contributions merge. The plan of 200 elements against one of 20 must stay near linear
// (200 / 20 <= 12; linear gives 10, reading every line per contribution about 100). The same rebuild
// with the plain walk is printed beside it.
//
// Then the packet pass of one family of six packets over 30 single-piece lines of three units, one
// colour and tag, whose full search would try about 1,840,000 packets (the group's budget stops it at
// 200,000): taking the lines, choosing and writing the packet lines must stay under 50 ms of thread
// time.
//
// Then the whole rebuild of 2000 units that pair into 1000 sets, each unit numbered (a line of its
// own), where no layer palette hands out ids (no document window: the tests' and the benchmarks'
// hosts): each set line's id is one above every id in use. It must take at most 1.5 times the same
// rebuild with a palette; reading every line for each new set line took about 30 times.
//
// Then that rebuild with a palette where the user typed on one set's line (its two units hold a text
// and a discount): the other 999 sets merge into one line, which must cost the same per set as with
// nothing typed: 2000 units against 200 at most 12 (reading the growing line's units at every merge
// is quadratic), and at most 1.2 times the same plan with nothing typed.
//
// Then that rebuild where every set was typed differently, one line per set: 2000 units against 200
// at most 12 (a set reading every line of its keys for one to join is quadratic).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/Reach.h"
#include "calculation/CalculatorPacketTree.h"
#include "calculation/zelvproCalculatorFil.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/zelvproPacketFil.h"
#include "catalogue/records/zelvproPriceFil.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "elements/base/iElementHost.h"
#include "elements/base/zelvproElement.h"
#include "elements/base/zelvproLayerPalette.h"
#include "foundation/Vcon_HandleManager.h"

namespace {

constexpr int32_t kSmallPlan = 20, kLargePlan = 200, kRounds = 5;
constexpr double kLimit = 12.0;
constexpr double kPacketLimitMs = 50.0;
constexpr int32_t kSetUnits = 2000, kFewSetUnits = 200, kSetRounds = 5, kSetFamily = 2;
constexpr double kNoPaletteLimit = 1.5, kTypedLimit = 1.2;

struct Figures {
  double seconds = 0;
  double linesRead = 0;  // per rebuild
};

void Contribute(zelvproCalculatorFil& calc, zelvproElement* element, int32_t unit, int32_t lineType) {
  calc.ClearBuffer();
  calc.SetFieldValue(calc.IndexOf("type"), ppParameter(lineType), nullptr);
  calc.SetFieldValue(calc.IndexOf("unitID"), ppParameter(unit), nullptr);
  calc.SetFieldValue(calc.IndexOf("priceID"), ppParameter(unit), nullptr);
  calc.SetFieldValue(calc.IndexOf("pcs"), ppParameter(DecimalNumber(1.0)), nullptr);
  calc.FinishLine({element, nullptr});
  calc.AddLine({element, nullptr});
}

Figures Measure(zelvDatabase& db, int32_t count, bool walk) {
  std::vector<std::unique_ptr<zelvproElement>> elements;
  for (int32_t i = 0; i < count; ++i)
    elements.push_back(std::make_unique<zelvproElement>(0, nullptr, plat::RECT{0, 0, 10, 10}, nullptr, 0, 0));
  Handle blob = nullptr;
  Vcon_HandleManager::MemNew(&blob, 0);
  Figures figures;
  {
    zelvproCalculatorFil calc(db, blob);
    calc.SetTextsFrozen(true);
    calc.SetPlainWalk(walk);
    auto rebuild = [&] {
      calc.ResetElementLines();
      for (int32_t i = 0; i < count; ++i) {
        zelvproElement* element = elements[size_t(i)].get();
        calc.RemoveElementLines(element);
        Contribute(calc, element, 1 + i, zelvproCalculatorFil::kCalculationItem);
        // Included lines: units shared by pairs of elements.
        for (int32_t k = 0; k < 2; ++k) Contribute(calc, element, 100000 + (2 * i + k) % count, 2);
      }
    };
    rebuild();  // the lines exist, as in every rebuild after the first
    const int64_t before = calc.LinesRead();
    figures.seconds = bench::FastestThreadSeconds(kRounds, rebuild);
    figures.linesRead = double(calc.LinesRead() - before) / kRounds;
  }
  MemDispose(blob);
  return figures;
}

// A unit record of the bench's catalogue; answers its id.
int32_t AddUnit(zelvDatabase& db) {
  db.UnitFile().ClearRecordBuffer(nullptr);
  return bench::AddRecord(db.UnitFile());
}

// A price record of `unit` at `hundredths`; answers its id.
int32_t AddPrice(zelvDatabase& db, int32_t unit, int32_t hundredths) {
  db.PriceFile().ClearRecordBuffer(nullptr);
  bench::SetField(db.PriceFile(), "module", ppParameter(unit));
  bench::SetField(db.PriceFile(), "xprice", ppParameter(hundredths));
  return bench::AddRecord(db.PriceFile());
}

struct PacketFigures {
  double milliseconds = 0;
  int64_t tried = 0;
  bool outOfBudget = false;
};

// The packet family: three units, six packets (each an ordered list of required units and a price in
// hundredths) and 30 lines of one piece. Packets and lines are added last first: the packet records
// are read newest first, and among equal units the newest line's piece comes first.
PacketFigures MeasurePackets(zelvDatabase& db) {
  const int32_t units[3] = {AddUnit(db), AddUnit(db), AddUnit(db)};
  const struct {
    std::vector<int32_t> required;  // 1 or 2 for the two units
    int32_t price;
  } packets[] = {{{3}, 500},    {{3, 1}, 1100}, {{1, 3}, 1600},
                 {{1, 1}, 400}, {{3}, 1200},    {{2, 3, 3, 3}, 1300}};
  for (auto it = std::rbegin(packets); it != std::rend(packets); ++it) {
    const auto& packet = *it;
    const int32_t unit = AddUnit(db);
    AddPrice(db, unit, packet.price);
    std::vector<int32_t> items;
    for (int32_t kind : packet.required) items.insert(items.end(), {units[kind - 1], 0, 1});
    zelvproPacketFil& file = db.PacketFile();
    file.ClearRecordBuffer(nullptr);
    bench::SetField(file, "unitID", ppParameter(unit));
    bench::SetField(file, "level", ppParameter(int32_t(1)));
    bench::SetBlob(file, "items", items.data(), items.size() * 4);
    bench::AddRecord(file);
  }
  const int32_t kinds[30] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2,
                             2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  const int32_t prices[30] = {9, 4, 2,  12, 15, 3, 7, 18, 4, 3, 18, 13, 17, 17, 18,
                              6, 1, 20, 8,  11, 5, 9, 13, 9, 4, 20, 7,  14, 10, 10};
  PacketFigures figures;
  figures.milliseconds = 1e9;
  for (int32_t round = 0; round < kRounds; ++round) {
    Handle blob = nullptr;
    Vcon_HandleManager::MemNew(&blob, 0);
    {
      zelvproCalculatorFil calc(db, blob);
      calc.SetTextsFrozen(true);
      for (int32_t i = 29; i >= 0; --i) {
        calc.ClearBuffer();
        calc.SetFieldValue(calc.IndexOf("type"), ppParameter(int32_t(1)), nullptr);
        calc.SetFieldValue(calc.IndexOf("unitID"), ppParameter(units[kinds[i] - 1]), nullptr);
        calc.SetFieldValue(calc.IndexOf("pcs"), ppParameter(DecimalNumber(1.0)), nullptr);
        RecordField(calc, "price").SetMoneyRaw(calc.GetRecordBuffer(), int64_t(prices[i]) * 10000);
        calc.InsertRecordAt(-1, nullptr);
      }
      const double start = bench::ThreadSeconds();
      CalculatorPacketTree tree(db);
      for (int32_t i = 0; i < 30; ++i) {
        calc.ReadRecordAt(i, nullptr);
        tree.AddLine(calc, i, calc.GetRecordBuffer());
        calc.WriteRecordAt(i, nullptr);
      }
      tree.Resolve();
      tree.Emit(calc);
      figures.milliseconds = std::min(figures.milliseconds, (bench::ThreadSeconds() - start) * 1e3);
      for (const auto& group : tree.Groups()) {
        figures.tried = group->Tried();
        figures.outOfBudget = group->OutOfBudget();
      }
    }
    MemDispose(blob);
  }
  return figures;
}

// The host of the set rebuild: the bench's catalogue found by its identifier, as the program's
// catalogue list finds it, and a layer palette or none.
class SetHost : public iElementHost {
 public:
  explicit SetHost(zelvDatabase& db) : db_(db) {}
  zelvDatabase* FindDatabase(int32_t identifier) override {
    return identifier == db_.Identifier() ? &db_ : nullptr;
  }
  zelvproLayerPalette* LayerPalette() override { return withPalette ? &palette_ : nullptr; }
  bool withPalette = false;

 private:
  zelvDatabase& db_;
  zelvproLayerPalette palette_;
};

struct SetFigures {
  double seconds = 0;
  int32_t lines = 0, highestId = 0;
};

// The units A (100.00) and B (60.00) and their set AB (150.00); answers the unit and price ids of A
// and B.
struct SetCatalogue {
  int32_t units[2], prices[2], set;
};
SetCatalogue FillSets(zelvDatabase& db) {
  SetCatalogue c;
  for (int32_t k = 0; k < 2; ++k) c.units[k] = AddUnit(db);
  c.prices[0] = AddPrice(db, c.units[0], 10000);
  c.prices[1] = AddPrice(db, c.units[1], 6000);
  const int32_t set = AddUnit(db);
  c.set = set;
  AddPrice(db, set, 15000);
  const int32_t items[6] = {c.units[0], 0, 1, c.units[1], 0, 1};
  zelvproPacketFil& packets = db.PacketFile();
  packets.ClearRecordBuffer(nullptr);
  bench::SetField(packets, "unitID", ppParameter(set));
  bench::SetField(packets, "level", ppParameter(kSetFamily));
  bench::SetBlob(packets, "items", items, sizeof items);
  bench::AddRecord(packets);
  return c;
}

// The rebuild the top canvas runs, its lines already there from the build before: the element lines
// emptied, every unit adding its numbered line, the tag sort and the whole build with the sets.
// What the user typed on the sets' lines: nothing, one set's text and discount, or every set's, each
// its own.
enum class Typed { kNone, kOne, kEvery };

// `typed`: which sets' units hold a text and a discount typed on their line.
SetFigures MeasureSets(zelvDatabase& db, const SetCatalogue& c, SetHost& host, bool withPalette,
                       int32_t units = kSetUnits, Typed typed = Typed::kNone) {
  host.withPalette = withPalette;
  std::vector<std::unique_ptr<zelvproElement>> elements;
  for (int32_t i = 0; i < units; ++i)
    elements.push_back(std::make_unique<zelvproElement>(0, nullptr, plat::RECT{0, 0, 10, 10}, nullptr, 0, 0));
  Handle blob = nullptr;
  Vcon_HandleManager::MemNew(&blob, 0);
  SetFigures figures;
  {
    zelvproCalculatorFil calc(db, blob);
    auto rebuild = [&] {
      calc.ReleaseLineData();
      for (int32_t i = 0; i < units; ++i) {
        zelvproElement* element = elements[size_t(i)].get();
        calc.RemoveElementLines(element);
        calc.ClearBuffer();
        char* b = calc.GetRecordBuffer();
        RecordField(calc, "type").SetLong(b, zelvproCalculatorFil::kCalculationItem);
        RecordField(calc, "unitID").SetLong(b, c.units[i % 2]);
        RecordField(calc, "priceID").SetLong(b, c.prices[i % 2]);
        RecordField(calc, "number").SetLong(b, 1 + i);
        RecordField(calc, "price").SetMoneyRaw(b, i % 2 == 0 ? 1000000 : 600000);
        calc.SetFieldValue(calc.IndexOf("pcs"), ppParameter(DecimalNumber(1.0)), nullptr);
        calc.FinishLine({element, &db});
        calc.AddLine({element, &db});
      }
      calc.SaveToBlob();
      calc.SortLinesForTags();
      calc.BuildLines();
    };
    rebuild();  // the lines exist, as in every rebuild after the first
    if (typed != Typed::kNone) {
      const int32_t sets = typed == Typed::kOne ? 1 : units / 2;
      for (int32_t set = 0; set < sets; ++set) {
        Vcon::WString text(u"Typed set ");
        text += Vcon::WString(std::to_string(set + 1).c_str());
        const KeptSetEdits edits{c.set, text, {true, ppMoney::FromRaw(-500000), -5.0f, ppMoney::FromRaw(0)}};
        for (int32_t i = 0; i < 2; ++i) elements[size_t(2 * set + i)]->KeepSetEdits(edits);
      }
      rebuild();
    }
    figures.seconds = bench::FastestThreadSeconds(kSetRounds, rebuild);
    figures.lines = calc.GetRecordCount();
    figures.highestId = calc.NewLineId() - 1;
  }
  MemDispose(blob);
  host.withPalette = false;
  return figures;
}

}  // namespace

int main() {
  // The program's own zone (foundation/ProcessServices.cpp): next fit wraps round it every few rebuilds
  // of the large plans and reuses memory already touched, as in a session. A zone ten times larger
  // never wraps here, so every round would pay the first touch of fresh pages, a cost that swings with
  // the kernel's supply of huge pages rather than with the rebuild.
  if (MemInit(40'000'000, 400'000) != 0) return 1;
  {
    const bench::ScratchFolder dir("pricelines");
    ppFileSpec file(Vcon::WString(dir.File("catalog.cdb").c_str()));
    zelvDatabase db(file);
    const Figures small = Measure(db, kSmallPlan, false), large = Measure(db, kLargePlan, false);
    const Figures smallWalk = Measure(db, kSmallPlan, true), largeWalk = Measure(db, kLargePlan, true);
    std::printf(
        "pricelines rebuild of %d elements: %.3f ms, %.0f lines read (walk: %.3f ms, %.0f lines read)\n",
        kLargePlan, large.seconds * 1e3, large.linesRead, largeWalk.seconds * 1e3, largeWalk.linesRead);
    std::printf("pricelines walk 200 / 20 elements: time %.1f, lines read %.1f\n",
                largeWalk.seconds / smallWalk.seconds, largeWalk.linesRead / smallWalk.linesRead);
    std::printf("pricelines lines read 200 / 20 elements: %.1f\n", large.linesRead / small.linesRead);
    bench::ReachAtMost("pricelines rebuild 200 / 20 elements", large.seconds / small.seconds, kLimit);
    const PacketFigures packets = MeasurePackets(db);
    std::printf("pricelines packets: %lld packets tried%s\n", static_cast<long long>(packets.tried),
                packets.outOfBudget ? " (the budget ran out)" : "");
    bench::ReachAtMost("pricelines packets of six over 30 units (ms)", packets.milliseconds, kPacketLimitMs);

    const SetCatalogue sets = FillSets(db);
    SetHost host(db);
    iElementHost::Install(&host);
    const SetFigures paletted = MeasureSets(db, sets, host, true);
    const SetFigures unpaletted = MeasureSets(db, sets, host, false);
    iElementHost::Install(nullptr);
    std::printf(
        "pricelines rebuild of %d units in sets: %.3f ms with a palette, %.3f ms without (%d lines, highest "
        "id %d)\n",
        kSetUnits, paletted.seconds * 1e3, unpaletted.seconds * 1e3, unpaletted.lines, unpaletted.highestId);
    bench::ReachAtMost("pricelines sets, 2000 units, no palette/palette",
                       unpaletted.seconds / paletted.seconds, kNoPaletteLimit);
    iElementHost::Install(&host);
    const SetFigures typed = MeasureSets(db, sets, host, true, kSetUnits, Typed::kOne);
    const SetFigures fewTyped = MeasureSets(db, sets, host, true, kFewSetUnits, Typed::kOne);
    const SetFigures everyTyped = MeasureSets(db, sets, host, true, kSetUnits, Typed::kEvery);
    const SetFigures fewEveryTyped = MeasureSets(db, sets, host, true, kFewSetUnits, Typed::kEvery);
    iElementHost::Install(nullptr);
    std::printf(
        "pricelines rebuild of units in sets, one set typed: %.3f ms of %d units, %.3f ms of %d (%d lines)\n",
        typed.seconds * 1e3, kSetUnits, fewTyped.seconds * 1e3, kFewSetUnits, typed.lines);
    bench::ReachAtMost("pricelines sets, one typed, 2000 / 200 units", typed.seconds / fewTyped.seconds,
                       kLimit);
    bench::ReachAtMost("pricelines sets, 2000 units, one typed / none typed",
                       typed.seconds / paletted.seconds, kTypedLimit);
    std::printf(
        "pricelines rebuild of units in sets, every set typed: %.3f ms of %d units, %.3f ms of %d (%d "
        "lines)\n",
        everyTyped.seconds * 1e3, kSetUnits, fewEveryTyped.seconds * 1e3, kFewSetUnits, everyTyped.lines);
    bench::ReachAtMost("pricelines sets, every one typed, 2000 / 200 units",
                       everyTyped.seconds / fewEveryTyped.seconds, kLimit);
  }
  MemTerminate();
  return bench::ReachStatus();
}
