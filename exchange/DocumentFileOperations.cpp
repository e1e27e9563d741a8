#include "exchange/DocumentFileOperations.h"

#include <string>
#include <utility>

#include "calculation/PriceListTable.h"
#include "calculation/zelvproCalculatorFil.h"
#include "catalogue/databases/qxApplicationdb.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/WarningQuestion.h"
#include "catalogue/records/qxApplicationFil.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppEditTextField.h"
#include "exchange/OrderTextWriter.h"
#include "exchange/WriteHandleToFile.h"
#include "exchange/iDocumentPlanSteps.h"
#include "foundation/FileDialogs.h"
#include "foundation/FileOperations.h"
#include "foundation/PosixPath.h"
#include "foundation/ResourceAccess.h"
#include "foundation/TextsById.h"
#include "framework/ppSweeper.h"
#include "platform/MessageBox.h"

namespace {

constexpr uint32_t kStopBox = plat::MB_TASKMODAL | plat::MB_ICONHAND;

// Frees a handle on every way out.
class ScopedHandle {
 public:
  explicit ScopedHandle(Handle h) : h_(h) {}
  ~ScopedHandle() { MemDispose(h_); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  Handle Get() const { return h_; }

 private:
  Handle h_;
};

Handle NewEmptyHandle() {
  Handle h = nullptr;
  Vcon_HandleManager::MemNew(&h, 0);
  return h;
}

// The lower-case extension of `path` (after its last dot beyond its last backslash or slash).
Vcon::WString ExtensionOf(const Vcon::WString& path) {
  const size_t dot = path.find_last_of(u'.');
  const size_t folder = path.find_last_of(u"\\/");
  if (dot == Vcon::WString::npos || (folder != Vcon::WString::npos && dot < folder)) return {};
  Vcon::WString extension;
  for (size_t i = dot + 1; i < path.size(); ++i) {
    const char16_t c = path[i];
    extension.push_back(c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
  }
  return extension;
}

// `path` with its extension (or, without one, its end) made ".txt"; empty stays empty.
Vcon::WString WithTextExtension(const Vcon::WString& path) {
  if (path.empty()) return path;
  const size_t dot = path.find_last_of(u'.');
  const size_t folder = path.find_last_of(u"\\/");
  const bool named = dot != Vcon::WString::npos && (folder == Vcon::WString::npos || dot > folder);
  Vcon::WString text = path;
  if (named) text.resize(dot);
  text += u".txt";
  return text;
}

// "Could not save  <path>. Please try to save using a different name" / "Save file error". Two blanks
// after "Could not save": the text keeps its own trailing blank and one is added.
void ShowSaveFailure(const Vcon::WString& path) {
  Vcon::WString text = TextById(DocumentFileOperations::kSaveFailedText, "Could not save ");
  text += u" ";
  text += Vcon::WString(Vcon::SlashedPath(std::u16string_view(path)));
  text += TextById(DocumentFileOperations::kSaveFailedAdvice, ". Please try to save using a different name");
  const Vcon::WString title = TextById(DocumentFileOperations::kSaveFailedTitle, "Save file error");
  plat::MessageBoxW(nullptr, text.c_str(), title.c_str(), kStopBox);
}

// "Could not load file" / "Error": a file that cannot be read, is empty, is no document or is damaged.
void ShowLoadFailure() { plat::MessageBoxA(nullptr, "Could not load file", "Error", kStopBox); }

// The document's field that keeps the price list lines the user added; null in a layout without it.
Handle UserLinesField(zelvproDocFil& document) {
  return RecordField(document, "calculation").Data(document.Record());
}

}  // namespace

DocumentFileOperations::DocumentFileOperations(zelvproDocFil& document, iDocumentPlanSteps& steps)
    : document_(document), steps_(steps) {}

void DocumentFileOperations::PrepareForSave(Handle into) {
  steps_.RemoveGeneratedElements();
  steps_.SaveTrees(document_);
  char* record = document_.Record();
  if (ApplicationRecordFile != nullptr && ApplicationRecord != nullptr) {
    for (const char* name : {"appSignature", "appVersion"})
      RecordField(document_, name)
          .SetText(record, RecordField(*ApplicationRecordFile, name).Text(ApplicationRecord));
  }
  RecordField(document_, "version").SetLong(record, kCurrentVersion);
  document_.StoreStateFlags();
  RecordField(document_, "lastDirectory").SetWideText(record, lastDirectory_);
  RecordField(document_, "lastView").SetLong(record, steps_.ViewMode());
  const Vcon::WString shoppingList = PackPriceList();
  document_.PrepareForPacking();
  RecordField(document_, "xmlExport").SetWideText(record, shoppingList);
  MemSetSize(into, 0);
  document_.PackRecord(nullptr, into);
}

Vcon::WString DocumentFileOperations::PackPriceList() {
  // The list as last built may name the units by numbers a turn, a move or a delete has since given
  // to other units, and by finishes since painted over: its edits are packed only after the list is
  // made again from the plan as it stands, where each line is its unit's by the unit itself. The
  // shopping list's build is that rebuild (numbering first); a numbering still waiting runs before it.
  steps_.RunWaitingNumbering();
  Vcon::WString shoppingList = BuildShoppingListXml(clock_);
  // Without a price list the field keeps the lines the document came with.
  if (zelvproCalculatorFil* lines = PriceListTable())
    if (Handle kept = UserLinesField(document_)) lines->PackUserLines(kept);
  return shoppingList;
}

void DocumentFileOperations::PackWithViewValues(Handle into) {
  DocumentPlanScales scales;
  steps_.ViewValues(scales.horizontal, scales.vertical);
  document_.SetPlanScales(scales);
  PrepareForSave(into);
}

void DocumentFileOperations::WriteFile(ppFileSpec& file) {
  const bool saving = saveInProgress_;
  saveInProgress_ = false;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{saveInProgress_, saving};
  // What an edit leaves to the queue is part of the plan shown: the value the save commits, or one a
  // key just before the save committed, may have rebuilt the room, whose replaced floors and their
  // walls go only when their sweeper runs. Packed before that, the file would hold both rooms.
  ppSweeper::RunQueued();
  ScopedHandle packed(NewEmptyHandle());
  PackWithViewValues(packed.Get());
  WriteHandleToFile(file, packed.Get());
  document_.DeleteAutoSaveFile();
}

bool DocumentFileOperations::Save() {
  ppEditTextField::CommitFocusedField();
  try {
    WriteFile(document_.DocumentFile());
  } catch (int32_t) {
    return ReportSaveFailure(document_.DocumentFile().path);
  }
  document_.SetSavedOnce(true);
  document_.SetModified(false);
  return true;
}

bool DocumentFileOperations::ReportSaveFailure(const Vcon::WString& path) {
  ShowSaveFailure(path);
  return SaveAs();
}

bool DocumentFileOperations::SaveAs() {
  ppEditTextField::CommitFocusedField();
  saveInProgress_ = true;
  const ppFileSpec kept = document_.DocumentFile();
  ppFileSpec chosen = kept;
  chosen.filter = SaveAsFilter(steps_.ViewMode());
  chosen.name = u"qxf";
  StartDialogsInLastDirectory();
  if (!RunSaveFileDialog(chosen)) {
    document_.DocumentFile() = kept;
    saveInProgress_ = false;
    return false;
  }
  DirectoryOfPath(Vcon::WString(), lastDirectory_ = chosen.path);
  const Vcon::WString extension = ExtensionOf(chosen.path);
  if (extension == u"bmp" || extension == u"txt") {
    ExportBesideTheDocument(chosen, extension == u"bmp");
    document_.DocumentFile() = kept;
  } else {
    // The document's file is always a plan, named so that File > Open lists it.
    if (extension != u"qxf") chosen.path += u".qxf";
    document_.DocumentFile().path = chosen.path;
    Save();
  }
  saveInProgress_ = false;
  return true;
}

Vcon::WString DocumentFileOperations::SaveAsFilter(int32_t viewMode) {
  const Vcon::WString plansAndPicture =
      TextById(kSaveFilter, "Zelvo Pro files {*.qxf}\\0*.qxf\\0Bitmap files {*.bmp}\\0*.bmp\\0\\0");
  if (viewMode != kCalculationView) return plansAndPicture;
  // Beside the price list the plan's picture is offered after the article list: the same picture as
  // from the plan views, under the types' own texts.
  Vcon::WString filter =
      TextById(kSaveFilterCalculation, "Zelvo Pro files {*.qxf}\\0*.qxf\\0Text files {*.txt}\\0*.txt\\0\\0");
  const Vcon::WString separator = u"\\0";
  const size_t pictureAt = plansAndPicture.find(separator, plansAndPicture.find(separator) + 2);
  if (pictureAt == Vcon::WString::npos || !filter.ends_with(u"\\0\\0")) return filter;
  filter.resize(filter.size() - separator.size());
  filter += plansAndPicture.substr(pictureAt + separator.size());
  return filter;
}

void DocumentFileOperations::ExportBesideTheDocument(ppFileSpec& file, bool picture) {
  bool written = false;
  try {
    written = picture ? steps_.ExportPicture(file) : steps_.ExportArticleList(file);
  } catch (int32_t) {
    written = false;
  }
  // Nothing written, by an error or for want of a plan or a price list, is said as a failed save is.
  if (!written) ShowSaveFailure(file.path);
}

bool DocumentFileOperations::CheckVersion(int32_t version) {
  return version >= 0 && version <= kCurrentVersion;
}

bool DocumentFileOperations::Load(Handle packed) {
  loading_ = true;
  struct ClearLoading {
    bool& flag;
    ~ClearLoading() { flag = false; }
  } clear{loading_};
  // The record file judges signature and version before anything of the file reaches the record, and
  // upgrades versions 0 and 1; its view-point hook runs last.
  const zelvproDocFil::UnpackResult judged = document_.Unpack(packed);
  if (judged == zelvproDocFil::UnpackResult::kNotADocument) throw kNotADocumentError;
  if (judged != zelvproDocFil::UnpackResult::kAccepted) {
    const Vcon::WString text =
        TextById(kForeignFileText, "The file to open is not created by this application");
    const Vcon::WString title = TextById(kForeignFileTitle, "File error");
    plat::MessageBoxW(steps_.OwnerWindow(), text.c_str(), title.c_str(), kStopBox);
    return false;
  }
  char* record = document_.Record();
  steps_.RebuildFromTables(document_);
  // The rebuild emptied the price list; the user's own lines come back from the document, and the
  // next rebuild from the plan puts the plan's lines around them.
  if (zelvproCalculatorFil* lines = PriceListTable()) {
    if (Handle kept = UserLinesField(document_); kept != nullptr && lines->AppendUserLines(kept) > 0)
      lines->ShowLastLine();
  }
  const DocumentPlanScales scales = document_.PlanScales();
  steps_.SetViewValues(scales.horizontal, scales.vertical);
  const RecordField stationery(document_, "stationery");
  if (stationery.Long(record) != 0) {
    document_.SetSavedOnce(false);
    stationery.SetLong(record, 0);
  } else {
    document_.SetSavedOnce(true);
  }
  document_.SetModified(false);
  steps_.AfterLoad(RecordField(document_, "lastView").Long(record));
  return true;
}

bool DocumentFileOperations::OpenDocumentFile(const Vcon::WString& path) {
  const ppFileSpec kept = document_.DocumentFile();
  const auto refuse = [&] {
    document_.DocumentFile() = kept;
    ShowLoadFailure();
    return false;
  };
  Handle bytes = nullptr;
  try {
    bytes = ReadFileToHandle(ppFileSpec(path));
  } catch (int32_t) {
    return refuse();
  }
  ScopedHandle packed(bytes);
  if (packed.Get() == nullptr || MemGetSize(packed.Get()) == 0) return refuse();
  document_.DocumentFile().path = path;
  bool loaded = false;
  try {
    loaded = Load(packed.Get());
  } catch (int32_t) {
    return refuse();  // no document, or a damaged one: refused before the open plan changed
  }
  if (!loaded) {
    document_.DocumentFile() = kept;
    return false;
  }
  steps_.ResetRulers();
  document_.DeleteAutoSaveFile();
  return true;
}

bool DocumentFileOperations::AskSaveChanges() {
  // The value typed and not yet left is a change as any other: asked about, and saved with Yes.
  ppEditTextField::CommitFocusedField();
  if (!document_.IsModified()) return true;
  switch (ShowWarningQuestion()) {
    case 6:  // Yes
      // A picture or an article list chosen in the save dialog leaves the changes unsaved: the caller
      // stops rather than drop them.
      return (document_.IsSavedOnce() ? Save() : SaveAs()) && !document_.IsModified();
    case 7:  // No
      return true;
    default:
      return false;
  }
}

// A dialog with no folder of its own from this run (the first one, or one after a cancelled save)
// starts where the document's files were last chosen, as the start-up read it from the autosave; the
// dialog itself falls back to the user's documents when that is empty or gone.
void DocumentFileOperations::StartDialogsInLastDirectory() const {
  if (LastDialogFolder.empty()) LastDialogFolder = lastDirectory_;
}

bool DocumentFileOperations::OpenWithDialog() {
  if (!AskSaveChanges()) return false;
  ppFileSpec chosen = document_.DocumentFile();
  chosen.filter = TextById(kOpenFilter, "Zelvo Pro files {*.qxf}\\0*.qxf\\0\\0");
  chosen.name = u"qxf";
  chosen.owner = 0;
  StartDialogsInLastDirectory();
  if (!RunOpenFileDialog(chosen)) return false;
  return OpenDocumentFile(chosen.path);
}

bool DocumentFileOperations::NewDocument() {
  if (!AskSaveChanges()) return false;
  Vcon::WString stationeryPath;
  GetStringArrayText(stationeryPath, kSettingsFileList, kNewDocumentEntry);
  bool read = false;
  try {
    ScopedHandle packed(ReadFileToHandleIfPresent(ppFileSpec(stationeryPath)));
    if (packed.Get() != nullptr) {
      read = true;
      if (Load(packed.Get())) {
        document_.SetSavedOnce(false);
        document_.SetModified(false);
      }
    }
  } catch (int32_t) {
    read = false;
  }
  if (!read) {
    // No stationery: the empty document.
    document_.ClearRecordBuffer(nullptr);
    steps_.RemoveGeneratedElements();
    steps_.RebuildFromTables(document_);
    // As after a load: the side panel, which may show a unit of the plan just deleted, becomes the
    // view's own again, and the empty room and price list are brought up to date.
    steps_.AfterLoad(0);
    document_.SetSavedOnce(false);
    document_.SetModified(false);
  }
  document_.DocumentFile().path.clear();
  document_.DeleteAutoSaveFile();
  return true;
}

void DocumentFileOperations::WriteAutoSave() {
  // A field being typed in is left as it is: the autosave comes unasked, and a commit would write a
  // value half typed.
  if (saveInProgress_ || !document_.IsModified()) return;
  ScopedHandle packed(NewEmptyHandle());
  try {
    PrepareForSave(packed.Get());
    WriteHandleToFile(document_.AutoSaveFile(), packed.Get());
  } catch (int32_t) {
    // The previous autosave file stays whole; the next round tries again.
  }
}

bool DocumentFileOperations::ResumeFromAutoSave() {
  Handle packed = nullptr;
  try {
    packed = ReadFileToHandle(document_.AutoSaveFile());
  } catch (int32_t) {
    return false;
  }
  ScopedHandle kept(packed);
  return packed != nullptr && ResumeFrom(packed);
}

void DocumentFileOperations::StartWithoutCommandLine() {
  Handle packed = nullptr;
  try {
    packed = ReadFileToHandleIfPresent(document_.AutoSaveFile());
  } catch (int32_t) {
    packed = nullptr;
  }
  ScopedHandle kept(packed);
  if (packed == nullptr) {
    NewDocument();
    return;
  }
  // An autosave that cannot be loaded stays on disk: it may be all that is left of the last session.
  ResumeFrom(packed);
}

bool DocumentFileOperations::ResumeFrom(Handle packed) {
  try {
    if (!Load(packed)) return false;
  } catch (int32_t) {
    return false;
  }
  char* record = document_.Record();
  lastDirectory_ = RecordField(document_, "lastDirectory").WideText(record);
  const int32_t flags = RecordField(document_, "flags").Long(record);
  document_.SetSavedOnce((flags & zelvproDocFil::kSavedOnceFlag) != 0 &&
                         !document_.DocumentFile().path.empty());
  document_.SetModified((flags & zelvproDocFil::kModifiedFlag) != 0);
  steps_.ResetRulers();
  return true;
}

Handle DocumentFileOperations::LoadFromFile(Handle packed) {
  if (packed == nullptr) return nullptr;
  Handle before = NewEmptyHandle();
  try {
    steps_.SaveTrees(document_);
    char* record = document_.Record();
    RecordField(document_, "version").SetLong(record, kCurrentVersion);
    RecordField(document_, "lastDirectory").SetWideText(record, lastDirectory_);
    document_.PackRecord(nullptr, before);
    const zelvproDocFil::UnpackResult judged = document_.Unpack(packed);
    if (judged == zelvproDocFil::UnpackResult::kNotADocument) throw kNotADocumentError;
    if (judged != zelvproDocFil::UnpackResult::kAccepted) {
      MemDispose(before);
      return nullptr;
    }
  } catch (int32_t) {
    MemDispose(before);
    return nullptr;
  }
  char* record = document_.Record();
  steps_.RebuildRoomFromTable(document_);
  const DocumentPlanScales scales = document_.PlanScales();
  steps_.SetViewValues(scales.horizontal, scales.vertical);
  steps_.AfterRoomLoad(RecordField(document_, "lastView").Long(record));
  return before;
}

bool DocumentFileOperations::ExportOrderText() {
  ppEditTextField::CommitFocusedField();
  ppFileSpec chosen = document_.DocumentFile();
  // The dialog proposes the plan's name as a text file: the plan's own file there would take the
  // order over the plan at one press of Enter and a Yes.
  chosen.path = WithTextExtension(chosen.path);
  chosen.filter = Vcon::WString(u"Text files {*.txt}\\0*.txt\\0\\0");
  chosen.name = u"txt";
  StartDialogsInLastDirectory();
  if (!RunSaveFileDialog(chosen)) return false;
  try {
    OrderTextWriter writer(document_, steps_);
    writer.Write(chosen);
  } catch (int32_t) {
    ShowSaveFailure(chosen.path);
    return false;
  }
  return true;
}
