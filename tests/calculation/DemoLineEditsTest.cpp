// What a user does to the demo kitchen's price list and expects to keep: a percentage emptied on a
// Discount or VAT line is no percentage, a discount typed on a unit's own line stays through every
// rebuild and through a save and a reopen, and a worktop priced through its parts is named by its
// own unit on its line and in the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DemoCalculationTest.h"
#include "catalogue/CatalogueTestSupport.h"
#include "calculation/PriceListTable.h"
#include "calculation/ShoppingListXml.h"
#include "elements/base/iApplicationSettings.h"
#include "elements/topview/CatalogReads.h"
#include "elements/topview/ScratchRecord.h"
#include "foundation/LocaleNumbers.h"
#include "foundation/PosixPath.h"
#include "foundation/PriceRounding.h"
#include "foundation/iDocumentPriceSettings.h"

namespace {

using demotest::DemoCalculationTest;
using Calc = zelvproCalculatorFil;

// A document whose own price settings double every catalogue price, by the exchange factor or by the
// profit factor.
class DoubledPrices : public iDocumentPriceSettings {
 public:
  explicit DoubledPrices(bool byProfit = false) : byProfit_(byProfit) {}
  bool HasOwnPriceSettings() const override { return true; }
  double ExchangeFactor() const override { return byProfit_ ? 1.0 : 2.0; }
  double ProfitFactor() const override { return byProfit_ ? 2.0 : 1.0; }
  uint32_t RoundingMode() const override { return 0; }
  int64_t RoundingStepRaw() const override { return 0; }

 private:
  bool byProfit_;
};

class DemoLineEditsTest : public DemoCalculationTest {
 protected:
  void TearDown() override {
    SetPriceListTable(nullptr);
    SetCurrentDocumentPriceSettings(nullptr);
    iApplicationSettings::Install(nullptr);  // a test's own settings, should it stop early
    DemoCalculationTest::TearDown();
  }
  // A numbered unit placed, as the plan's numbering leaves it.
  zelvproTopViewElement& PlaceNumbered(const char* name, int32_t number) {
    zelvproTopViewElement& unit = Place(name);
    unit.enumNumber = number;
    return unit;
  }
  // The first line of `type` (and, for unit lines, of `unit` and `number`); -1 when none.
  int32_t LineOf(int32_t type, int32_t unit = 0, int32_t number = 0) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Long(b, "type") != type) continue;
      if (type != Calc::kCalculationItem || (Long(b, "unitID") == unit && Long(b, "number") == number))
        return i;
    }
    return -1;
  }
  int32_t Long(const char* b, const char* field) { return RecordField(*calc_, field).Long(b); }
  double Total() { return Money(LineOf(Calc::kTotalLine), "total"); }
  // What the line panel's field does with typed text: the line's property written.
  void Type(int32_t line, const char* field, const char16_t* text) {
    ASSERT_GE(line, 0) << field;
    calc_->BeginAccess();
    calc_->GoToItem(line);
    calc_->SetValue(calc_->IndexOf(field), ppParameter(Vcon::WString(text)));
  }
  // The percentage as the line panel's field shows it.
  std::string PercentShown(int32_t line) {
    calc_->GoToItem(line);
    return calc_->GetValue(calc_->IndexOf("discountPct")).AsString().c_str();
  }
  static std::string Zero() { return std::string("0") + LocaleDecimalChar() + "00"; }
  // The line's own text as stored, wide.
  Vcon::WString TextOf(int32_t line) {
    calc_->BeginAccess();
    calc_->ReadRecordAt(line, nullptr);
    return RecordField(*calc_, "ttext").WideText(calc_->GetRecordBuffer());
  }
  int32_t IdOf(int32_t line) {
    calc_->ReadRecordAt(line, nullptr);
    return Long(calc_->GetRecordBuffer(), "id");
  }
  int32_t ColourNamed(const char* name) { return RecordWith(db_->ColorCatalogFile(), "name", name); }
  // The plan's lines as a save keeps them, and the plan made anew from `units` (top-view name and
  // number, `front` painted on the first) as an open makes it, its list holding what the save kept.
  // `pack`, when given, packs the lines in place of the save.
  void SaveAndReopen(const std::vector<std::pair<const char*, int32_t>>& units, const char* front,
                     const std::function<void(Handle)>& pack = {}) {
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    if (pack)
      pack(kept);
    else
      calc_->PackUserLines(kept);
    Reopen(kept, units, front);
    MemDispose(kept);
  }
  // The plan made anew as an open makes it, its list holding the lines `kept` holds.
  void Reopen(Handle kept, const std::vector<std::pair<const char*, int32_t>>& units, const char* front) {
    placed_.clear();
    calc_->DeleteAllLines();
    for (const auto& [name, number] : units) PlaceNumbered(name, number);
    if (front != nullptr) placed_.front()->ApplyColorRecord(ColourNamed(front), db_.get(), -1);
    calc_->DeleteAllLines();  // the load builds no lines; the window's first rebuild does
    calc_->AppendUserLines(kept);
  }
  // The lines as this version packs them into `into`, each record then passed to `rewrite` (the
  // stored table, the record's buffer) and written back: a plan as an earlier version stored it.
  void PackRewritten(Handle into, const std::function<void(ppDatafile&, char*)>& rewrite) {
    calc_->PackUserLines(into);
    ppEmbeddedData stored(Calc::kLayout, *db_, into, nullptr);
    stored.LoadFromBlob();
    for (int32_t i = 0; i < stored.GetRecordCount(); ++i) {
      stored.ReadRecordAt(i, nullptr);
      rewrite(stored, stored.GetRecordBuffer());
      stored.WriteRecordAt(i, nullptr);
    }
    stored.SaveToBlob();
  }
  // Each record of the lines as a save packs them, read from the packed table.
  void ForEachSavedRecord(const std::function<void(ppDatafile&, const char*)>& each) {
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    calc_->PackUserLines(kept);
    {
      ppEmbeddedData stored(Calc::kLayout, *db_, kept, nullptr);
      stored.LoadFromBlob();
      for (int32_t i = 0; i < stored.GetRecordCount(); ++i) {
        stored.ReadRecordAt(i, nullptr);
        each(stored, stored.GetRecordBuffer());
      }
    }
    MemDispose(kept);
  }
  // The lines as the code before typed texts were kept packed them into `into`: the user's lines,
  // then every unit line with a discount as it was last built, the text it showed included.
  void PackAsEarlierCode(Handle into) {
    MemSetSize(into, 0);
    ppEmbeddedData stored(Calc::kLayout, *db_, into, nullptr);
    calc_->BeginAccess();
    char* b = calc_->NewRecordBuffer();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, b);
      const int32_t type = Long(b, "type");
      const bool discounted = RecordField(*calc_, "discount").MoneyRaw(b) != 0 ||
                              RecordField(*calc_, "discountPct").Double(b) != 0.0;
      if (!Calc::IsUserLineType(type) && !(Calc::IsElementLineType(type) && discounted)) continue;
      if (Handle list = RecordField(*calc_, "elements").Data(b)) MemSetSize(list, 0);
      for (const char* word : {"db", "element"}) RecordField(*calc_, word).SetLong(b, 0);
      stored.InsertRecordAt(-1, b);
    }
    calc_->ForgetBuffer(b);
    calc_->DisposeRecordBuffer(b);
    stored.SaveToBlob();
  }
  std::string Utf8(int32_t line) { return Vcon::Utf8FromUtf16(TextOf(line)); }
  // The lines of catalogue unit `set` as (text, percent shown, total), sorted.
  using SetLine = std::tuple<std::string, std::string, double>;
  std::vector<SetLine> SetLinesOf(int32_t set) {
    std::vector<SetLine> lines;
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Long(b, "type") == Calc::kCalculationItem && Long(b, "unitID") == set)
        lines.emplace_back(Utf8(i), PercentShown(i), Money(i, "total"));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // The colour group of the catalogue's handles; 0 when it has none.
  int32_t HandleGroup() {
    for (int32_t i = 0; i < 32; ++i)
      if (const int32_t code = CatalogReads::ColourCodeAt(*db_, i);
          code != 0 && ScratchRecord(db_->ColorCodeFile(), code).Wide("tname") == u"Handle")
        return i + 1;
    return 0;
  }
  // The row of the line's options text that names its handle ("Handle: 104 Graphite"); empty when none.
  std::string HandleNamed(const char* b) {
    const std::string options = Vcon::Utf8FromUtf16(RecordField(*calc_, "tOptions").WideText(b));
    const size_t at = options.find("Handle: ");
    return at == std::string::npos ? std::string() : options.substr(at, options.find('\r', at) - at);
  }
  // A new plan of `name` numbered 1, painted `front` (when given), and a Base unit 40 numbered 2,
  // its list built.
  zelvproTopViewElement& PlaceBesideABase(const char* name, const char* front) {
    placed_.clear();
    calc_->DeleteAllLines();
    zelvproTopViewElement& unit = PlaceNumbered(name, 1);
    PlaceNumbered("B40", 2);
    if (front != nullptr) unit.ApplyColorRecord(ColourNamed(front), db_.get(), -1);
    Lines();
    return unit;
  }

  // `unit` taken out of the plan as a delete takes it (its lines lose it) and held aside; PutBack
  // puts the held units in again, in the order they went, as the delete's Undo does.
  void TakeOut(zelvproTopViewElement& unit) {
    for (auto it = placed_.begin(); it != placed_.end(); ++it)
      if (it->get() == &unit) {
        unit.RemoveFromCalculation();
        out_.push_back(std::move(*it));
        placed_.erase(it);
        return;
      }
    ADD_FAILURE() << "the unit is not in the plan";
  }
  void PutBack() {
    for (auto& unit : out_) {
      placed_.push_back(std::move(unit));
      placed_.back()->AddToCalculation();
    }
    out_.clear();
  }
  // The percentage, the discount and the total of a line, and the list's Total.
  struct Discounted {
    std::string percent;
    double discount = 0.0, total = 0.0, listTotal = 0.0;
    bool operator==(const Discounted&) const = default;
  };
  Discounted DiscountOf(int32_t line) {
    if (line < 0) return {};
    return {PercentShown(line), Money(line, "discount"), Money(line, "total"), Total()};
  }
  friend void PrintTo(const Discounted& d, std::ostream* os) {
    *os << d.percent << " " << d.discount << " " << d.total << " of " << d.listTotal;
  }

  std::vector<std::unique_ptr<zelvproTopViewElement>> out_;
};

TEST_F(DemoLineEditsTest, AnEmptiedOrUnreadableDiscountOrVatPercentageIsNoneAndTheTotalStays) {
  Place("B40");
  Place("B60");
  Lines();
  const double items = Total();
  ASSERT_GT(items, 0.0);
  AddUserLine(Calc::kDiscountLine, 9001);
  AddUserLine(Calc::kVatLine, 9002);
  Type(LineOf(Calc::kDiscountLine), "discountPct", u"-10");
  Type(LineOf(Calc::kVatLine), "discountPct", u"25");
  Lines();
  EXPECT_DOUBLE_EQ(Total(), items * 0.9 * 1.25);

  // The user clears the discount's field and leaves it; then the VAT's, then types letters there.
  Type(LineOf(Calc::kDiscountLine), "discountPct", u"");
  Lines();
  EXPECT_EQ(PercentShown(LineOf(Calc::kDiscountLine)), Zero());
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kDiscountLine), "total"), 0.0);
  EXPECT_DOUBLE_EQ(Total(), items * 1.25);
  for (const char16_t* typed : {u"", u"abc"}) {
    Type(LineOf(Calc::kVatLine), "discountPct", typed);
    Lines();
    EXPECT_EQ(PercentShown(LineOf(Calc::kVatLine)), Zero());
    EXPECT_DOUBLE_EQ(Total(), items) << "the Total is the items' sum again";
  }
}

TEST_F(DemoLineEditsTest, APercentageTypedWithTheShownDecimalCommaReadsWhole) {
  Place("B40");
  Place("B60");
  Lines();
  const double items = Total();
  AddUserLine(Calc::kDiscountLine, 9001);
  AddUserLine(Calc::kVatLine, 9002);
  // The lists show percentages with the system's decimal character; what they show reads back.
  SetLocaleNumberChars(',', '.', '-');
  Type(LineOf(Calc::kDiscountLine), "discountPct", u"-10,5");
  Type(LineOf(Calc::kVatLine), "discountPct", u"25.5");
  Lines();
  EXPECT_EQ(PercentShown(LineOf(Calc::kDiscountLine)), "-10,50");
  EXPECT_EQ(PercentShown(LineOf(Calc::kVatLine)), "25,50");
  EXPECT_NEAR(Total(), items * 0.895 * 1.255, 0.02);
  // Written back as shown, it stays.
  Type(LineOf(Calc::kDiscountLine), "discountPct", u"-10,50");
  Lines();
  EXPECT_EQ(PercentShown(LineOf(Calc::kDiscountLine)), "-10,50");
  SetLocaleNumberChars('.', ',', '-');
}

TEST_F(DemoLineEditsTest, ADiscountTypedOnAUnitsOwnLineStaysThroughRebuildsAndASaveAndReopen) {
  const int32_t b40 = UnitId("VH-B40"), b60 = UnitId("VH-B60");
  PlaceNumbered("B40", 1);
  PlaceNumbered("B60", 2);
  PlaceNumbered("B40", 3);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, b40, 3);
  ASSERT_GE(line, 0);
  const double price = Money(line, "price");
  const double items = Total();

  // The panel's write asks for a rebuild, and more rebuilds follow as the user works.
  Type(line, "discountPct", u"-10");
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    Lines();
    SCOPED_TRACE(rebuild);
    const int32_t now = LineOf(Calc::kCalculationItem, b40, 3);
    ASSERT_GE(now, 0);
    EXPECT_EQ(PercentShown(now), std::string("-10") + LocaleDecimalChar() + "00");
    EXPECT_DOUBLE_EQ(Money(now, "total"), price * 0.9);
    EXPECT_DOUBLE_EQ(Total(), items - price * 0.1);
    EXPECT_EQ(PercentShown(LineOf(Calc::kCalculationItem, b40, 1)), Zero()) << "the other Base unit 40";
  }

  // Renumbered (a unit placed before it): the unit keeps its line and the line its discount.
  placed_[2]->enumNumber = 4;
  Lines();
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 4), "total"), price * 0.9);
  placed_[2]->enumNumber = 3;
  Lines();

  // Saved with the document and opened again: the plan is made anew, its list starts empty but for
  // the user's own lines, and the first rebuild gives the unit's line its discount back.
  AddUserLine(Calc::kTextLine, 9001);
  Handle kept = nullptr;
  Vcon_HandleManager::MemNew(&kept, 0);
  calc_->PackUserLines(kept);
  placed_.clear();
  calc_->DeleteAllLines();
  PlaceNumbered("B40", 1);
  PlaceNumbered("B60", 2);
  PlaceNumbered("B40", 3);
  calc_->DeleteAllLines();  // the load builds no lines; the window's first rebuild does
  EXPECT_EQ(calc_->AppendUserLines(kept), 1) << "the Text line; the unit line waits for its unit";
  EXPECT_EQ(calc_->KeptDiscounts(), 1);
  Lines();
  EXPECT_EQ(calc_->KeptDiscounts(), 0);
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 3), "total"), price * 0.9);
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 1), "total"), price);
  EXPECT_GT(Money(LineOf(Calc::kCalculationItem, b60, 2), "total"), 0.0);
  EXPECT_DOUBLE_EQ(Total(), items - price * 0.1);

  // A reader that takes only the user's line types (as older versions do) finds them first, as
  // before; the unit line follows them.
  ppEmbeddedData stored(Calc::kLayout, *db_, kept, nullptr);
  stored.LoadFromBlob();
  ASSERT_EQ(stored.GetRecordCount(), 2);
  stored.ReadRecordAt(0, nullptr);
  EXPECT_EQ(RecordField(stored, "type").Long(stored.GetRecordBuffer()), Calc::kTextLine);
  stored.ReadRecordAt(1, nullptr);
  EXPECT_EQ(RecordField(stored, "type").Long(stored.GetRecordBuffer()), Calc::kCalculationItem);
  // It names the unit that holds its discount, by the unit's place in the plan (no save id here).
  EXPECT_EQ(RecordField(stored, "elements").Words(stored.GetRecordBuffer()), std::vector<int32_t>{-3});

  // A kept discount whose unit is gone from the plan is dropped by the first rebuild.
  placed_.pop_back();
  calc_->DeleteAllLines();
  calc_->AppendUserLines(kept);
  Lines();
  EXPECT_EQ(calc_->KeptDiscounts(), 0);
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 1), "total"), price);
  MemDispose(kept);
}

TEST_F(DemoLineEditsTest, AWorktopPricedThroughItsPartsIsNamedByItsUnitOnItsLineAndInTheOrder) {
  const int32_t unit = UnitId("VH-WT300");
  Place("WT300");
  Place("B40");
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, unit, 0);
  ASSERT_GE(line, 0);
  EXPECT_EQ(Shown(line, "ttext"), "Worktop 300 cm");
  EXPECT_EQ(Shown(line, "torderID"), "VH-WT300");
  // Its price link is still the board's, the last part priced.
  calc_->ReadRecordAt(line, nullptr);
  const int32_t priceId = Long(calc_->GetRecordBuffer(), "priceID");
  db_->PriceFile().ReadRecord(priceId, nullptr);
  EXPECT_EQ(RecordField(db_->PriceFile(), "orderno").Text(db_->PriceFile().GetRecordBuffer()), "VH-10058");

  SetPriceListTable(calc_.get());
  const std::string xml = BuildShoppingListXml().Narrow();
  EXPECT_NE(xml.find("<SalesItemName>Worktop 300 cm</SalesItemName><SalesItemNo>VH-WT300</SalesItemNo>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<SalesItemName>Base unit 40 cm</SalesItemName><SalesItemNo>VH-10002</SalesItemNo>"),
            std::string::npos)
      << "a unit with a price of its own is named by its price as before";
}

// A discount typed on a numbered unit's own line stays with the unit when a finish of the unit is
// painted over, on the unit's own rebuild and on the whole list's, and the line names the new finish;
// the old finish painted back (Undo) shows the line with its discount still.
TEST_F(DemoLineEditsTest, ANumberedUnitsLineKeepsItsDiscountAndNamesTheFinishesPaintedOnIt) {
  const int32_t b40 = UnitId("VH-B40");
  const auto colour = [&](const char* name) { return RecordWith(db_->ColorCatalogFile(), "name", name); };
  zelvproTopViewElement& unit = PlaceNumbered("B40", 1);
  PlaceNumbered("B60", 2);
  Lines();
  Type(LineOf(Calc::kCalculationItem, b40, 1), "discountPct", u"-10");
  Lines();
  const double items = Total();
  const auto expectLine = [&](const char* front, const char* carcase, const char* step) {
    SCOPED_TRACE(step);
    const int32_t line = LineOf(Calc::kCalculationItem, b40, 1);
    ASSERT_GE(line, 0);
    int32_t lines = 0;
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      if (Long(calc_->GetRecordBuffer(), "unitID") == b40) ++lines;
    }
    EXPECT_EQ(lines, 1) << "one line for the unit";
    EXPECT_EQ(PercentShown(line), std::string("-10") + LocaleDecimalChar() + "00");
    const double price = Money(line, "price");
    EXPECT_DOUBLE_EQ(Money(line, "total"), price * 0.9);
    const std::string options = Shown(line, "tOptions");
    EXPECT_NE(options.find(front), std::string::npos) << options;
    EXPECT_NE(options.find(carcase), std::string::npos) << options;
    EXPECT_EQ(Shown(line, "tcolorText"), std::string(front).substr(4));
  };
  expectLine("101 Snow", "201 Oak", "as placed");

  // Painted as the Colors view paints: the unit's own rebuild first, then the whole list's.
  const auto paint = [&](const char* name) {
    unit.ApplyColorRecord(colour(name), db_.get(), -1);
    unit.AddToCalculation();
    calc_->BuildLines();
  };
  paint("Midnight");
  expectLine("105 Midnight", "201 Oak", "front painted, its own rebuild");
  Lines();
  expectLine("105 Midnight", "201 Oak", "front painted, the whole list rebuilt");
  paint("Walnut");
  expectLine("105 Midnight", "202 Walnut", "carcase painted");
  Lines();
  expectLine("105 Midnight", "202 Walnut", "carcase painted, the whole list rebuilt");
  paint("Oak");
  paint("Snow");
  expectLine("101 Snow", "201 Oak", "painted back");
  Lines();
  EXPECT_DOUBLE_EQ(Total(), items);
}

// Opened and saved again before the list was rebuilt, a discount waiting for its unit's line is
// written with the user's lines all the same, and the next opening gives it back.
TEST_F(DemoLineEditsTest, ADiscountWaitingAfterAnOpenSurvivesASaveMadeBeforeTheListIsRebuilt) {
  const int32_t b40 = UnitId("VH-B40");
  PlaceNumbered("B40", 1);
  Lines();
  const double price = Money(LineOf(Calc::kCalculationItem, b40, 1), "price");
  Type(LineOf(Calc::kCalculationItem, b40, 1), "discountPct", u"-10");
  Lines();
  Handle first = nullptr, second = nullptr;
  Vcon_HandleManager::MemNew(&first, 0);
  Vcon_HandleManager::MemNew(&second, 0);
  calc_->PackUserLines(first);

  calc_->DeleteAllLines();  // opened: the plan's lines wait for the first rebuild
  calc_->AppendUserLines(first);
  ASSERT_EQ(calc_->KeptDiscounts(), 1);
  calc_->PackUserLines(second);  // saved at once
  calc_->DeleteAllLines();       // and opened again
  calc_->AppendUserLines(second);
  EXPECT_EQ(calc_->KeptDiscounts(), 1);
  Lines();
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 1), "total"), price * 0.9);
  EXPECT_DOUBLE_EQ(Total(), price * 0.9);
  MemDispose(first);
  MemDispose(second);
}

// A Discount line that a document holds without a percentage (an empty or unreadable one, whatever
// amount it was saved with) takes nothing off: the Total is the items' sum.
TEST_F(DemoLineEditsTest, ADiscountLineStoredWithNoPercentageLeavesTheTotalAsItWas) {
  Place("B40");
  Place("B60");
  Lines();
  const double items = Total();
  ASSERT_GT(items, 0.0);
  for (const bool tagged : {false, true}) {
    for (const bool stale : {false, true}) {
      SCOPED_TRACE(std::string(tagged ? "tagged " : "untagged ") + (stale ? "with an amount" : "no amount"));
      // The document's line as a file holds it.
      Handle stored = nullptr;
      Vcon_HandleManager::MemNew(&stored, 0);
      {
        ppEmbeddedData lines(Calc::kLayout, *db_, stored, nullptr);
        lines.ClearRecordBuffer(nullptr);
        char* b = lines.GetRecordBuffer();
        RecordField(lines, "type").SetLong(b, Calc::kDiscountLine);
        RecordField(lines, "id").SetLong(b, 9001);
        if (tagged) RecordField(lines, "tag").SetLong(b, 5);
        lines.SetFieldValue(lines.IndexOf("discountPct"), ppParameter(ppFloat()), nullptr);
        lines.SetFieldValue(lines.IndexOf("total"),
                            ppParameter(stale ? ppMoney::FromRaw(-500000) : ppMoney()), nullptr);
        lines.InsertRecordAt(-1, nullptr);
        lines.SaveToBlob();
      }
      calc_->DeleteAllLines();
      ASSERT_EQ(calc_->AppendUserLines(stored), 1);
      Lines();
      EXPECT_DOUBLE_EQ(Total(), items);
      EXPECT_GE(LineOf(Calc::kDiscountLine), 0) << "the line stays";
      MemDispose(stored);
    }
  }
}

// A text typed on a numbered unit's own line (the line panel's item text) is the unit's: it stays
// through every rebuild, a finish painted on the unit, a save and an open, and goes into the order's
// shopping list, while the line takes the new price and keeps its id and its percentage discount.
// Emptied, the line shows the catalogue's text again, the text of the finish the unit has then.
TEST_F(DemoLineEditsTest, ATextTypedOnANumberedUnitsLineStaysWithTheUnitUntilEmptied) {
  const int32_t w60 = UnitId("VH-W60");
  zelvproTopViewElement& unit = PlaceNumbered("W60", 1);
  PlaceNumbered("B40", 2);
  Lines();
  int32_t line = LineOf(Calc::kCalculationItem, w60, 1);
  ASSERT_GE(line, 0);
  const Vcon::WString catalogue = TextOf(line);
  const int32_t id = IdOf(line);
  EXPECT_DOUBLE_EQ(Money(line, "price"), 1295.0);
  const Vcon::WString typed = u"Glass doors, soft close \u010D\u0159";  // two letters beyond the ANSI page
  Type(line, "discountPct", u"-10");
  Type(line, "ttext", typed.c_str());
  const auto expectLine = [&](const Vcon::WString& text, double price, const char* step) {
    SCOPED_TRACE(step);
    line = LineOf(Calc::kCalculationItem, w60, 1);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(line)), Vcon::Utf8FromUtf16(text));
    EXPECT_EQ(IdOf(line), id) << "the selected line stays selected";
    EXPECT_DOUBLE_EQ(Money(line, "price"), price);
    EXPECT_DOUBLE_EQ(Money(line, "total"), price * 0.9) << "the percentage of the price it has now";
  };
  Lines();
  expectLine(typed, 1295.0, "the panel's rebuild");
  PlaceNumbered("B60", 3);
  Lines();
  expectLine(typed, 1295.0, "another unit placed");

  // Painted as the Colors view paints: the unit's own rebuild first, then the whole list's.
  unit.ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  unit.AddToCalculation();
  calc_->BuildLines();
  expectLine(typed, 1395.0, "front painted, its own rebuild");
  Lines();
  expectLine(typed, 1395.0, "front painted, the whole list rebuilt");

  SaveAndReopen({{"W60", 1}, {"B40", 2}, {"B60", 3}}, "Midnight");
  Lines();
  line = LineOf(Calc::kCalculationItem, w60, 1);
  ASSERT_GE(line, 0);
  EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(line)), Vcon::Utf8FromUtf16(typed)) << "opened again";
  EXPECT_DOUBLE_EQ(Money(line, "total"), 1395.0 * 0.9) << "opened again";
  Lines();
  EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(LineOf(Calc::kCalculationItem, w60, 1))), Vcon::Utf8FromUtf16(typed))
      << "opened again, rebuilt";
  EXPECT_EQ(Vcon::Utf8FromUtf16(placed_.front()->LineText()), Vcon::Utf8FromUtf16(typed));

  SetPriceListTable(calc_.get());
  const std::string xml = Vcon::Utf8FromUtf16(BuildShoppingListXml());
  EXPECT_NE(xml.find("<SalesItemName>1: " + Vcon::Utf8FromUtf16(typed) + "</SalesItemName>"),
            std::string::npos)
      << xml;

  // Emptied: the catalogue's text of the Midnight front; painted Snow, the catalogue's of that.
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", u"");
  Lines();
  line = LineOf(Calc::kCalculationItem, w60, 1);
  const Vcon::WString midnight = TextOf(line);
  EXPECT_NE(midnight, catalogue);
  EXPECT_FALSE(midnight.empty());
  // The catalogue's own text typed is no text of the user's: the finish's text follows the finish.
  Type(line, "ttext", midnight.c_str());
  Lines();
  zelvproTopViewElement& reopened = *placed_.front();
  reopened.ApplyColorRecord(ColourNamed("Snow"), db_.get(), -1);
  Lines();
  EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(LineOf(Calc::kCalculationItem, w60, 1))),
            Vcon::Utf8FromUtf16(catalogue));
  EXPECT_TRUE(reopened.LineText().empty());
}

// A finish painted on a numbered unit and the plan saved before the list was built again: the line
// kept with the document still names the finish the unit had before, and the unit's typed text and
// its percentage discount come back all the same, the percentage of the price its finish has.
TEST_F(DemoLineEditsTest, ANumberedUnitsTextAndDiscountSurviveASaveMadeBeforeAPaintedFinishReachedTheList) {
  const int32_t w60 = UnitId("VH-W60");
  struct Case {
    const char* step;
    const char* painted;   // painted and rebuilt before the last paint, or null
    const char* last;      // painted last, the list not rebuilt after it
    const char* reopened;  // the unit's front as the document keeps it
    double price;
  };
  for (const Case& c : {Case{"painted, saved at once", nullptr, "Midnight", "Midnight", 1395.0},
                        Case{"painted, rebuilt, painted back, saved", "Midnight", "Snow", nullptr, 1295.0}}) {
    SCOPED_TRACE(c.step);
    placed_.clear();
    calc_->DeleteAllLines();
    zelvproTopViewElement& unit = PlaceNumbered("W60", 1);
    PlaceNumbered("B40", 2);
    Lines();
    Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
    Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", u"Over the sink");
    Lines();
    if (c.painted != nullptr) {
      unit.ApplyColorRecord(ColourNamed(c.painted), db_.get(), -1);
      Lines();
    }
    unit.ApplyColorRecord(ColourNamed(c.last), db_.get(), -1);
    SaveAndReopen({{"W60", 1}, {"B40", 2}}, c.reopened);
    Lines();
    const int32_t line = LineOf(Calc::kCalculationItem, w60, 1);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(line)), "Over the sink");
    EXPECT_DOUBLE_EQ(Money(line, "price"), c.price);
    EXPECT_DOUBLE_EQ(Money(line, "total"), c.price * 0.9);
    EXPECT_EQ(calc_->KeptDiscounts(), 0) << "the kept line was taken";
    EXPECT_EQ(Vcon::Utf8FromUtf16(TextOf(LineOf(Calc::kCalculationItem, UnitId("VH-B40"), 2))).find("Over"),
              std::string::npos)
        << "the other unit's line keeps the catalogue's text";
  }
}

// Unnumbered units of one line share the text typed on it, through rebuilds and an open; a unit
// placed afterwards, without a text of its own, has a line of its own with the catalogue's text.
TEST_F(DemoLineEditsTest, ATextTypedOnASharedLineStaysWithEachOfItsUnits) {
  const int32_t b40 = UnitId("VH-B40");
  Place("B40");
  Place("B40");
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, b40, 0);
  ASSERT_GE(line, 0);
  const Vcon::WString catalogue = TextOf(line);
  Type(line, "discountPct", u"-10");
  Type(line, "ttext", u"Left hinged");
  const auto lines = [&] {
    std::vector<std::pair<std::string, double>> out;
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Long(b, "type") != Calc::kCalculationItem || Long(b, "unitID") != b40) continue;
      out.emplace_back(Vcon::Utf8FromUtf16(RecordField(*calc_, "ttext").WideText(b)),
                       RecordField(*calc_, "pcs").Quantity(b).ToDouble());
    }
    return out;
  };
  using Lines2 = std::vector<std::pair<std::string, double>>;
  Lines();
  EXPECT_EQ(lines(), (Lines2{{"Left hinged", 2.0}}));
  Place("B40");
  Lines();
  EXPECT_EQ(lines(), (Lines2{{"Left hinged", 2.0}, {Vcon::Utf8FromUtf16(catalogue), 1.0}}));
  Lines();
  EXPECT_EQ(lines(), (Lines2{{"Left hinged", 2.0}, {Vcon::Utf8FromUtf16(catalogue), 1.0}}));

  SaveAndReopen({{"B40", 0}, {"B40", 0}, {"B40", 0}}, nullptr);
  Lines();
  EXPECT_EQ(lines(), (Lines2{{"Left hinged", 2.0}, {Vcon::Utf8FromUtf16(catalogue), 1.0}})) << "opened again";
  const double price = Money(LineOf(Calc::kCalculationItem, b40, 0), "price");
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 0), "total"), 2 * price * 0.9);
}

// A plan saved by the code before typed texts were kept holds, for a unit line with a discount, the
// text of the line's last build: the catalogue's, which names the finish the unit had then. Opened,
// the line's text follows the unit's finish now and after (it was never the user's), while the
// discount stays, the percentage of the price the finish has. A text stored with the keys of a line
// whose catalogue text it is not (typed, or taken as typed by an open before this was told apart)
// stays the user's until emptied.
TEST_F(DemoLineEditsTest, APlanSavedBeforeTypedTextsWereKeptOpensWithTextsThatFollowTheFinishes) {
  const int32_t w60 = UnitId("VH-W60");
  const std::string snow = "Wall unit 60 cm", midnight = "Wall unit 60 cm, Midnight front";
  struct Case {
    const char* step;
    const char* built;  // the front when the list was last built
    const char* saved;  // painted after that, before the save
    const char* after;  // painted once opened
    std::string text, later;
    double price;
  };
  for (const Case& c :
       {Case{"built in Midnight, saved in Snow", "Midnight", "Snow", "Midnight", snow, midnight, 1295.0},
        Case{"built in Snow, saved in Midnight", "Snow", "Midnight", "Snow", midnight, snow, 1395.0}}) {
    SCOPED_TRACE(c.step);
    placed_.clear();
    calc_->DeleteAllLines();
    zelvproTopViewElement& unit = PlaceNumbered("W60", 1);
    PlaceNumbered("B40", 2);
    unit.ApplyColorRecord(ColourNamed(c.built), db_.get(), -1);
    Lines();
    Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
    Lines();
    unit.ApplyColorRecord(ColourNamed(c.saved), db_.get(), -1);
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    PackAsEarlierCode(kept);
    Reopen(kept, {{"W60", 1}, {"B40", 2}}, c.saved);
    MemDispose(kept);
    Lines();
    int32_t line = LineOf(Calc::kCalculationItem, w60, 1);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Utf8(line), c.text) << "the text of the finish the unit has";
    EXPECT_DOUBLE_EQ(Money(line, "total"), c.price * 0.9);
    EXPECT_TRUE(placed_.front()->LineText().empty()) << "no text of the user's";
    placed_.front()->ApplyColorRecord(ColourNamed(c.after), db_.get(), -1);
    Lines();
    EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, w60, 1)), c.later) << "painted once opened";
  }

  // The Midnight text on a Snow unit's line, as a user types it or an open before this took it.
  placed_.front()->ApplyColorRecord(ColourNamed("Snow"), db_.get(), -1);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", Vcon::WString(Vcon::Utf16FromUtf8(midnight)).c_str());
  SaveAndReopen({{"W60", 1}, {"B40", 2}}, "Snow");
  Lines();
  EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, w60, 1)), midnight) << "kept as the user's";
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", u"");
  Lines();
  EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, w60, 1)), snow) << "emptied";
}

// The catalogue's text of a unit line saved by the code before typed texts were kept, in the other
// forms the catalogue gives it: a price row without a text names its line by its SKU; under the long
// item text option the line carries the unit's number, the price's text and the unit's sizes; a
// worktop priced through its parts is named by its unit. Opened, none is a text of the user's, and the
// Wall unit's line names the finish it was painted with before the save.
TEST_F(DemoLineEditsTest, AnEarlierPlansSkuLongFormOrUnitNameTextIsTheCataloguesAndFollowsTheFinish) {
  const int32_t w60 = UnitId("VH-W60"), wt300 = UnitId("VH-WT300");
  iApplicationSettings settings;
  iApplicationSettings::Install(&settings);
  struct Opened {
    std::string stored, shown, typed;
  };
  // `name` (unit `unit`) with -10 %, built in `built`, painted `saved` and saved by the earlier code,
  // opened: the text the line was stored with, the one it shows, and the unit's typed text.
  const auto openEarlier = [&](const char* name, int32_t unit, const char* built, const char* saved) {
    zelvproTopViewElement& element = PlaceBesideABase(name, built);
    Type(LineOf(Calc::kCalculationItem, unit, 1), "discountPct", u"-10");
    Lines();
    Opened out;
    out.stored = Utf8(LineOf(Calc::kCalculationItem, unit, 1));
    if (saved != nullptr) element.ApplyColorRecord(ColourNamed(saved), db_.get(), -1);
    SaveAndReopen({{name, 1}, {"B40", 2}}, saved, [&](Handle kept) { PackAsEarlierCode(kept); });
    Lines();
    out.shown = Utf8(LineOf(Calc::kCalculationItem, unit, 1));
    out.typed = Vcon::Utf8FromUtf16(placed_.front()->LineText());
    return out;
  };

  settings.flags2 = Calc::kLongItemText;
  Opened opened = openEarlier("W60", w60, "Midnight", "Snow");
  EXPECT_NE(opened.stored.find("\r\nWall unit 60 cm, Midnight front\r\n"), std::string::npos)
      << opened.stored;
  EXPECT_NE(opened.shown.find("\r\nWall unit 60 cm\r\n"), std::string::npos) << opened.shown;
  EXPECT_EQ(opened.typed, "") << "the long form, sizes and all";
  settings.flags2 = 0;

  opened = openEarlier("WT300", wt300, nullptr, nullptr);
  EXPECT_EQ(opened.stored, "Worktop 300 cm");
  EXPECT_EQ(opened.shown, "Worktop 300 cm");
  EXPECT_EQ(opened.typed, "") << "a unit priced through its parts is named by its unit";

  // A catalogue whose Midnight row for the Wall unit 60 has no text of its own.
  zelvproPriceFil& prices = db_->PriceFile();
  const int32_t row = RecordWith(prices, "orderno", "VH-10025-M");
  ASSERT_NE(row, 0);
  prices.ReadRecord(row, nullptr);
  const Vcon::String sku = RecordField(prices, "SKU").Text(prices.GetRecordBuffer());
  ASSERT_FALSE(sku.empty());
  RecordField(prices, "text").SetWideText(prices.GetRecordBuffer(), Vcon::WString());
  prices.BeginTransaction();
  prices.WriteRecord(row, nullptr);
  prices.EndTransaction();
  opened = openEarlier("W60", w60, "Midnight", "Snow");
  EXPECT_EQ(opened.stored, sku.c_str());
  EXPECT_EQ(opened.shown, "Wall unit 60 cm");
  EXPECT_EQ(opened.typed, "") << "the SKU that named the line";
  iApplicationSettings::Install(nullptr);
}

// What the user typed comes back with the plan even where it is a text the catalogue gives some other
// line: the unit's name on a Midnight Wall unit 60, whose catalogue text names its front; the short
// text under the long item text option, which names the unit's line in the long form; and any text
// on a line whose price row the catalogue no longer holds.
TEST_F(DemoLineEditsTest, ATextTypedOnAUnitsLineStaysTheUsersWhereverTheCatalogueGivesItElsewhere) {
  const int32_t w60 = UnitId("VH-W60");
  iApplicationSettings settings;
  iApplicationSettings::Install(&settings);
  struct Case {
    const char* step;
    const char* typed;
    uint32_t flags2;
    bool rowGone;  // the price row of the stored line is no longer in the catalogue
  };
  for (const Case& c : {Case{"the unit's name", "Wall unit 60 cm", 0, false},
                        Case{"the short text under the long form", "Wall unit 60 cm, Midnight front",
                             Calc::kLongItemText, false},
                        Case{"the price row gone", "Over the hob", 0, true},
                        Case{"the unit's name, the price row gone", "Wall unit 60 cm", 0, true}}) {
    SCOPED_TRACE(c.step);
    settings.flags2 = c.flags2;
    PlaceBesideABase("W60", "Midnight");
    const Vcon::WString typed(Vcon::Utf16FromUtf8(c.typed));
    ASSERT_NE(TextOf(LineOf(Calc::kCalculationItem, w60, 1)), typed) << "the catalogue's text";
    Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", typed.c_str());
    Lines();
    SaveAndReopen({{"W60", 1}, {"B40", 2}}, "Midnight", [&](Handle kept) {
      calc_->PackUserLines(kept);
      if (!c.rowGone) return;
      ppEmbeddedData stored(Calc::kLayout, *db_, kept, nullptr);
      stored.LoadFromBlob();
      ASSERT_EQ(stored.GetRecordCount(), 1);
      stored.ReadRecordAt(0, nullptr);
      RecordField(stored, "priceID").SetLong(stored.GetRecordBuffer(), 999999);
      stored.WriteRecordAt(0, nullptr);
      stored.SaveToBlob();
    });
    Lines();
    EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, w60, 1)), c.typed);
    EXPECT_EQ(Vcon::Utf8FromUtf16(placed_.front()->LineText()), c.typed);
  }
  // Under the long item text option the catalogue's text with a row added is the user's, through
  // rebuilds and a reopen; the catalogue's own typed back is none.
  settings.flags2 = Calc::kLongItemText;
  PlaceBesideABase("W60", "Midnight");
  const Vcon::WString catalogue = TextOf(LineOf(Calc::kCalculationItem, w60, 1));
  ASSERT_NE(catalogue.find(u"\r\n"), Vcon::WString::npos) << "not the long form";
  Vcon::WString added = catalogue;
  added += u"\r\nDelivered on Friday";
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", added.c_str());
  Lines();
  Lines();
  EXPECT_EQ(TextOf(LineOf(Calc::kCalculationItem, w60, 1)), added) << "a row added, rebuilt";
  SaveAndReopen({{"W60", 1}, {"B40", 2}}, "Midnight");
  Lines();
  EXPECT_EQ(TextOf(LineOf(Calc::kCalculationItem, w60, 1)), added) << "a row added, opened again";
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", catalogue.c_str());
  EXPECT_TRUE(placed_.front()->LineText().empty()) << "the catalogue's long text typed back";
  iApplicationSettings::Install(nullptr);
}

// What was typed on a line that a set's price includes stays with the set's units through every
// rebuild, a unit of the set deleted and undone, and a save and reopen, and the Total with it: a
// catalogue whose Wall unit set 2 x 40 cm includes a Base unit 60.
TEST_F(DemoLineEditsTest, ALineASetsPriceIncludesKeepsWhatWasTypedOnIt) {
  const int32_t set = UnitId("VH-WS80"), b60 = UnitId("VH-B60");
  zelvproUnitFil& units = db_->UnitFile();
  units.ReadRecord(set, nullptr);
  cattest::SetWords(units, "pricingIncludes", {b60, 0});
  units.BeginTransaction();
  units.WriteRecord(set, nullptr);
  units.EndTransaction();
  PlaceNumbered("W40", 1);
  zelvproTopViewElement& second = PlaceNumbered("W40", 2);
  Lines();
  const int32_t included = LineOf(Calc::kCalculationItem, b60, 0);
  ASSERT_GE(included, 0) << "the set includes no line";
  const double price = Money(included, "price");
  ASSERT_GT(price, 0.0);
  Type(included, "ttext", u"Plinth cust");
  Type(LineOf(Calc::kCalculationItem, b60, 0), "discountPct", u"-20");
  const auto expectTyped = [&](const char* step) {
    SCOPED_TRACE(step);
    const int32_t line = LineOf(Calc::kCalculationItem, b60, 0);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Utf8(line), "Plinth cust");
    EXPECT_EQ(PercentShown(line), std::string("-20") + LocaleDecimalChar() + "00");
    EXPECT_DOUBLE_EQ(Money(line, "total"), price * 0.8);
    EXPECT_EQ(PercentShown(LineOf(Calc::kCalculationItem, set, 0)), Zero()) << "the set's own line";
    EXPECT_DOUBLE_EQ(Total(), 1995.0 + price * 0.8);
  };
  Lines();
  Lines();
  expectTyped("rebuilt twice");
  TakeOut(second);
  Lines();
  EXPECT_LT(LineOf(Calc::kCalculationItem, b60, 0), 0) << "the set broken";
  PutBack();
  Lines();
  expectTyped("the delete undone");
  SaveAndReopen({{"W40", 1}, {"W40", 2}}, nullptr);
  Lines();
  expectTyped("saved and opened again");
}

// The text a line shows typed back as it stands is the catalogue's, not the user's: when the catalogue
// gives that line a new text (a catalogue updated between a save and an open, or while the plan is
// open), a unit's line and a set's line show the new text and keep the discount typed with it, whether
// the list was built again between the typing and the save or not.
TEST_F(DemoLineEditsTest, ACatalogueTextTypedBackFollowsTheCataloguesNewText) {
  const int32_t w60 = UnitId("VH-W60"), set = UnitId("VH-WS80");
  zelvproPriceFil& prices = db_->PriceFile();
  for (const bool built : {true, false}) {
    SCOPED_TRACE(built ? "built before the save" : "saved as typed");
    placed_.clear();
    calc_->DeleteAllLines();
    const std::vector<std::pair<const char*, int32_t>> plan{{"W60", 1}, {"W40", 2}, {"W40", 3}};
    for (const auto& [name, number] : plan) PlaceNumbered(name, number);
    Lines();
    std::vector<std::pair<int32_t, std::string>> rows;  // the price row of each line, its new text
    for (const int32_t unit : {w60, set}) {
      const int32_t line = LineOf(Calc::kCalculationItem, unit, unit == w60 ? 1 : 0);
      ASSERT_GE(line, 0);
      const Vcon::WString shown = TextOf(line);
      Type(line, "ttext", shown.c_str());
      Type(line, "discountPct", u"-10");
      calc_->ReadRecordAt(line, nullptr);
      rows.emplace_back(Long(calc_->GetRecordBuffer(), "priceID"), Vcon::Utf8FromUtf16(shown) + " (new)");
    }
    if (built) Lines();
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    calc_->PackUserLines(kept);
    for (const auto& [row, text] : rows) {
      prices.ReadRecord(row, nullptr);
      RecordField(prices, "text").SetWideText(prices.GetRecordBuffer(), Vcon::Utf16FromUtf8(text));
      prices.BeginTransaction();
      prices.WriteRecord(row, nullptr);
      prices.EndTransaction();
    }
    Reopen(kept, plan, nullptr);
    MemDispose(kept);
    Lines();
    for (const auto& [unit, row] : {std::pair(w60, rows[0]), std::pair(set, rows[1])}) {
      const int32_t line = LineOf(Calc::kCalculationItem, unit, unit == w60 ? 1 : 0);
      ASSERT_GE(line, 0);
      EXPECT_EQ(Utf8(line), row.second);
      EXPECT_EQ(PercentShown(line), std::string("-10") + LocaleDecimalChar() + "00");
    }
    EXPECT_DOUBLE_EQ(Total(), (1295.0 + 1995.0) * 0.9);
  }
}

// A numbered unit's line with a discount and no text of the user's, painted and saved before the list
// was built again: the save stores no text for it (the line still shows the catalogue's text of the
// finish painted over), and opened, the line names the finish the unit has.
TEST_F(DemoLineEditsTest, ALineWithADiscountOnlyIsStoredWithoutItsShownTextAndNamesTheFinishOnceOpened) {
  const int32_t w60 = UnitId("VH-W60");
  zelvproTopViewElement& unit = PlaceNumbered("W60", 1);
  PlaceNumbered("B40", 2);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
  Lines();
  unit.ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Handle kept = nullptr;
  Vcon_HandleManager::MemNew(&kept, 0);
  calc_->PackUserLines(kept);
  {
    ppEmbeddedData stored(Calc::kLayout, *db_, kept, nullptr);
    stored.LoadFromBlob();
    ASSERT_EQ(stored.GetRecordCount(), 1);
    stored.ReadRecordAt(0, nullptr);
    EXPECT_EQ(Vcon::Utf8FromUtf16(RecordField(stored, "ttext").WideText(stored.GetRecordBuffer())), "")
        << "the shown text stored as the user's";
  }
  Reopen(kept, {{"W60", 1}, {"B40", 2}}, "Midnight");
  MemDispose(kept);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, w60, 1);
  ASSERT_GE(line, 0);
  EXPECT_EQ(Utf8(line), "Wall unit 60 cm, Midnight front");
  EXPECT_DOUBLE_EQ(Money(line, "total"), 1395.0 * 0.9);
}

// A plan whose kept line names a number that another unit holds when it is opened (saved from a list
// built before a turn renumbered the units): the unit of that number, of another top view, gets
// neither the discount nor the text.
TEST_F(DemoLineEditsTest, AKeptLineGoesToNoUnitOfAnotherTopViewThatNowHoldsItsNumber) {
  const int32_t w60 = UnitId("VH-W60"), b40 = UnitId("VH-B40");
  PlaceNumbered("W60", 1);
  PlaceNumbered("B40", 2);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
  Type(LineOf(Calc::kCalculationItem, w60, 1), "ttext", u"Over the hob");
  Lines();
  SaveAndReopen({{"W60", 2}, {"B40", 1}}, nullptr);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, b40, 1);
  ASSERT_GE(line, 0);
  EXPECT_EQ(Utf8(line), "Base unit 40 cm");
  EXPECT_DOUBLE_EQ(Money(line, "total"), Money(line, "price"));
  EXPECT_TRUE(placed_.back()->LineText().empty());
}

// A discount on a unit's own line comes back with the unit when its delete is undone after the list
// was rebuilt (the rebuild dropped the line the delete emptied): two Wall unit 60, one at -10 % and
// one with an amount typed, around a Base unit 40 at none. Both taken out, the list rebuilt twice,
// both put back: each line has its own percentage, discount and total again, and the list its
// Total; taken out, rebuilt and put back again (a Redo and an Undo), the same.
TEST_F(DemoLineEditsTest, EachUnitsDiscountComesBackWithItWhenItsDeleteIsUndoneAfterARebuild) {
  const int32_t w60 = UnitId("VH-W60"), b40 = UnitId("VH-B40");
  zelvproTopViewElement& percent = PlaceNumbered("W60", 1);
  PlaceNumbered("B40", 2);
  zelvproTopViewElement& amount = PlaceNumbered("W60", 3);
  Lines();
  const double items = Total();
  Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
  Type(LineOf(Calc::kCalculationItem, w60, 3), "discount", u"-100");
  Lines();
  const Discounted first = DiscountOf(LineOf(Calc::kCalculationItem, w60, 1));
  const Discounted second = DiscountOf(LineOf(Calc::kCalculationItem, w60, 3));
  const double price = Money(LineOf(Calc::kCalculationItem, w60, 1), "price");
  ASSERT_EQ(first.percent, std::string("-10") + LocaleDecimalChar() + "00");
  ASSERT_DOUBLE_EQ(first.total, price * 0.9);
  ASSERT_DOUBLE_EQ(second.total, price - 100.0);
  ASSERT_DOUBLE_EQ(first.listTotal, items - price * 0.1 - 100.0);

  for (const char* step : {"undone", "redone and undone again"}) {
    SCOPED_TRACE(step);
    TakeOut(percent);
    TakeOut(amount);
    Lines();
    EXPECT_LT(LineOf(Calc::kCalculationItem, w60, 1), 0) << "the rebuild drops the emptied line";
    Lines();
    EXPECT_DOUBLE_EQ(Total(), items - 2 * price);
    PutBack();
    Lines();
    EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, w60, 1)), first);
    EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, w60, 3)), second);
    EXPECT_EQ(PercentShown(LineOf(Calc::kCalculationItem, b40, 2)), Zero()) << "the Base unit 40";
  }
}

// Unnumbered units of one item share a line and its discount: one of them taken out and put back
// after a rebuild goes back into the shared line; both taken out (the rebuild drops the line) and put
// back make one line of both at the line's percentage and total again.
TEST_F(DemoLineEditsTest, UnitsSharingALineGetItsDiscountBackWhenTheirDeleteIsUndone) {
  const int32_t b40 = UnitId("VH-B40");
  zelvproTopViewElement& one = Place("B40");
  zelvproTopViewElement& other = Place("B40");
  Place("B60");
  Lines();
  Type(LineOf(Calc::kCalculationItem, b40, 0), "discountPct", u"-10");
  Lines();
  const Discounted shared = DiscountOf(LineOf(Calc::kCalculationItem, b40, 0));
  const double price = Money(LineOf(Calc::kCalculationItem, b40, 0), "price");
  ASSERT_DOUBLE_EQ(shared.total, 2 * price * 0.9);
  const auto pieces = [&] {
    const int32_t line = LineOf(Calc::kCalculationItem, b40, 0);
    if (line < 0) return 0.0;
    calc_->ReadRecordAt(line, nullptr);
    return RecordField(*calc_, "pcs").Quantity(calc_->GetRecordBuffer()).ToDouble();
  };

  TakeOut(one);
  Lines();
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, b40, 0), "total"), price * 0.9);
  PutBack();
  Lines();
  EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, b40, 0)), shared) << "one unit back";
  EXPECT_DOUBLE_EQ(pieces(), 2.0);

  TakeOut(other);
  TakeOut(one);
  Lines();
  ASSERT_LT(LineOf(Calc::kCalculationItem, b40, 0), 0) << "the rebuild drops the emptied line";
  PutBack();
  Lines();
  EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, b40, 0)), shared) << "both units back";
  EXPECT_DOUBLE_EQ(pieces(), 2.0);
}

// A Wall unit 40 placed alone (two of them make the set "Wall unit set 2 x 40 cm") keeps its own
// line, as any unit does: its element, its number, its article and price, and the discount and
// text typed on it through a delete undone after a rebuild (twice, as Undo and Redo do) and through a
// save and reopen. A second one joins it in the set, whose line has an id of its own; a third keeps a
// numbered line of its own beside the set.
TEST_F(DemoLineEditsTest, AWallUnit40LeftOutOfEverySetKeepsItsOwnLineAndWhatWasTypedOnIt) {
  const int32_t w40 = UnitId("VH-W40"), set = UnitId("VH-WS80");
  const std::vector<std::pair<const char*, int32_t>> plan{{"B60", 1}, {"B60", 2}, {"W60", 3}, {"W40", 4}};
  for (const auto& [name, number] : plan) PlaceNumbered(name, number);
  zelvproTopViewElement* lone = placed_.back().get();
  Lines();
  int32_t line = LineOf(Calc::kCalculationItem, w40, 4);
  ASSERT_GE(line, 0) << "the unit's line does not carry its number";
  EXPECT_EQ(calc_->LineRefsAt(line).element, lone);
  EXPECT_EQ(Shown(line, "tpriceText"), "VH-10020");
  EXPECT_DOUBLE_EQ(Money(line, "total"), 1095.0);
  EXPECT_LT(LineOf(Calc::kCalculationItem, w40, 0), 0) << "a second line of the unit";
  const double items = Total();
  Type(line, "discountPct", u"-10");
  Type(LineOf(Calc::kCalculationItem, w40, 4), "ttext", u"Wall unit 40 customer C");
  Lines();
  const Discounted typed = DiscountOf(LineOf(Calc::kCalculationItem, w40, 4));
  ASSERT_DOUBLE_EQ(typed.total, 985.5);
  ASSERT_DOUBLE_EQ(typed.listTotal, items - 109.5);

  for (const char* step : {"deleted, rebuilt, undone", "and again"}) {
    SCOPED_TRACE(step);
    TakeOut(*lone);
    Lines();
    EXPECT_DOUBLE_EQ(Total(), items - 1095.0);
    PutBack();
    Lines();
    line = LineOf(Calc::kCalculationItem, w40, 4);
    EXPECT_EQ(DiscountOf(line), typed);
    EXPECT_EQ(Utf8(line), "Wall unit 40 customer C");
  }
  SaveAndReopen(plan, nullptr);
  Lines();
  line = LineOf(Calc::kCalculationItem, w40, 4);
  EXPECT_EQ(DiscountOf(line), typed) << "saved and opened again";
  EXPECT_EQ(Utf8(line), "Wall unit 40 customer C") << "saved and opened again";

  PlaceNumbered("W40", 5);
  Lines();
  const int32_t setLine = LineOf(Calc::kCalculationItem, set, 0);
  ASSERT_GE(setLine, 0) << "two Wall units 40 make no set";
  EXPECT_NE(IdOf(setLine), 0) << "the set's line has no id";
  EXPECT_DOUBLE_EQ(Money(setLine, "total"), 1995.0);
  EXPECT_LT(LineOf(Calc::kCalculationItem, w40, 4), 0) << "a unit of the set keeps a line";
  const int32_t setId = IdOf(setLine);
  Lines();
  EXPECT_EQ(IdOf(LineOf(Calc::kCalculationItem, set, 0)), setId) << "the set's line is the same line";

  // A third: the one whose line the user typed on is the one left out, with what was typed.
  PlaceNumbered("W40", 6);
  Lines();
  int32_t own = 0;
  for (int32_t number : {4, 5, 6})
    if (LineOf(Calc::kCalculationItem, w40, number) >= 0) ++own;
  EXPECT_EQ(own, 1) << "the third unit's own line";
  line = LineOf(Calc::kCalculationItem, w40, 4);
  EXPECT_DOUBLE_EQ(Money(line, "total"), 985.5);
  EXPECT_EQ(Utf8(line), "Wall unit 40 customer C");
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, set, 0), "total"), 1995.0);
}

// Plans saved before a unit left out of every set kept its own line: such a unit's piece had a line
// made from nothing (no number, no top-view record, no id), and the set's line had no id. The
// discount and text on the first go to the unit's own line when the plan is opened; the set's line
// takes an id and its discount at the first rebuild.
TEST_F(DemoLineEditsTest, AnEarlierPlansLinesOfALoneWallUnit40AndOfASetOpenOnTheirLines) {
  const int32_t w40 = UnitId("VH-W40"), set = UnitId("VH-WS80");
  const std::vector<std::pair<const char*, int32_t>> plan{{"B60", 1}, {"W40", 2}};
  for (const auto& [name, number] : plan) PlaceNumbered(name, number);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w40, 2), "discountPct", u"-10");
  Type(LineOf(Calc::kCalculationItem, w40, 2), "ttext", u"Wall unit 40 customer D");
  Lines();
  const Discounted typed = DiscountOf(LineOf(Calc::kCalculationItem, w40, 2));
  // The line as the earlier version stored it.
  const auto packAsEarlier = [&](Handle into) {
    PackRewritten(into, [](ppDatafile& stored, char* b) {
      if (RecordField(stored, "type").Long(b) != Calc::kCalculationItem) return;
      for (const char* field : {"number", "topViewID", "id"}) RecordField(stored, field).SetLong(b, 0);
    });
  };
  SaveAndReopen(plan, nullptr, packAsEarlier);
  Lines();
  int32_t line = LineOf(Calc::kCalculationItem, w40, 2);
  EXPECT_EQ(DiscountOf(line), typed);
  EXPECT_EQ(Utf8(line), "Wall unit 40 customer D");
  EXPECT_EQ(LineOf(Calc::kCalculationItem, w40, 0), -1);
  EXPECT_EQ(calc_->KeptDiscounts(), 0);

  const std::vector<std::pair<const char*, int32_t>> withSet{{"B60", 1}, {"W40", 2}, {"W40", 3}};
  SaveAndReopen(withSet, nullptr);
  Lines();
  line = LineOf(Calc::kCalculationItem, set, 0);
  ASSERT_GE(line, 0);
  Type(line, "discountPct", u"-5");
  Lines();
  const Discounted setTyped = DiscountOf(LineOf(Calc::kCalculationItem, set, 0));
  ASSERT_DOUBLE_EQ(setTyped.total, 1995.0 * 0.95);
  SaveAndReopen(withSet, nullptr, packAsEarlier);
  Lines();
  line = LineOf(Calc::kCalculationItem, set, 0);
  EXPECT_EQ(DiscountOf(line), setTyped);
  EXPECT_NE(IdOf(line), 0);

  // The set's line as a version that kept sets' edits by their keys stored it: naming no unit.
  SaveAndReopen(withSet, nullptr, [&](Handle into) {
    PackRewritten(into, [](ppDatafile& stored, char* b) {
      if (RecordField(stored, "packet").Long(b) == 0) return;
      if (Handle list = RecordField(stored, "elements").Data(b)) MemSetSize(list, 0);
    });
  });
  Lines();
  EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, set, 0)), setTyped) << "kept by the set's keys";
  Lines();
  SaveAndReopen(withSet, nullptr);
  Lines();
  EXPECT_EQ(DiscountOf(LineOf(Calc::kCalculationItem, set, 0)), setTyped) << "saved again, by its units";
}

// A discount kept while its unit was out of the plan is given back once: a Wall unit 60 without a
// number at -10 %, deleted and undone after a rebuild, then given -5 % and painted Linen (its line is
// made anew) shows no -10 %. A numbered one painted Midnight while out (1,395.00 in place of
// 1,295.00) comes back at -10 % of its new price.
TEST_F(DemoLineEditsTest, AKeptDiscountIsGivenBackOnceAndItsPercentageFollowsAPriceChangedMeanwhile) {
  const int32_t w60 = UnitId("VH-W60");
  const std::string minus10 = std::string("-10") + LocaleDecimalChar() + "00";
  zelvproTopViewElement& loose = Place("W60");
  Place("B40");
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 0), "discountPct", u"-10");
  Lines();
  TakeOut(loose);
  Lines();
  PutBack();
  Lines();
  ASSERT_EQ(PercentShown(LineOf(Calc::kCalculationItem, w60, 0)), minus10);
  Type(LineOf(Calc::kCalculationItem, w60, 0), "discountPct", u"-5");
  Lines();
  loose.ApplyColorRecord(ColourNamed("Linen"), db_.get(), -1);
  Lines();
  const int32_t painted = LineOf(Calc::kCalculationItem, w60, 0);
  ASSERT_GE(painted, 0);
  EXPECT_NE(PercentShown(painted), minus10) << "the discount of before the delete came back";

  placed_.clear();
  calc_->DeleteAllLines();
  zelvproTopViewElement& numbered = PlaceNumbered("W60", 1);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 1), "discountPct", u"-10");
  Lines();
  TakeOut(numbered);
  Lines();
  out_.back()->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  PutBack();
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, w60, 1);
  ASSERT_DOUBLE_EQ(Money(line, "price"), 1395.0);
  EXPECT_EQ(PercentShown(line), minus10);
  EXPECT_DOUBLE_EQ(Money(line, "discount"), -139.5);
  EXPECT_DOUBLE_EQ(Money(line, "total"), 1255.5);
}

// What a salesperson typed on the lines stays with what each line prices through the steps of a day's
// work, and the Total with it. A table of each kind of line (a numbered Base unit 60, the unnumbered
// built-in fridge beside another of its article, the Island set, three Wall units 40: a set of two and
// the first placed alone, a hob on a worktop and one seated in a Base unit 40), each but the second
// fridge given a text and a discount, through a table of steps, each rebuilt: painted Sage, the paint
// undone, redone and undone; deletes undone (appended at the end of the plan) and redone, the hob's host
// deleted, a delete undone unbuilt, a partner in the set deleted, the set broken by a paint and formed
// by its Undo, a width changed, the prices doubled by either factor; then the plan saved and opened twice.
// Then a lone Wall unit 40 joined by a second (its text and discount not counted in the set, and back when it
// is alone again, also when the plan was saved and opened again while it was in the set), and the set's text
// and discount through the set broken and formed again: a delete undone, a paint undone across a save and
// reopen, and a text alone on the set's line through a reopen.
TEST_F(DemoLineEditsTest, WhatWasTypedOnEachKindOfLineStaysWithWhatItPricesThroughADaysSteps) {
  const int32_t b60 = UnitId("VH-B60"), fridge = UnitId("VH-AFR60"), island = UnitId("VH-GRP"),
                w40 = UnitId("VH-W40"), set = UnitId("VH-WS80");
  const auto pct = [](const char* whole) { return std::string(whole) + LocaleDecimalChar() + "00"; };
  struct Typed {
    int32_t unit, number;
    const char16_t* text;
    const char16_t* percent;
  };
  const auto type = [&](const Typed& t) {
    Type(LineOf(Calc::kCalculationItem, t.unit, t.number), "ttext", t.text);
    if (t.percent != nullptr)
      Type(LineOf(Calc::kCalculationItem, t.unit, t.number), "discountPct", t.percent);
  };
  // The line of `unit` (and `number`) shows `text`, `percent` and `total`; -1: no such line.
  const auto expectLine = [&](int32_t unit, int32_t number, const char* text, const std::string& percent,
                              double total) {
    const int32_t line = LineOf(Calc::kCalculationItem, unit, number);
    SCOPED_TRACE(testing::Message() << "the line of unit " << unit << " No. " << number);
    if (total < 0) {
      EXPECT_LT(line, 0);
      return;
    }
    ASSERT_GE(line, 0);
    EXPECT_EQ(Utf8(line), text);
    EXPECT_EQ(PercentShown(line), percent);
    EXPECT_DOUBLE_EQ(Money(line, "total"), total);
  };

  // The plan: each kind of line, the units placed in this order.
  const int32_t hob = UnitId("VH-AHB60");
  const std::vector<std::pair<const char*, int32_t>> plan{{"B60", 1}, {"AFR60", 0}, {"AFR60", 0},
                                                          {"GRP", 0}, {"W40", 2},   {"W40", 3},
                                                          {"W40", 4}, {"AHB60", 0}, {"B40", 5}};
  for (const auto& [name, number] : plan) PlaceNumbered(name, number);
  // By place in `plan`, whatever order the plan holds them in; last, the hob seated in the Base unit 40.
  std::vector<zelvproTopViewElement*> units;
  for (const auto& unit : placed_) units.push_back(unit.get());
  units.push_back(nullptr);
  // The second fridge painted, and a hob seated in the Base unit 40 (the unit owns it and prices it).
  const auto seat = [&] {
    std::unique_ptr<zelvproTopViewElement> seated =
        MakeOwned(*db_, RecordWith(db_->TopViewFile(), "Name", "AHB60"));
    units[9] = seated.get();
    units[8]->AddSubview(seated.release());
  };
  bool setPainted = false;  // the set's Wall units 40 Midnight when the plan was saved
  const auto furnish = [&] {
    units[2]->ApplyColorRecord(ColourNamed("Sage"), db_.get(), -1);
    if (setPainted)
      for (size_t k : {5, 6}) units[k]->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
    seat();
  };
  units[2]->ApplyColorRecord(ColourNamed("Sage"), db_.get(), -1);
  Lines();
  ASSERT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, set, 0), "total"), 1995.0);
  ASSERT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, w40, 2), "total"), 1095.0) << "the first one alone";
  // The line of a unit placed alone: the one that names it.
  const auto lineOfUnit = [&](size_t place) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      if (calc_->LineRefsAt(i).element == units[place] &&
          Long(calc_->GetRecordBuffer(), "type") == Calc::kCalculationItem)
        return i;
    }
    return -1;
  };
  const std::string secondFridgeText = Utf8(lineOfUnit(2));
  const double items = Total();
  for (const Typed& t : {Typed{b60, 1, u"Base cust", u"-10"}, Typed{fridge, 0, u"Fridge cust", u"-10"},
                         Typed{island, 0, u"Island cust", u"-10"}, Typed{set, 0, u"Set cust A", u"-5"},
                         Typed{w40, 2, u"Lone cust D", u"-10"}, Typed{hob, 0, u"Hob cust", u"-10"}})
    type(t);
  Lines();
  seat();  // after the first hob's line is typed, so that the two hobs are never on one line
  Lines();
  Type(lineOfUnit(9), "ttext", u"Hob in base");
  Type(lineOfUnit(9), "discountPct", u"-5");
  Lines();
  const double b60Price = Money(LineOf(Calc::kCalculationItem, b60, 1), "price");
  const double hobPrice = Money(LineOf(Calc::kCalculationItem, hob, 0), "price");
  ASSERT_GT(hobPrice, 0.0);
  const double typedTotal =
      items - b60Price * 0.1 - 649.5 - 339.0 - 99.75 - 109.5 - hobPrice * 0.1 + hobPrice * 0.95;

  // Each kind of line: where it is, and what it shows as typed, at the catalogue's prices.
  struct Kind {
    const char* name;
    std::function<int32_t()> line;
    std::string text, percent;
    double total;
  };
  const auto byUnit = [&](int32_t unit, int32_t number) {
    return [&, unit, number] { return LineOf(Calc::kCalculationItem, unit, number); };
  };
  const auto byPlace = [&](size_t place) { return [&, place] { return lineOfUnit(place); }; };
  const std::vector<Kind> kinds{
      {"Base unit 60 No. 1", byUnit(b60, 1), "Base cust", pct("-10"), b60Price * 0.9},
      {"fridge", byPlace(1), "Fridge cust", pct("-10"), 5845.5},
      {"the other fridge of its article", byPlace(2), secondFridgeText, Zero(), 6495.0},
      {"Island set", byUnit(island, 0), "Island cust", pct("-10"), 3051.0},
      {"set of two Wall units 40", byUnit(set, 0), "Set cust A", pct("-5"), 1895.25},
      {"the lone one of three", byUnit(w40, 2), "Lone cust D", pct("-10"), 985.5},
      {"hob on a worktop", byPlace(7), "Hob cust", pct("-10"), hobPrice * 0.9},
      {"hob in a base unit", byPlace(9), "Hob in base", pct("-5"), hobPrice * 0.95}};
  // A step: what it does, and then each kind's line: '=' as typed, '2' as typed at twice the price,
  // '-' none; and the list's Total.
  struct Step {
    const char* name;
    std::function<void()> act;
    std::string shown;
    double total;
    std::function<void()> check = {};  // what else the step's lines show
  };
  const DoubledPrices doubled, doubledProfit(true);
  const double b40Price = Money(LineOf(Calc::kCalculationItem, UnitId("VH-B40"), 5), "total");
  float width = 0.0f, depth = 0.0f;
  units[0]->GetOutlineSize(width, depth);
  std::vector<int32_t> finishes;
  const auto paint = [&](bool sage) {
    for (size_t k : {0, 1, 3}) {
      if (sage) finishes.push_back(units[k]->GetColorRecordId(units[k]->extraA));
      units[k]->ApplyColorRecord(sage ? ColourNamed("Sage") : finishes[k == 3 ? 2 : k], db_.get(), -1);
    }
    if (!sage) finishes.clear();
  };
  int32_t midnightW40 = 0;
  const int32_t midnight = ColourNamed("Midnight"), snow = units[5]->GetColorRecordId(units[5]->extraA);
  // The set's two Wall units 40 painted, by place in `plan`.
  const auto paintSet = [&](int32_t colour, std::initializer_list<size_t> places) {
    for (size_t k : places) units[k]->ApplyColorRecord(colour, db_.get(), -1);
  };
  const auto paintBoth = [&](int32_t colour) { return [&, colour] { paintSet(colour, {5, 6}); }; };
  // The fridge's handle, and what its line names of it.
  const int32_t handleGroup = HandleGroup();
  ASSERT_NE(handleGroup, 0) << "the catalogue has no handles";
  const int32_t otherHandle = ColourNamed("Midnight"),
                handle = units[1]->GetColorRecordIdClamped(handleGroup);
  ASSERT_NE(handle, otherHandle);
  const auto paintHandle = [&](int32_t colour) {
    units[1]->ApplyColorRecord(colour, db_.get(), int32_t(1u << (handleGroup - 1)));
    ASSERT_EQ(units[1]->GetColorRecordIdClamped(handleGroup), colour);
  };
  const auto handleOfFridge = [&] {
    calc_->ReadRecordAt(lineOfUnit(1), nullptr);
    return HandleNamed(calc_->GetRecordBuffer());
  };
  const auto namesHandle = [&](const char* named) {
    return [&, named] { EXPECT_NE(handleOfFridge().find(named), std::string::npos) << handleOfFridge(); };
  };
  calc_->ReadRecordAt(lineOfUnit(1), nullptr);
  const std::string handleName = HandleNamed(calc_->GetRecordBuffer());
  ASSERT_NE(handleName.find("Graphite"), std::string::npos) << "the fridge's line names no handle";
  const std::vector<Step> steps{
      {"typed", [] {}, "========", typedTotal},
      // Painted by plan: the fridge then has the other fridge's finish; the colour task's Undo and
      // Redo set each unit's finish back and again.
      {"painted Sage", [&] { paint(true); }, "========", typedTotal},
      {"the paint undone", [&] { paint(false); }, "========", typedTotal},
      {"the paint redone", [&] { paint(true); }, "========", typedTotal},
      {"the paint undone again", [&] { paint(false); }, "========", typedTotal},
      // Delete with the list built, Undo (appended at the plan's end) and Redo.
      {"the fridge deleted", [&] { TakeOut(*units[1]); }, "=-======", typedTotal - 5845.5},
      {"its delete undone", [&] { PutBack(); }, "========", typedTotal},
      {"its delete redone", [&] { TakeOut(*units[1]); }, "=-======", typedTotal - 5845.5},
      {"its delete undone again", [&] { PutBack(); }, "========", typedTotal},
      {"the hob deleted", [&] { TakeOut(*units[7]); }, "======-=", typedTotal - hobPrice * 0.9},
      {"the hob's delete undone", [&] { PutBack(); }, "========", typedTotal},
      {"the base unit holding a hob deleted", [&] { TakeOut(*units[8]); }, "=======-",
       typedTotal - hobPrice * 0.95 - b40Price},
      {"the base unit's delete undone", [&] { PutBack(); }, "========", typedTotal},
      // The Base unit 60 made narrower and its width given back.
      {"a width changed", [&] { units[0]->ResizeTo(width * 0.75f, depth); }, "========", typedTotal},
      {"the width given back", [&] { units[0]->ResizeTo(width, depth); }, "========", typedTotal},
      // The lone one deleted and put back with no rebuild between, then built.
      {"the lone one deleted and undone unbuilt",
       [&] {
         TakeOut(*units[4]);
         PutBack();
       },
       "========", typedTotal},
      // A partner of the set deleted: the lone one joins the last, its own line not counted.
      {"a partner in the set deleted", [&] { TakeOut(*units[6]); }, "=====-==", typedTotal - 985.5},
      {"the partner's delete undone", [&] { PutBack(); }, "========", typedTotal},
      // The set broken by a paint (the lone one forms it with the third) and formed again by its Undo.
      {"the set broken",
       [&] {
         units[5]->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
         midnightW40 = 1;
       },
       "=====-==", 0.0},
      // Every unit of the set painted: it is the same set, with what was typed on it. One drop at a
      // time, both at once, and the paint undone and redone.
      {"the set's other unit painted Midnight too", [&] { paintSet(midnight, {6}); }, "========", typedTotal},
      {"both painted back at once", paintBoth(snow), "========", typedTotal},
      {"both painted Midnight at once", paintBoth(midnight), "========", typedTotal},
      {"that paint undone", paintBoth(snow), "========", typedTotal},
      {"that paint redone", paintBoth(midnight), "========", typedTotal},
      {"that paint undone again", paintBoth(snow), "========", typedTotal},
      // The fridge's handle painted: its line names the handle it has, and the old one again after.
      {"the fridge's handle painted Midnight", [&] { paintHandle(otherHandle); }, "========", typedTotal,
       namesHandle("Midnight")},
      {"its handle painted back", [&] { paintHandle(handle); }, "========", typedTotal,
       namesHandle("Graphite")},
      {"the set formed again",
       [&] { units[5]->ApplyColorRecord(units[6]->GetColorRecordId(units[6]->extraA), db_.get(), -1); },
       "========", typedTotal},
      // A price factor changed in the document's settings and back.
      {"prices doubled", [&] { SetCurrentDocumentPriceSettings(&doubled); }, "22222222", 2 * typedTotal},
      {"prices as the catalogue's", [&] { SetCurrentDocumentPriceSettings(nullptr); },
       "========", typedTotal},
      {"the profit doubled", [&] { SetCurrentDocumentPriceSettings(&doubledProfit); }, "22222222",
       2 * typedTotal},
      {"the profit as before", [&] { SetCurrentDocumentPriceSettings(nullptr); }, "========", typedTotal},
  };
  const auto expectKinds = [&](const char* step, const std::string& shown, double total) {
    SCOPED_TRACE(step);
    for (size_t k = 0; k < kinds.size(); ++k) {
      SCOPED_TRACE(kinds[k].name);
      const int32_t line = kinds[k].line();
      if (shown[k] == '-') {
        EXPECT_LT(line, 0);
        continue;
      }
      ASSERT_GE(line, 0);
      EXPECT_EQ(Utf8(line), kinds[k].text);
      EXPECT_EQ(PercentShown(line), kinds[k].percent);
      EXPECT_DOUBLE_EQ(Money(line, "total"), kinds[k].total * (shown[k] == '2' ? 2 : 1));
    }
    EXPECT_DOUBLE_EQ(Total(), total);
  };
  for (const Step& step : steps) {
    step.act();
    Lines();
    // The Wall unit painted away from the set is priced alone, at its own finish's price.
    const double alone = midnightW40 != 0 ? Money(LineOf(Calc::kCalculationItem, w40, 3), "total") : 0.0;
    expectKinds(step.name, step.shown, step.total != 0.0 ? step.total : typedTotal - 985.5 + alone);
    if (step.check) {
      SCOPED_TRACE(step.name);
      step.check();
    }
    midnightW40 = 0;
  }
  // The set painted whole before the save; opened, its units painted as they were; painted back after.
  paintSet(midnight, {5, 6});
  Lines();
  expectKinds("the set painted Midnight before the saves", "========", typedTotal);

  // Saved and opened twice, in the order the steps left the plan: each unit's and the set's edits are
  // kept once, so the second save is the size of the first.
  std::vector<std::pair<const char*, int32_t>> order;
  for (const auto& unit : placed_)
    for (size_t k = 0; k < units.size(); ++k)
      if (units[k] == unit.get()) order.push_back(plan[k]);
  std::vector<size_t> placeInPlan;  // the place in `plan` of each unit, in the saved order
  for (const auto& unit : placed_)
    placeInPlan.push_back(size_t(std::find(units.begin(), units.end(), unit.get()) - units.begin()));
  std::vector<size_t> saved;
  const auto packed = [&](Handle into) {
    calc_->PackUserLines(into);
    saved.push_back(size_t(MemGetSize(into)));
  };
  setPainted = true;
  for (const char* step : {"saved and opened again", "saved and opened a second time"}) {
    SaveAndReopen(order, nullptr, packed);
    std::vector<zelvproTopViewElement*> reopened(units.size());
    for (size_t i = 0; i < placed_.size(); ++i) reopened[placeInPlan[i]] = placed_[i].get();
    reopened.back() = nullptr;
    units = reopened;
    furnish();
    Lines();
    expectKinds(step, "========", typedTotal);
  }
  EXPECT_EQ(saved[1], saved[0]) << "the second save keeps something twice";
  paintSet(snow, {5, 6});
  Lines();
  expectKinds("the set painted back after the reopens", "========", typedTotal);

  // A lone Wall unit 40 joined by a second: its line goes into the set's, its discount is not counted,
  // and both come back when it stands alone again.
  placed_.clear();
  calc_->DeleteAllLines();
  PlaceNumbered("B60", 1);
  PlaceNumbered("W40", 2);
  Lines();
  type({w40, 2, u"Lone cust", u"-10"});
  Lines();
  ASSERT_DOUBLE_EQ(Total(), b60Price + 985.5);
  PlaceNumbered("W40", 3);
  Lines();
  const auto expectJoined = [&](const char* step) {
    SCOPED_TRACE(step);
    expectLine(w40, 2, "", "", -1);
    expectLine(set, 0, "Wall unit set 2 x 40 cm, two wall units 40 cm at a set price", Zero(), 1995.0);
    EXPECT_DOUBLE_EQ(Total(), b60Price + 1995.0);
  };
  const auto expectAlone = [&](const char* step) {
    SCOPED_TRACE(step);
    expectLine(w40, 2, "Lone cust", pct("-10"), 985.5);
    expectLine(set, 0, "", "", -1);
    EXPECT_DOUBLE_EQ(Total(), b60Price + 985.5);
  };
  expectJoined("joined");
  // Saved and opened again while it is in the set, it keeps them aside as before, and gets them back
  // when the partner is deleted, through the delete's Undo and Redo.
  SaveAndReopen({{"B60", 1}, {"W40", 2}, {"W40", 3}}, nullptr);
  Lines();
  expectJoined("opened again while joined");
  zelvproTopViewElement* second = placed_.back().get();
  TakeOut(*second);
  Lines();
  expectAlone("the partner deleted after the reopen");
  PutBack();
  Lines();
  expectJoined("the delete undone");
  TakeOut(*second);
  Lines();
  expectAlone("the delete redone");
  PutBack();
  Lines();
  type({set, 0, u"Set cust B", u"-5"});
  Lines();
  TakeOut(*second);
  Lines();
  expectAlone("alone again");

  // The set formed again: its text and discount come back on its line, after the delete undone and
  // after a paint undone, the plan saved and opened again while the set was broken.
  PutBack();
  Lines();
  expectLine(set, 0, "Set cust B", pct("-5"), 1895.25);
  EXPECT_DOUBLE_EQ(Total(), b60Price + 1895.25) << "the delete undone";
  second->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Lines();
  const double broken = Total();
  SaveAndReopen({{"B60", 1}, {"W40", 2}, {"W40", 3}}, nullptr);
  placed_.back()->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Lines();
  expectLine(set, 0, "", "", -1);
  expectLine(w40, 2, "Lone cust", pct("-10"), 985.5);
  EXPECT_DOUBLE_EQ(Total(), broken) << "opened while broken";
  placed_.back()->ApplyColorRecord(snow, db_.get(), -1);
  Lines();
  expectLine(set, 0, "Set cust B", pct("-5"), 1895.25);
  EXPECT_DOUBLE_EQ(Total(), b60Price + 1895.25) << "the paint undone after the reopen";

  // A text alone on the set's line is kept through a save and a reopen as its discount is.
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"");
  Lines();
  SaveAndReopen({{"B60", 1}, {"W40", 2}, {"W40", 3}}, nullptr);
  Lines();
  expectLine(set, 0, "Set cust B", Zero(), 1995.0);
  EXPECT_DOUBLE_EQ(Total(), b60Price + 1995.0);
}

// A lone Wall unit 40's text and discount stay with it while it is in a set, also when it is taken
// out and put back without a rebuild (a Delete and its Undo with the list built before): its
// partner deleted, it stands alone with them again.
TEST_F(DemoLineEditsTest, AUnitInASetKeepsItsEditsThroughItsOwnDeleteUndone) {
  const int32_t w40 = UnitId("VH-W40"), set = UnitId("VH-WS80");
  zelvproTopViewElement& first = PlaceNumbered("W40", 1);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w40, 1), "ttext", u"Lone cust");
  Type(LineOf(Calc::kCalculationItem, w40, 1), "discountPct", u"-10");
  Lines();
  ASSERT_DOUBLE_EQ(Total(), 985.5);
  zelvproTopViewElement& second = PlaceNumbered("W40", 2);
  Lines();
  ASSERT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, set, 0), "total"), 1995.0);
  TakeOut(first);
  PutBack();
  TakeOut(second);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, w40, 1);
  ASSERT_GE(line, 0);
  EXPECT_EQ(Utf8(line), "Lone cust");
  EXPECT_EQ(PercentShown(line), std::string("-10") + LocaleDecimalChar() + "00");
  EXPECT_DOUBLE_EQ(Money(line, "total"), 985.5);
  EXPECT_DOUBLE_EQ(Total(), 985.5);
}

// Two fridges of one article: the first's discount stays on it when it is painted the finish the
// second already has (the two lines are not made one), and through the paint undone.
TEST_F(DemoLineEditsTest, AnUnnumberedUnitPaintedLikeAnotherOfItsArticleKeepsItsOwnDiscount) {
  const int32_t fridge = UnitId("VH-AFR60");
  zelvproTopViewElement& first = Place("AFR60");
  zelvproTopViewElement& second = Place("AFR60");
  const int32_t before = first.GetColorRecordId(first.extraA);
  second.ApplyColorRecord(ColourNamed("Sage"), db_.get(), -1);
  Lines();
  // The first fridge's line: the one of the finish it has.
  const auto lineOf = [&](zelvproTopViewElement& unit) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      if (calc_->LineRefsAt(i).element == &unit && Long(calc_->GetRecordBuffer(), "unitID") == fridge)
        return i;
    }
    return -1;
  };
  Type(lineOf(first), "discountPct", u"-10");
  Lines();
  ASSERT_DOUBLE_EQ(Money(lineOf(first), "total"), 5845.5);
  const double typedTotal = Total();
  first.ApplyColorRecord(ColourNamed("Sage"), db_.get(), -1);
  Lines();
  for (const char* step : {"painted like the second", "the paint undone"}) {
    SCOPED_TRACE(step);
    int32_t discounted = 0, whole = 0;
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Long(b, "unitID") != fridge || Long(b, "type") != Calc::kCalculationItem) continue;
      if (Money(i, "total") == 5845.5) ++discounted;
      if (Money(i, "total") == 6495.0) ++whole;
    }
    EXPECT_EQ(discounted, 1);
    EXPECT_EQ(whole, 1);
    EXPECT_DOUBLE_EQ(Total(), typedTotal);
    first.ApplyColorRecord(before, db_.get(), -1);
    Lines();
  }

  // Two hobs on one line: a handle painted on one splits them (the paint gives it a colour record of
  // its own), each line naming its own handle; the paint undone makes them one line again, naming the
  // handle both have; painted back, each line names the handle its hob has.
  placed_.clear();
  calc_->DeleteAllLines();
  const int32_t hob = UnitId("VH-AHB60");
  Place("AHB60");
  zelvproTopViewElement& hob2 = Place("AHB60");
  const int32_t handleGroup = HandleGroup();
  ASSERT_NE(handleGroup, 0);
  const int32_t handle = hob2.GetColorRecordIdClamped(handleGroup), midnight = ColourNamed("Midnight");
  ASSERT_NE(handle, midnight);
  // The hob lines: pieces and whether the line names a Midnight handle.
  const auto hobLines = [&] {
    Lines();
    std::vector<std::pair<double, bool>> out;
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Long(b, "unitID") != hob || Long(b, "type") != Calc::kCalculationItem) continue;
      out.emplace_back(RecordField(*calc_, "pcs").Quantity(b).ToDouble(),
                       HandleNamed(b).find("Midnight") != std::string::npos);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  using HobLines = std::vector<std::pair<double, bool>>;
  ASSERT_EQ(hobLines(), (HobLines{{2.0, false}}));
  const int32_t record = hob2.colorRecordId;
  const auto paintHandle = [&](int32_t colour) {
    hob2.ApplyColorRecord(colour, db_.get(), int32_t(1u << (handleGroup - 1)));
  };
  paintHandle(midnight);
  EXPECT_EQ(hobLines(), (HobLines{{1.0, false}, {1.0, true}})) << "painted";
  paintHandle(handle);
  hob2.colorRecordId = record;  // as the paint's Undo gives it back
  EXPECT_EQ(hobLines(), (HobLines{{2.0, false}})) << "the paint undone";
  paintHandle(midnight);
  EXPECT_EQ(hobLines(), (HobLines{{1.0, false}, {1.0, true}})) << "painted again";
  paintHandle(handle);
  EXPECT_EQ(hobLines(), (HobLines{{1.0, false}, {1.0, false}})) << "painted back";

  // Two fridges placed beside one typed on: they share a line of their own.
  placed_.clear();
  calc_->DeleteAllLines();
  zelvproTopViewElement& typed = Place("AFR60");
  Lines();
  Type(lineOf(typed), "discountPct", u"-10");
  Place("AFR60");
  Place("AFR60");
  Lines();
  std::vector<std::pair<double, double>> fridges;  // (pieces, total) of each fridge line
  for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
    calc_->ReadRecordAt(i, nullptr);
    const char* b = calc_->GetRecordBuffer();
    if (Long(b, "unitID") == fridge && Long(b, "type") == Calc::kCalculationItem)
      fridges.emplace_back(RecordField(*calc_, "pcs").Quantity(b).ToDouble(), Money(i, "total"));
  }
  std::sort(fridges.begin(), fridges.end());
  EXPECT_EQ(fridges, (std::vector<std::pair<double, double>>{{1.0, 5845.5}, {2.0, 12990.0}}));
}

// A set's text and discount follow its price when the price changes (a price factor set in the
// preferences): the set's line shows them at once, the percentage of the new price.
TEST_F(DemoLineEditsTest, ASetsEditsStayOnItsLineWhenItsPriceChanges) {
  const int32_t set = UnitId("VH-WS80");
  PlaceNumbered("W40", 1);
  PlaceNumbered("W40", 2);
  Lines();
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"Set cust");
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  ASSERT_DOUBLE_EQ(Total(), 1895.25);
  for (const bool byProfit : {false, true}) {
    SCOPED_TRACE(byProfit ? "the profit factor" : "the exchange factor");
    const DoubledPrices doubled(byProfit);
    SetCurrentDocumentPriceSettings(&doubled);
    Lines();
    const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
    const double price = Money(line, "price");
    ASSERT_DOUBLE_EQ(price, 3990.0) << "the factor did not reach the set's price";
    EXPECT_EQ(Utf8(line), "Set cust");
    EXPECT_EQ(PercentShown(line), std::string("-5") + LocaleDecimalChar() + "00");
    EXPECT_DOUBLE_EQ(Money(line, "total"), 3790.5);
    EXPECT_DOUBLE_EQ(Total(), 3790.5);
    SetCurrentDocumentPriceSettings(nullptr);
  }
}

// A set broken for good (both units deleted, the plan saved and opened twice): what was typed on it
// goes with its units, also while a Wall unit 40 alike in every key stays in the plan with a text and
// a discount of its own. That one joins the set when a unit of the set is deleted, and stands alone with
// its own again when the other goes; after the reopens it forms a set with one new unit, and two new
// units form one beside it: each of those sets shows the catalogue's text at its price.
TEST_F(DemoLineEditsTest, ASetBrokenForGoodTakesItsEditsWithItAcrossASave) {
  const int32_t set = UnitId("VH-WS80"), w40 = UnitId("VH-W40");
  const std::string minus5 = std::string("-5") + LocaleDecimalChar() + "00",
                    minus14 = std::string("-14") + LocaleDecimalChar() + "00";
  for (const bool likeUnitStays : {false, true}) {
    SCOPED_TRACE(likeUnitStays ? "a like unit with edits of its own stays" : "no like unit stays");
    placed_.clear();
    out_.clear();
    calc_->DeleteAllLines();
    PlaceNumbered("B60", 1);
    std::vector<std::pair<const char*, int32_t>> staying{{"B60", 1}};
    const auto expectLone = [&](const char* step) {
      SCOPED_TRACE(step);
      const int32_t line = LineOf(Calc::kCalculationItem, w40, 4);
      ASSERT_GE(line, 0);
      EXPECT_EQ(Utf8(line), "Lone cust");
      EXPECT_EQ(PercentShown(line), minus14);
      EXPECT_DOUBLE_EQ(Money(line, "total"), 941.7);
    };
    if (likeUnitStays) {
      PlaceNumbered("W40", 4);
      Lines();
      Type(LineOf(Calc::kCalculationItem, w40, 4), "ttext", u"Lone cust");
      Type(LineOf(Calc::kCalculationItem, w40, 4), "discountPct", u"-14");
      staying.emplace_back("W40", 4);
    }
    zelvproTopViewElement& a = PlaceNumbered("W40", 2);
    zelvproTopViewElement& b = PlaceNumbered("W40", 3);
    Lines();
    Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"Set cust");
    Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
    Lines();
    TakeOut(a);
    Lines();
    if (likeUnitStays) {
      // The lone one joins the unit left: the set's line as typed, the lone one's edits not counted.
      const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
      ASSERT_GE(line, 0);
      EXPECT_EQ(Utf8(line), "Set cust");
      EXPECT_EQ(PercentShown(line), minus5);
      EXPECT_LT(LineOf(Calc::kCalculationItem, w40, 4), 0);
    }
    TakeOut(b);
    Lines();
    if (likeUnitStays) expectLone("the set's other unit deleted");
    SaveAndReopen(staying, nullptr);
    out_.clear();  // the Undo history goes with the document
    Lines();
    SaveAndReopen(staying, nullptr);
    Lines();
    const auto expectPlainSet = [&](const char* step) {
      SCOPED_TRACE(step);
      const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
      ASSERT_GE(line, 0);
      EXPECT_NE(Utf8(line), "Set cust");
      EXPECT_EQ(PercentShown(line), Zero());
      EXPECT_DOUBLE_EQ(Money(line, "total"), 1995.0);
    };
    if (likeUnitStays) {
      expectLone("opened twice");
      PlaceNumbered("W40", 2);
      Lines();
      expectPlainSet("the lone one and a new unit");
      EXPECT_LT(LineOf(Calc::kCalculationItem, w40, 4), 0);
      PlaceNumbered("W40", 3);
      Lines();
      expectLone("two new units beside it");
      expectPlainSet("two new units");
    } else {
      PlaceNumbered("W40", 2);
      PlaceNumbered("W40", 3);
      Lines();
      expectPlainSet("two new units");
    }
  }
}

// A set's line with only a text, then with only a discount, keeps it through a unit of the set
// deleted and undone with the list built between; neither goes into the next plan's set.
TEST_F(DemoLineEditsTest, ASetsTextAloneOrDiscountAloneComesBackAndStaysWithItsPlan) {
  const int32_t set = UnitId("VH-WS80");
  PlaceNumbered("W40", 1);
  zelvproTopViewElement& second = PlaceNumbered("W40", 2);
  Lines();
  const std::string minus5 = std::string("-5") + LocaleDecimalChar() + "00";
  const auto deleteAndUndo = [&] {
    TakeOut(second);
    Lines();
    ASSERT_LT(LineOf(Calc::kCalculationItem, set, 0), 0);
    PutBack();
    Lines();
  };
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"Set text only");
  Lines();
  deleteAndUndo();
  EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, set, 0)), "Set text only");
  EXPECT_DOUBLE_EQ(Total(), 1995.0);
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"");
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  deleteAndUndo();
  const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
  EXPECT_NE(Utf8(line), "Set text only");
  EXPECT_EQ(PercentShown(line), minus5);
  EXPECT_DOUBLE_EQ(Total(), 1895.25);

  // A new plan (its units made anew): its set has nothing typed.
  placed_.clear();
  calc_->DeleteAllLines();
  PlaceNumbered("W40", 1);
  PlaceNumbered("W40", 2);
  Lines();
  EXPECT_EQ(PercentShown(LineOf(Calc::kCalculationItem, set, 0)), Zero()) << "after New";
  EXPECT_DOUBLE_EQ(Total(), 1995.0);
}

// A save names the units that hold edits, so that an open gives them to those units alone: a unit
// deleted just before the save (no rebuild between) leaves nothing for a unit alike in every key; a
// percentage comes back as the percentage of the price the catalogue gives when the plan is opened.
TEST_F(DemoLineEditsTest, ASaveKeepsEachUnitsEditsForThatUnitAtTheCataloguesPriceWhenOpened) {
  const int32_t w60 = UnitId("VH-W60");
  PlaceNumbered("B60", 1);
  zelvproTopViewElement& typedOn = Place("W60");
  Lines();
  Type(LineOf(Calc::kCalculationItem, w60, 0), "discountPct", u"-10");
  Lines();
  Place("W60");
  Lines();
  TakeOut(typedOn);
  SaveAndReopen({{"B60", 1}, {"W60", 0}}, nullptr);
  Lines();
  EXPECT_EQ(PercentShown(LineOf(Calc::kCalculationItem, w60, 0)), Zero()) << "the deleted unit's discount";
  EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, w60, 0), "total"), 1295.0);

  Type(LineOf(Calc::kCalculationItem, w60, 0), "discountPct", u"-10");
  Lines();
  Handle kept = nullptr;
  Vcon_HandleManager::MemNew(&kept, 0);
  calc_->PackUserLines(kept);
  const DoubledPrices doubled;
  SetCurrentDocumentPriceSettings(&doubled);
  Reopen(kept, {{"B60", 1}, {"W60", 0}}, nullptr);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, w60, 0);
  const double price = Money(line, "price"), total = Money(line, "total");
  MemDispose(kept);
  ASSERT_DOUBLE_EQ(price, 2590.0);
  EXPECT_DOUBLE_EQ(total, 2331.0) << "-10 % of the price when opened";
}

}  // namespace

// What an earlier plan's line of a lone Wall unit 40 left to be claimed goes with that plan: a plan
// opened after it, built or not in between, whose lone Wall unit 40 has nothing typed on it and whose
// set has -5 %, shows the lone unit at its price and the set at -5 %.
TEST_F(DemoLineEditsTest, AnEarlierPlansLeftOverLineGivesNothingToThePlanOpenedAfterIt) {
  const int32_t w40 = UnitId("VH-W40"), set = UnitId("VH-WS80");
  const std::vector<std::pair<const char*, int32_t>> earlier{{"B60", 1}, {"W40", 2}};
  const std::vector<std::pair<const char*, int32_t>> three{{"W40", 1}, {"W40", 2}, {"W40", 3}};
  // The second plan, saved as this version saves it: its set's line at -5 %.
  for (const auto& [name, number] : three) PlaceNumbered(name, number);
  Lines();
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  const double setTotal = 1995.0 * 0.95;
  ASSERT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, set, 0), "total"), setTotal);
  Handle second = nullptr;
  Vcon_HandleManager::MemNew(&second, 0);
  calc_->PackUserLines(second);

  // The first plan, as the earlier version stored its lone unit's line: no number, no top view, no id.
  placed_.clear();
  calc_->DeleteAllLines();
  for (const auto& [name, number] : earlier) PlaceNumbered(name, number);
  Lines();
  Type(LineOf(Calc::kCalculationItem, w40, 2), "discountPct", u"-10");
  Type(LineOf(Calc::kCalculationItem, w40, 2), "ttext", u"Wall unit 40 customer E");
  Lines();
  Handle first = nullptr;
  Vcon_HandleManager::MemNew(&first, 0);
  calc_->PackUserLines(first);
  {
    ppEmbeddedData stored(Calc::kLayout, *db_, first, nullptr);
    stored.LoadFromBlob();
    for (int32_t i = 0; i < stored.GetRecordCount(); ++i) {
      stored.ReadRecordAt(i, nullptr);
      char* b = stored.GetRecordBuffer();
      for (const char* field : {"number", "topViewID", "id"}) RecordField(stored, field).SetLong(b, 0);
      stored.WriteRecordAt(i, nullptr);
    }
    stored.SaveToBlob();
  }

  for (const bool built : {true, false}) {
    SCOPED_TRACE(built ? "the first plan built before the second opened" : "opened one after the other");
    Reopen(first, earlier, nullptr);
    if (built) {
      Lines();
      ASSERT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, w40, 2), "total"), 1095.0 * 0.9);
      ASSERT_EQ(Utf8(LineOf(Calc::kCalculationItem, w40, 2)), "Wall unit 40 customer E");
    }
    calc_->ForgetKeptDiscounts();  // the open empties the list before it makes the plan
    Reopen(second, three, nullptr);
    Lines();
    int32_t lone = -1;
    for (int32_t number : {1, 2, 3})
      if (const int32_t at = LineOf(Calc::kCalculationItem, w40, number); at >= 0) lone = at;
    ASSERT_GE(lone, 0) << "the lone unit's line";
    EXPECT_EQ(PercentShown(lone), Zero());
    EXPECT_DOUBLE_EQ(Money(lone, "total"), 1095.0);
    EXPECT_NE(Utf8(lone), "Wall unit 40 customer E");
    EXPECT_DOUBLE_EQ(Money(LineOf(Calc::kCalculationItem, set, 0), "total"), setTotal);
    EXPECT_DOUBLE_EQ(Total(), 1095.0 + setTotal);
  }
  MemDispose(first);
  MemDispose(second);
}

// Sets of one kind that hold different edits, and a plain one beside them, stay apart: a text and a
// percentage typed one after the other on one set's line (either order) go to that set and its line
// keeps its id; its units' delete undone (with and without the list built between), a paint of one
// unit of each set given back, a unit of each replaced by a new one, and a save and reopen each give
// every set's line back as typed. Two sets' lines never merge while their units hold different
// edits, and a save lets a version that keeps one record per set's keys show what the line shows.
TEST_F(DemoLineEditsTest, LikeSetsWithDifferentEditsKeepEachItsOwnThroughTheDaysSteps) {
  const int32_t set = UnitId("VH-WS80");
  const auto pct = [](const char* whole) { return std::string(whole) + LocaleDecimalChar() + "00"; };
  // The set lines; and the line of text `text`.
  const auto setLines = [&] { return SetLinesOf(set); };
  const auto lineWithId = [&](int32_t id) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i)
      if (IdOf(i) == id) return i;
    return -1;
  };
  const auto lineShowing = [&](const std::string& text) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      if (Long(calc_->GetRecordBuffer(), "unitID") == set && Utf8(i) == text) return i;
    }
    return -1;
  };
  std::vector<zelvproTopViewElement*> units;  // the Wall units 40, two per set, in the order placed
  const auto placePair = [&] {
    for (int k = 0; k < 2; ++k) units.push_back(&PlaceNumbered("W40", int32_t(units.size()) + 1));
    Lines();
  };
  placePair();
  const std::string plain = Utf8(LineOf(Calc::kCalculationItem, set, 0));
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"A");
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  placePair();
  ASSERT_EQ(setLines(), (std::vector<SetLine>{{"A", pct("-5"), 1895.25}, {plain, Zero(), 1995.0}}));

  // The plain one's panel: Text, then Percent, each left with Return (the list is built again).
  int32_t id = IdOf(lineShowing(plain));
  Type(lineWithId(id), "ttext", u"B");
  Lines();
  ASSERT_GE(lineWithId(id), 0) << "the line the panel shows is gone";
  EXPECT_EQ(Utf8(lineWithId(id)), "B") << "the panel shows another set";
  Type(lineWithId(id), "discountPct", u"-8");
  Lines();
  EXPECT_EQ(Utf8(lineWithId(id)), "B");
  // A third pair: Percent first, then Text.
  placePair();
  id = IdOf(lineShowing(plain));
  Type(lineWithId(id), "discountPct", u"-3");
  Lines();
  EXPECT_EQ(PercentShown(lineWithId(id)), pct("-3"));
  Type(lineWithId(id), "ttext", u"C");
  Lines();
  EXPECT_EQ(Utf8(lineWithId(id)), "C");
  placePair();  // and a plain one beside them
  const std::vector<SetLine> typed{{"A", pct("-5"), 1895.25},
                                   {"B", pct("-8"), 1835.4},
                                   {"C", pct("-3"), 1935.15},
                                   {plain, Zero(), 1995.0}};
  const double total = 1895.25 + 1835.4 + 1935.15 + 1995.0;
  const auto expectTyped = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(setLines(), typed);
    EXPECT_DOUBLE_EQ(Total(), total);
  };
  expectTyped("typed");

  // One unit of A deleted, or painted another front instead: B and C stand whole and keep their lines
  // (by id, as a selected line and its panel do); A's unit left forms A again with a unit of the plain
  // set, whose other unit stands alone. The same list however often it is built, after an Undo and a
  // Redo, and after a save and an open.
  const auto idsOf = [&](const std::vector<std::string>& texts) {
    std::vector<int32_t> ids;
    for (const std::string& text : texts) ids.push_back(IdOf(lineShowing(text)));
    return ids;
  };
  const std::vector<int32_t> wholeIds = idsOf({"B", "C"});
  const std::vector<SetLine> broken{
      {"A", pct("-5"), 1895.25}, {"B", pct("-8"), 1835.4}, {"C", pct("-3"), 1935.15}};
  const double brokenTotal = 1895.25 + 1835.4 + 1935.15 + 1095.0;  // and a plain unit alone
  const auto expectBroken = [&](const char* step, double painted = 0.0) {
    SCOPED_TRACE(step);
    EXPECT_EQ(setLines(), broken);
    EXPECT_DOUBLE_EQ(Total(), brokenTotal + painted);
    EXPECT_EQ(idsOf({"B", "C"}), wholeIds) << "a whole set's line went to another set";
  };
  TakeOut(*units[1]);
  Lines();
  expectBroken("A's unit deleted");
  Lines();
  expectBroken("built again");
  PutBack();
  Lines();
  expectTyped("the delete undone");
  EXPECT_EQ(idsOf({"B", "C"}), wholeIds);
  TakeOut(*units[1]);
  Lines();
  expectBroken("the delete redone");
  PutBack();
  Lines();
  const int32_t snow = units[0]->GetColorRecordId(units[0]->extraA);
  units[1]->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Lines();
  expectBroken("A's unit painted Midnight", 1095.0);
  Lines();
  expectBroken("painted, built again", 1095.0);
  units[1]->ApplyColorRecord(snow, db_.get(), -1);
  Lines();
  expectTyped("painted back");
  EXPECT_EQ(idsOf({"B", "C"}), wholeIds);

  // The first unit of each typed set deleted and undone, the list built between; then without.
  for (size_t first : {0, 2, 4}) {
    TakeOut(*units[first]);
    Lines();
    PutBack();
    Lines();
    expectTyped(first == 0 ? "A's unit back" : first == 2 ? "B's unit back" : "C's unit back");
  }
  TakeOut(*units[0]);
  TakeOut(*units[2]);
  PutBack();
  Lines();
  expectTyped("A's and B's units deleted and undone unbuilt");
  // Both of A's units deleted and undone: back at the plan's end, A's set forms after the others now,
  // and each line stays with the set it listed; built while A was gone, A's line is a new one.
  const std::vector<int32_t> typedIds = idsOf({"A", "B", "C", plain});
  for (bool builtBetween : {false, true}) {
    SCOPED_TRACE(builtBetween ? "built between" : "undone unbuilt");
    TakeOut(*units[0]);
    TakeOut(*units[1]);
    if (builtBetween) Lines();
    PutBack();
    Lines();
    expectTyped("A's two units deleted and undone");
    EXPECT_EQ(idsOf({"B", "C", plain}), std::vector<int32_t>(typedIds.begin() + 1, typedIds.end()))
        << "a set took another set's line";
    if (!builtBetween) EXPECT_EQ(IdOf(lineShowing("A")), typedIds[0]);
  }
  // One unit of A and one of B painted Midnight: they make a set of their own; painted back.
  for (size_t k : {0, 2}) units[k]->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Lines();
  for (size_t k : {0, 2}) units[k]->ApplyColorRecord(snow, db_.get(), -1);
  Lines();
  expectTyped("painted back");
  SaveAndReopen(
      {{"W40", 1}, {"W40", 2}, {"W40", 3}, {"W40", 4}, {"W40", 5}, {"W40", 6}, {"W40", 7}, {"W40", 8}},
      nullptr);
  Lines();
  expectTyped("saved and opened again");
  // Saved and opened with A's unit deleted: the same list; a unit dropped beside A's left forms A.
  // The first unit of the plan that holds the set's `text`.
  const auto holding = [&](const char16_t* text) -> zelvproTopViewElement& {
    for (const auto& unit : placed_)
      if (const KeptSetEdits* held = unit->SetEditsKept(set); held != nullptr && held->text == text)
        return *unit;
    ADD_FAILURE() << "no unit holds the set's text";
    return *placed_.front();
  };
  TakeOut(holding(u"A"));
  out_.clear();
  Lines();
  SaveAndReopen({{"W40", 1}, {"W40", 3}, {"W40", 4}, {"W40", 5}, {"W40", 6}, {"W40", 7}, {"W40", 8}},
                nullptr);
  Lines();
  {
    SCOPED_TRACE("saved and opened with A's unit deleted");
    EXPECT_EQ(setLines(), broken);
    EXPECT_DOUBLE_EQ(Total(), brokenTotal);
  }
  PlaceNumbered("W40", 2);
  Lines();
  expectTyped("a unit dropped beside A's");

  // A unit of B and one of C replaced by new ones (deleted, or cut and a copy pasted, which holds
  // nothing typed): each set is formed of its unit left and a new one. (A's edits are held by one
  // unit only now.)
  TakeOut(holding(u"B"));
  TakeOut(holding(u"C"));
  out_.clear();
  PlaceNumbered("W40", 9);
  PlaceNumbered("W40", 10);
  Lines();
  expectTyped("a unit of each replaced");
  SaveAndReopen(
      {{"W40", 2}, {"W40", 3}, {"W40", 5}, {"W40", 6}, {"W40", 7}, {"W40", 8}, {"W40", 9}, {"W40", 10}},
      nullptr);
  Lines();
  expectTyped("replaced, saved and opened again");

  // Merged by every key, and merged by article (where a set's lines are told apart by their units'
  // edits alone).
  for (bool byArticle : {false, true}) {
    SCOPED_TRACE(byArticle ? "merged by article" : "merged by every key");
    iApplicationSettings settings;
    if (byArticle) settings.flags1 |= Calc::kMergeByArticle;
    iApplicationSettings::Install(&settings);
    // Only a unit that held A and one that held B left of their kind, beside a whole set of A: they
    // form one set, showing its first unit's (A's, first in the plan); neither's edits are lost, and
    // it merges with no set whose units hold other edits (the whole A).
    placed_.clear();
    calc_->DeleteAllLines();
    units.clear();
    placePair();
    placePair();  // two sets, one line
    Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"A");
    Lines();
    placePair();
    Type(lineShowing(plain), "ttext", u"B");
    Lines();
    TakeOut(*units[3]);
    TakeOut(*units[5]);
    Lines();
    EXPECT_EQ(setLines(), (std::vector<SetLine>{{"A", Zero(), 1995.0}, {"A", Zero(), 1995.0}}))
        << "the mixed set merged with the whole one, or the set's first unit's edits are not shown";
    EXPECT_DOUBLE_EQ(Total(), 2 * 1995.0) << "a unit of A or B stands alone";
    // The same list built from nothing (Ctrl+Alt with the rebuild): no line waits for its set.
    calc_->DeleteAllLines();
    Lines();
    EXPECT_EQ(setLines(), (std::vector<SetLine>{{"A", Zero(), 1995.0}, {"A", Zero(), 1995.0}}))
        << "built from nothing";
    // A version that keeps one record per set's keys keeps the last it reads: the mixed set's records
    // write the group the line shows (A's, one unit) after the other (B's).
    std::vector<std::pair<std::string, size_t>> records;  // (text, units named)
    ForEachSavedRecord([&](ppDatafile& stored, const char* b) {
      if (RecordField(stored, "packet").Long(b) != 0 && RecordField(stored, "unitID").Long(b) == set)
        records.emplace_back(Vcon::Utf8FromUtf16(RecordField(stored, "ttext").WideText(b)),
                             RecordField(stored, "elements").Words(b).size());
    });
    const auto b = std::find(records.begin(), records.end(), std::pair<std::string, size_t>("B", 1));
    ASSERT_NE(b, records.end());
    EXPECT_NE(std::find(b, records.end(), std::pair<std::string, size_t>("A", 1)), records.end())
        << "the shown group is not written last";
    // The whole A set's two units deleted and undone: the mixed set keeps its line from the build
    // before and is priced first, and the whole A set, back at the plan's end, meets that line
    // showing A; it is still another line.
    {
      SCOPED_TRACE("the whole A set deleted and undone");
      std::vector<std::unique_ptr<zelvproTopViewElement>> held = std::move(out_);  // B's and A's deleted
      out_.clear();
      TakeOut(*units[1]);
      TakeOut(*units[2]);
      Lines();
      EXPECT_EQ(setLines(), (std::vector<SetLine>{{"A", Zero(), 1995.0}}));
      PutBack();
      Lines();
      EXPECT_EQ(setLines(), (std::vector<SetLine>{{"A", Zero(), 1995.0}, {"A", Zero(), 1995.0}}))
          << "the whole A set joined the mixed set's line";
      EXPECT_DOUBLE_EQ(Total(), 2 * 1995.0);
      out_ = std::move(held);
    }
    // The mixed set's line selected (it shows A), and the first delete undone: the selection stays on
    // A. B's unit listed that line too, but not first: B's set, formed again, takes no line that
    // showed A.
    const int32_t mixedId = IdOf(calc_->FindLineOfElement(units[4]));
    std::vector<int32_t> showedA;
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i)
      if (Utf8(i) == "A") showedA.push_back(IdOf(i));
    ASSERT_EQ(showedA.size(), 2u);
    PutBack();
    Lines();
    EXPECT_EQ(setLines(), (std::vector<SetLine>{{"A", Zero(), 3990.0}, {"B", Zero(), 1995.0}}))
        << "the sets formed again";
    EXPECT_EQ(IdOf(lineShowing("A")), mixedId) << "the selected line went to another set";
    EXPECT_EQ(std::count(showedA.begin(), showedA.end(), IdOf(lineShowing("B"))), 0)
        << "B's set took a line that showed A: selected, it shows B now";
    iApplicationSettings::Install(nullptr);
  }
}

// A discount typed on a set stays in the quote while units of its kind can carry it: what a delete
// leaves of a typed set is made whole again of plain units before they form sets of their own,
// however many plain units stand beside it, and only what is left of two typed sets forms one set
// together. A save writes what a unit left alone holds before what the set lines show.
TEST_F(DemoLineEditsTest, ATypedSetsDiscountStaysInTheQuoteWhileLikeUnitsCanCarryIt) {
  const int32_t set = UnitId("VH-WS80");
  const auto pct = [](const char* whole) { return std::string(whole) + LocaleDecimalChar() + "00"; };
  const auto setLines = [&] { return SetLinesOf(set); };
  constexpr double kLone = 1095.0, kPlain = 1995.0, kA = 1895.25, kB = 1835.4, kC = 1935.15, kD = 1795.5;
  const SetLine a{"A", pct("-5"), kA}, b{"B", pct("-8"), kB}, c{"C", pct("-3"), kC}, d{"D", pct("-10"), kD};
  std::vector<zelvproTopViewElement*> units;  // the Wall units 40 in the order placed, numbered from 1
  std::vector<std::pair<const char*, int32_t>> kept;  // those in the plan, as an open makes it again
  const auto place = [&](int count) {
    for (int k = 0; k < count; ++k) {
      units.push_back(&PlaceNumbered("W40", int32_t(units.size()) + 1));
      kept.emplace_back("W40", int32_t(units.size()));
    }
    Lines();
  };
  const auto remove = [&](std::initializer_list<size_t> which) {
    for (size_t k : which) {
      TakeOut(*units[k]);
      kept.erase(std::find(kept.begin(), kept.end(), std::pair<const char*, int32_t>("W40", int32_t(k) + 1)));
    }
    out_.clear();
    Lines();
  };
  // A new plan of one pair per typed set, each typed as its pair is placed.
  std::string plain;
  const auto typedSets = [&](std::initializer_list<std::pair<const char16_t*, const char16_t*>> typed) {
    placed_.clear();
    out_.clear();
    calc_->DeleteAllLines();
    units.clear();
    kept.clear();
    for (const auto& [text, percent] : typed) {
      place(2);
      if (plain.empty()) plain = Utf8(LineOf(Calc::kCalculationItem, set, 0));
      int32_t line = -1;
      calc_->BeginAccess();
      for (int32_t i = 0; i < calc_->GetRecordCount() && line < 0; ++i) {
        calc_->ReadRecordAt(i, nullptr);
        if (Long(calc_->GetRecordBuffer(), "unitID") == set && Utf8(i) == plain) line = i;
      }
      Type(line, "ttext", text);
      Type(line, "discountPct", percent);
      Lines();
    }
  };
  const auto expectList = [&](const char* step, std::vector<SetLine> lines, double total) {
    SCOPED_TRACE(step);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(setLines(), lines);
    EXPECT_DOUBLE_EQ(Total(), total);
    Lines();
    EXPECT_EQ(setLines(), lines) << "built again";
    SaveAndReopen(kept, nullptr);
    Lines();
    EXPECT_EQ(setLines(), lines) << "saved and opened again";
    EXPECT_DOUBLE_EQ(Total(), total) << "saved and opened again";
    units.assign(units.size(), nullptr);  // the plan opened holds units made anew
    for (size_t k = 0; k < kept.size(); ++k) units[size_t(kept[k].second - 1)] = placed_[k].get();
  };

  // A beside one plain unit: one of A's deleted, then a like unit placed, then another.
  typedSets({{u"A", u"-5"}});
  place(1);
  expectList("A and a unit alone", {a}, kA + kLone);
  remove({1});
  expectList("one of A's deleted", {a}, kA);
  place(1);
  expectList("a unit placed", {a}, kA + kLone);
  place(1);
  expectList("a second placed", {a, {plain, Zero(), kPlain}}, kA + kPlain);

  // One unit of A and one of B deleted beside a unit alone, then two like units placed: the one plain
  // unit makes the set whose first unit comes first in the plan whole.
  typedSets({{u"A", u"-5"}, {u"B", u"-8"}});
  place(1);
  remove({1, 3});
  expectList("a unit of A and of B deleted", {a}, kA + kLone);
  place(1);
  expectList("a unit placed", {a, b}, kA + kB);
  place(1);
  expectList("a second placed", {a, b}, kA + kB + kLone);

  // Four typed sets and a plain one: a unit of A and one of B deleted, then a unit dropped in B's gap.
  typedSets({{u"A", u"-5"}, {u"B", u"-8"}, {u"C", u"-3"}, {u"D", u"-10"}});
  place(2);
  remove({1, 3});
  expectList("a unit of A and of B deleted", {a, b, c, d}, kA + kB + kC + kD);
  place(1);
  expectList("a unit dropped in B's gap", {a, b, c, d}, kA + kB + kC + kD + kLone);

  // Three typed sets beside two plain ones, one unit of each typed set deleted.
  typedSets({{u"A", u"-5"}, {u"B", u"-8"}, {u"C", u"-3"}});
  place(4);
  remove({1, 3, 5});
  expectList("one unit of each typed set deleted", {a, b, c}, kA + kB + kC + kLone);

  // Nothing to complete A with: its unit stands alone beside B. A version that keeps one record per
  // kind of set keeps the last it reads; the last is what the set line shows (B), not A's unit's.
  typedSets({{u"A", u"-5"}, {u"B", u"-8"}});
  remove({1});
  expectList("one of A's deleted beside B", {b}, kB + kLone);
  std::vector<std::string> records;
  ForEachSavedRecord([&](ppDatafile& stored, const char* r) {
    if (RecordField(stored, "packet").Long(r) != 0 && RecordField(stored, "unitID").Long(r) == set)
      records.push_back(Vcon::Utf8FromUtf16(RecordField(stored, "ttext").WideText(r)));
  });
  EXPECT_EQ(records, (std::vector<std::string>{"A", "B"})) << "a set's record is written before the unit's";
}

// A set broken when an earlier version saved the plan (its edits kept by the set's keys) keeps them
// for the set formed again here, and the next save keeps them by its units; so does a set that the
// first build after the open forms of none of those keys (a unit painted meanwhile, then painted back).
// A unit holding a set's edits while in no set is saved with its finish and tag, the set's keys.
TEST_F(DemoLineEditsTest, AnEarlierPlansBrokenSetKeepsItsEditsForTheSetFormedAgain) {
  const int32_t set = UnitId("VH-WS80"), w40 = UnitId("VH-W40");
  const std::string minus5 = std::string("-5") + LocaleDecimalChar() + "00";
  const auto expectSet = [&](const char* step) {
    SCOPED_TRACE(step);
    const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Utf8(line), "Set cust");
    EXPECT_EQ(PercentShown(line), minus5);
    EXPECT_DOUBLE_EQ(Total(), 1895.25);
  };
  // As a version that kept sets' edits by their keys stored them: no unit named.
  const auto packAsEarlier = [&](Handle into) {
    PackRewritten(into, [](ppDatafile& stored, char* b) {
      if (RecordField(stored, "packet").Long(b) == 0) return;
      if (Handle list = RecordField(stored, "elements").Data(b)) MemSetSize(list, 0);
    });
  };
  PlaceNumbered("W40", 1);
  zelvproTopViewElement& second = PlaceNumbered("W40", 2);
  Lines();
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"Set cust");
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  const int32_t colour = placed_.front()->GetColorRecordId(placed_.front()->extraA);
  TakeOut(second);
  out_.clear();
  Lines();
  // The lone unit's record names the set's keys.
  calc_->ReadRecordAt(LineOf(Calc::kCalculationItem, w40, 1), nullptr);
  const int32_t lineColour = Long(calc_->GetRecordBuffer(), "colorID");
  EXPECT_NE(lineColour, 0);
  int32_t records = 0;
  ForEachSavedRecord([&](ppDatafile& stored, const char* b) {
    if (RecordField(stored, "packet").Long(b) == 0) return;
    ++records;
    EXPECT_EQ(RecordField(stored, "unitID").Long(b), set);
    EXPECT_EQ(RecordField(stored, "colorID").Long(b), lineColour);
  });
  EXPECT_EQ(records, 1);
  SaveAndReopen({{"W40", 1}}, nullptr, packAsEarlier);
  Lines();
  EXPECT_DOUBLE_EQ(Total(), 1095.0) << "opened alone";
  SaveAndReopen({{"W40", 1}}, nullptr);  // saved here at once: the lone unit's record keeps them
  Lines();
  PlaceNumbered("W40", 2);
  Lines();
  expectSet("a unit dropped beside it");
  SaveAndReopen({{"W40", 1}, {"W40", 2}}, nullptr);
  Lines();
  expectSet("saved again, by its units");

  // Saved whole by an earlier version, opened, and one unit painted before the first build.
  SaveAndReopen({{"W40", 1}, {"W40", 2}}, nullptr, packAsEarlier);
  placed_.back()->ApplyColorRecord(ColourNamed("Midnight"), db_.get(), -1);
  Lines();
  EXPECT_LT(LineOf(Calc::kCalculationItem, set, 0), 0);
  placed_.back()->ApplyColorRecord(colour, db_.get(), -1);
  Lines();
  expectSet("painted back after the first build");
  SaveAndReopen({{"W40", 1}, {"W40", 2}}, nullptr);
  Lines();
  expectSet("and saved");

  // One record of an earlier version over two sets (one line, Qty 2), a unit deleted before that
  // save: it reaches the set formed and the unit left, and a unit dropped in the gap forms the second
  // set again under it, on the one line.
  placed_.clear();
  calc_->DeleteAllLines();
  for (int32_t number = 1; number <= 4; ++number) PlaceNumbered("W40", number);
  Lines();
  Type(LineOf(Calc::kCalculationItem, set, 0), "ttext", u"Set cust");
  Type(LineOf(Calc::kCalculationItem, set, 0), "discountPct", u"-5");
  Lines();
  SaveAndReopen({{"W40", 1}, {"W40", 2}, {"W40", 3}}, nullptr, packAsEarlier);
  Lines();
  EXPECT_DOUBLE_EQ(Total(), 1895.25 + 1095.0) << "opened with a unit deleted";
  PlaceNumbered("W40", 4);
  for (const char* step : {"a unit dropped in the gap", "saved again, by its units"}) {
    SCOPED_TRACE(step);
    Lines();
    const int32_t line = LineOf(Calc::kCalculationItem, set, 0);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Utf8(line), "Set cust");
    EXPECT_EQ(PercentShown(line), minus5);
    EXPECT_DOUBLE_EQ(Money(line, "total"), 2 * 1895.25);
    EXPECT_DOUBLE_EQ(Total(), 2 * 1895.25);
    SaveAndReopen({{"W40", 1}, {"W40", 2}, {"W40", 3}, {"W40", 4}}, nullptr);
  }
}

// Merged by article, a set's included line goes onto a unit's own line of its article: what is typed
// there is that unit's own, and the set's for the set's units, never the set's units' own.
TEST_F(DemoLineEditsTest, MergedByArticleAUnitsLineTypedOnGivesTheSetsUnitsNothingOfTheirOwn) {
  const int32_t set = UnitId("VH-WS80"), b60 = UnitId("VH-B60"), w40 = UnitId("VH-W40");
  zelvproUnitFil& units = db_->UnitFile();
  units.ReadRecord(set, nullptr);
  cattest::SetWords(units, "pricingIncludes", {b60, 0});
  units.BeginTransaction();
  units.WriteRecord(set, nullptr);
  units.EndTransaction();
  iApplicationSettings settings;
  settings.flags1 |= Calc::kMergeByArticle;
  iApplicationSettings::Install(&settings);
  PlaceNumbered("B60", 0);
  PlaceNumbered("W40", 1);
  zelvproTopViewElement& second = PlaceNumbered("W40", 2);
  Lines();
  const int32_t line = LineOf(Calc::kCalculationItem, b60, 0);
  ASSERT_GE(line, 0);
  const double price = Money(line, "price");
  calc_->ReadRecordAt(line, nullptr);
  ASSERT_DOUBLE_EQ(RecordField(*calc_, "pcs").Quantity(calc_->GetRecordBuffer()).ToDouble(), 2.0)
      << "the set's included line is not on the unit's";
  Type(line, "ttext", u"B60 cust");
  Type(LineOf(Calc::kCalculationItem, b60, 0), "discountPct", u"-10");
  Lines();
  EXPECT_EQ(Utf8(LineOf(Calc::kCalculationItem, b60, 0)), "B60 cust");
  const auto expectAlone = [&](const char* step) {
    SCOPED_TRACE(step);
    const int32_t alone = LineOf(Calc::kCalculationItem, w40, 1);
    ASSERT_GE(alone, 0);
    EXPECT_NE(Utf8(alone), "B60 cust");
    EXPECT_EQ(PercentShown(alone), Zero());
    EXPECT_DOUBLE_EQ(Money(alone, "total"), 1095.0);
    const int32_t unit = LineOf(Calc::kCalculationItem, b60, 0);
    EXPECT_EQ(Utf8(unit), "B60 cust");
    EXPECT_DOUBLE_EQ(Money(unit, "total"), price * 0.9);
  };
  TakeOut(second);
  Lines();
  expectAlone("the set broken");
  SaveAndReopen({{"B60", 0}, {"W40", 1}}, nullptr);
  Lines();
  expectAlone("saved and opened again");
  iApplicationSettings::Install(nullptr);
}
