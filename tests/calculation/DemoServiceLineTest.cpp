// The user's Item/Service lines in the demo kitchen's price list: the quantity typed in a line's panel
// prices the line, the sums after it and the plan saved and opened again, and a line given a unit in
// its panel goes into the order with a name and its article number.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "DemoCalculationTest.h"
#include "calculation/PriceListTable.h"
#include "calculation/ShoppingListXml.h"

namespace {

using demotest::DemoCalculationTest;
using Calc = zelvproCalculatorFil;

class DemoServiceLineTest : public DemoCalculationTest {
 protected:
  void TearDown() override {
    SetPriceListTable(nullptr);
    DemoCalculationTest::TearDown();
  }
  // The index of the line with id `id` (the first of `type` for id 0); -1 when none.
  int32_t LineWith(int32_t id, int32_t type = 0) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (id != 0 ? RecordField(*calc_, "id").Long(b) == id : RecordField(*calc_, "type").Long(b) == type)
        return i;
    }
    return -1;
  }
  // What the line panel's fields do with what was typed into them, one after the other.
  void Type(int32_t id, std::initializer_list<std::pair<const char*, ppParameter>> fields) {
    for (const auto& [field, value] : fields) {
      const int32_t line = LineWith(id);
      ASSERT_GE(line, 0) << id;
      calc_->GoToItem(line);
      calc_->SetValue(calc_->IndexOf(field), value);
    }
  }
  // The id of the line whose text ("totherText") is `words`: an open numbers the user's lines afresh.
  int32_t IdNamed(const std::string& words) {
    const int32_t line = LineWith(0, Calc::kItemService);
    for (int32_t i = std::max(line, 0); i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (Vcon::Utf8FromUtf16(RecordField(*calc_, "totherText").WideText(b)) == words)
        return RecordField(*calc_, "id").Long(b);
    }
    return -1;
  }
  struct Sums {
    double line, subtotal, vat, total;
    bool operator==(const Sums&) const = default;
    friend void PrintTo(const Sums& s, std::ostream* os) {
      *os << s.line << " " << s.subtotal << " " << s.vat << " " << s.total;
    }
  };
  // The service line `id`'s total and the sums of the list, as last built.
  Sums SumsWith(int32_t id) {
    return {Money(LineWith(id), "total"), Money(LineWith(0, Calc::kSubtotalLine), "total"),
            Money(LineWith(0, Calc::kVatLine), "total"), Money(LineWith(0, Calc::kTotalLine), "total")};
  }
  // The lines a save keeps, edited by `edit` (on each stored line, as a plan saved by other code
  // holds it), and the plan made anew from `units` as an open makes it, its list holding them.
  template <typename Edit>
  void SaveAndReopen(std::initializer_list<const char*> units, Edit edit) {
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    calc_->PackUserLines(kept);
    {
      ppEmbeddedData stored(Calc::kLayout, *db_, kept, nullptr);
      stored.LoadFromBlob();
      for (int32_t i = 0; i < stored.GetRecordCount(); ++i) {
        stored.ReadRecordAt(i, nullptr);
        edit(stored, stored.GetRecordBuffer());
        stored.WriteRecordAt(i, nullptr);
      }
      stored.SaveToBlob();
    }
    placed_.clear();
    calc_->DeleteAllLines();
    for (const char* name : units) Place(name);
    calc_->DeleteAllLines();  // the load builds no lines; the window's first rebuild does
    calc_->AppendUserLines(kept);
    MemDispose(kept);
  }
  static void AsSaved(ppEmbeddedData&, char*) {}
};

// "Delivery", 2 at 350.00 and -5 % (665.00) beside a Base unit 40 (1,495.00), a SubTotal and 20 % VAT;
// the quantity changed to 3 in the line's panel: the line is 997.50, and the subtotal, the VAT and the
// Total follow, and so does the plan saved and opened again. A plan saved while a changed
// quantity had left the line's total at two pieces opens with the total of three.
TEST_F(DemoServiceLineTest, ATypedQuantityPricesAServiceLineTheSumsAfterItAndTheReopenedPlan) {
  constexpr int32_t service = 9001;
  Place("B40");
  Lines();
  AddUserLine(Calc::kItemService, service);
  AddUserLine(Calc::kSubtotalLine, 9002);
  AddUserLine(Calc::kVatLine, 9003);
  Lines();
  Type(service, {{"totherText", ppParameter(u"Delivery")},
                 {"pcs", ppParameter(u"2")},
                 {"price", ppParameter(u"350")},
                 {"discountPct", ppParameter(u"-5")}});
  Type(9003, {{"discountPct", ppParameter(u"20")}});
  Lines();
  EXPECT_EQ(SumsWith(service), (Sums{665.0, 2160.0, 432.0, 2592.0}));

  Type(service, {{"pcs", ppParameter(u"3")}});
  EXPECT_DOUBLE_EQ(Money(LineWith(service), "total"), 997.5) << "the row, before the list is built";
  const Sums three{997.5, 2492.5, 498.5, 2991.0};
  Lines();
  EXPECT_EQ(SumsWith(service), three);

  SaveAndReopen({"B40"}, AsSaved);
  Lines();
  EXPECT_EQ(SumsWith(IdNamed("Delivery")), three) << "opened again";

  const RecordField type(*calc_, "type"), total(*calc_, "total");
  SaveAndReopen({"B40"}, [&](ppEmbeddedData&, char* b) {
    if (type.Long(b) == Calc::kItemService) total.SetMoneyRaw(b, 665 * 10000);
  });
  Lines();
  EXPECT_EQ(SumsWith(IdNamed("Delivery")), three) << "saved with the total of two pieces";
}

// Service lines given a unit in their panel: Base unit 60 cm, priced by the catalogue (1,695.00) with
// -100.00 typed, and a worktop, which has no price of its own and is priced by hand (500.00). Each
// takes the quantity typed, on the line and in the Total, and keeps it opened again. In the order,
// the base unit's line is a sales item named as its row shows it, by its article number; the
// worktop's line, with no article number, and the unit-less line are none.
TEST_F(DemoServiceLineTest, ServiceLinesWithAUnitTakeTheQuantityAndGoIntoTheOrderNamed) {
  int32_t base = 9001, worktop = 9002;
  constexpr int32_t kDelivery = 9003;
  Place("B40");
  Lines();
  for (int32_t id : {base, worktop, kDelivery}) AddUserLine(Calc::kItemService, id);
  Lines();
  const ppParameter database(db_->Identifier());
  Type(base, {{"databaseID", database},
              {"unitID", ppParameter(UnitId("VH-B60"))},
              {"discount", ppParameter(u"-100")}});
  Type(worktop, {{"databaseID", database},
                 {"unitID", ppParameter(UnitId("VH-WT300"))},
                 {"totherText", ppParameter(u"Worktop, cut on site")},
                 {"price", ppParameter(u"500")},
                 {"pcs", ppParameter(u"2")}});
  Type(
      kDelivery,
      {{"totherText", ppParameter(u"Delivery")}, {"pcs", ppParameter(u"1")}, {"price", ppParameter(u"350")}});
  Lines();
  EXPECT_DOUBLE_EQ(Money(LineWith(base), "total"), 1595.0);
  EXPECT_DOUBLE_EQ(Money(LineWith(worktop), "total"), 1000.0);

  const std::string row = Shown(LineWith(base), "totherText");
  EXPECT_EQ(row, "VH-B60 Base unit 60 cm") << "the unit's number and name, as the row shows them";
  Type(base, {{"pcs", ppParameter(u"3")}});
  Type(worktop, {{"pcs", ppParameter(u"3")}});
  for (const char* step : {"typed", "opened again"}) {
    SCOPED_TRACE(step);
    if (std::string(step) != "typed") {
      SaveAndReopen({"B40"}, AsSaved);
      base = IdNamed(row);
      worktop = IdNamed("Worktop, cut on site");
    }
    Lines();
    EXPECT_DOUBLE_EQ(Money(LineWith(base), "total"), 4785.0);
    EXPECT_DOUBLE_EQ(Money(LineWith(worktop), "total"), 1500.0);
    EXPECT_DOUBLE_EQ(Money(LineWith(0, Calc::kTotalLine), "total"), 1495.0 + 4785.0 + 1500.0 + 350.0);
  }

  SetPriceListTable(calc_.get());
  const std::string xml = Vcon::Utf8FromUtf16(BuildShoppingListXml());
  EXPECT_NE(xml.find("<Qty>3</Qty><QtyType>PIECES</QtyType><SalesItemName>" + row +
                     "</SalesItemName><SalesItemNo>VH-10005</SalesItemNo>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("<SalesItemName></SalesItemName>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<SalesItemNo></SalesItemNo>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Delivery"), std::string::npos) << "no article number, no sales item";
  EXPECT_NE(xml.find("<SalesItemName>Base unit 40 cm</SalesItemName><SalesItemNo>VH-10002</SalesItemNo>"),
            std::string::npos)
      << "a unit's own line is named by its price as before";
}

}  // namespace
