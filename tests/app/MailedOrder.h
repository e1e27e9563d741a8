// The order by e-mail as the application tests send it: the plan saved into its order file and handed to
// a mail program that keeps the shopping list the document then holds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/shell/zelvProApp.h"
#include "canvas/window/zelvproWindow.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproDocFil.h"
#include "exchange/DocumentFileOperations.h"
#include "exchange/MailMessage.h"
#include "exchange/MailOrder.h"
#include "exchange/MailProvider.h"
#include "exchange/OrderDocument.h"
#include "exchange/WindowPlanSteps.h"

namespace apptest {

// The XML shopping list (UTF-8) of the order `app`'s document sends by e-mail; empty when it sent none.
inline std::string MailedShoppingList(zelvProApp& app) {
  class Mail : public MailProvider {
   public:
    bool Hand(const MailMessage&, plat::HWND) override {
      shoppingList = RecordField(*DocumentRecordFile, "xmlExport").WideText(DocumentRecordFile->Record());
      return true;
    }
    Vcon::WString shoppingList;
  } mail;
  WindowPlanSteps steps(*app.DocumentWindow());
  DocumentFileOperations operations(*DocumentRecordFile, steps);
  OrderDocument order(operations, *DocumentRecordFile, app.DocumentWindow()->GetHWND());
  EXPECT_TRUE(MailOrder(order, app.Frame(), &mail)) << "the order was not mailed";
  return Vcon::Utf8FromUtf16(mail.shoppingList);
}

}  // namespace apptest
