#include "elements/units/zelvproTopGroupElement.h"

#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproTopViewFil.h"
#include "database/ppDatafile.h"
#include "elements/base/DeletionList.h"
#include "elements/base/ElementKinds.h"
#include "elements/base/iElementHost.h"
#include "elements/base/qxViewHolder.h"
#include "elements/topview/CatalogReads.h"
#include "elements/topview/ScratchRecord.h"
#include "elements/units/qxGroupSweeper.h"
#include "foundation/Geometry3D.h"

namespace {

// The children in list order (the list is copied: callers may detach children while walking).
ElementList ChildrenOf(const ppView& view) {
  ElementList out;
  const ppViewList& children = view.Subviews();
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (auto* child = dynamic_cast<zelvproElement*>(children.At(i))) out.push_back(child);
  }
  return out;
}

}  // namespace

zelvproTopGroupElement::zelvproTopGroupElement(int32_t recordId, ppView* parent, const plat::RECT& frame,
                                               const char* record, zelvproShapeFil& shapes)
    : zelvproTopViewElement(recordId, parent, frame, record, shapes) {
  kind = ElementKinds::kGroup;
}

zelvproTopGroupElement::zelvproTopGroupElement(ppView* parent, ppDatafile& module, bool refresh,
                                               int32_t topViewRead)
    : zelvproTopViewElement(parent, module, refresh, topViewRead) {
  kind = ElementKinds::kGroup;
}

zelvproTopGroupElement::ModuleTopView zelvproTopGroupElement::ReadModuleTopView(ppDatafile& module) {
  RecordField database, item;
  RecordField::Bind(module, {{database, "database"}, {item, "recID"}});
  const char* r = module.GetRecordBuffer();
  zelvDatabase* catalogue = iElementHost::Current().FindDatabase(database.Long(r));
  if (catalogue == nullptr) return {};
  zelvproTopViewFil& views = catalogue->TopViewFile();
  const int32_t id = CatalogReads::RecordOfStoredId(views, item.Long(r), "ID");
  if (!CatalogReads::Read(views, id)) return {};
  const bool group = views.ElementTypeOf(views.GetRecordBuffer()) == zelvproTopViewFil::kTopGroupElement;
  return {group ? ModuleTopView::Kind::kGroup : ModuleTopView::Kind::kPlain, id};
}

void zelvproTopGroupElement::MakeMissingParts() {
  if (Subviews().Count() != 0 || database == nullptr || recordId == 0) return;
  MakeChildren(ScratchRecord(database->TopViewFile(), recordId).Blob("subItems"), GetFrame());
}

void zelvproTopGroupElement::TakePartsOwnFinish() {
  if (extraA < 1 || size_t(extraA) > colours.size() || extraA > 32) return;
  const uint32_t bit = uint32_t{1} << (extraA - 1);
  bool found = false;
  int32_t theirs = 0;
  for (zelvproElement* child : ChildrenOf(*this)) {
    if ((child->CollectBitMask(false) & bit) == 0) continue;
    const int32_t entry = child->GetColorRecordIdClamped(extraA);
    if (found && entry != theirs) return;
    found = true, theirs = entry;
  }
  int32_t& own = colours[size_t(extraA - 1)];
  if (!found || theirs == 0 || theirs == own) return;
  own = theirs;
  colorRecordId = GetColorRecordIdClamped(extraA);
}

std::unique_ptr<ppRegion> zelvproTopGroupElement::GetFrameRegion() {
  auto region = std::make_unique<ppRegion>();
  for (zelvproElement* child : ChildrenOf(*this)) region->Union(*child->GetFrameRegion());
  return region;
}

std::unique_ptr<ppRegion> zelvproTopGroupElement::NewFrameRegion() {
  auto region = std::make_unique<ppRegion>();
  for (zelvproElement* child : ChildrenOf(*this)) region->Union(*child->NewFrameRegion());
  return region;
}

void zelvproTopGroupElement::DrawOutlineAt(int32_t x, int32_t y, float angle, float pivotX, float pivotY,
                                           ppDC& dc) {
  for (zelvproElement* child : ChildrenOf(*this)) child->DrawOutlineAt(x, y, angle, pivotX, pivotY, dc);
}

bool zelvproTopGroupElement::MouseDown(int32_t x, int32_t y) {
  return ContainsPoint(x, y) ? IsDoubleClick(x, y) : false;
}

void zelvproTopGroupElement::Rotate(float value) {
  for (zelvproElement* child : ChildrenOf(*this)) child->Rotate(value);
}

void zelvproTopGroupElement::InvalidateGeometry() {
  zelvproTopViewElement::InvalidateGeometry();
  ElementList children = ChildrenOf(*this);
  for (auto at = children.rbegin(); at != children.rend(); ++at) {
    zelvproElement* child = *at;
    GiveFinishes(*child);
    if (auto* part = dynamic_cast<zelvproTopViewElement*>(child)) part->accessApplied = 0;
    child->lockedChildBits = 0;
    child->InvalidateGeometry();
  }
}

void zelvproTopGroupElement::GiveFinishes(zelvproElement& child) {
  if (colours.empty()) {
    child.ApplyColorRecord(colorRecordId, database, -1);
    return;
  }
  const uint32_t used = child.CollectBitMask(true);
  for (size_t i = 0; i < colours.size() && i < 32; ++i) {
    const uint32_t bit = uint32_t{1} << i;
    if ((used & bit) != 0) child.ApplyColorRecord(colours[i], database, int32_t(bit));
  }
}

void zelvproTopGroupElement::AfterMove() {
  if ((flags & kDissolvesOnPlacement) != 0) Dissolve();
}

void zelvproTopGroupElement::AfterPlace() {
  if ((flags & kDissolvesOnPlacement) != 0) Dissolve();
}

void zelvproTopGroupElement::Dissolve() {
  ppView* container = GetSupervisor();
  if (container == nullptr) return;
  ElementList self{this};
  ReleaseOutsideSnaps(self);
  const plat::RECT groupFrame = GetFrame();
  qxViewHolder* freed = nullptr;
  ElementList children = ChildrenOf(*this);
  for (auto at = children.rbegin(); at != children.rend(); ++at) {
    zelvproElement* child = *at;
    FreeChild(*child, groupFrame, *container);
    freed = new qxViewHolder(child, freed, true);
  }
  DetachFromSupervisor();
  for (qxViewHolder* holder = freed; holder != nullptr; holder = holder->Next()) holder->Element()->Resnap();
  if (freed != nullptr) new qxGroupSweeper(freed);  // posted; the window runs and deletes it
  DeletionList::Add(this);
}

void zelvproTopGroupElement::FreeChild(zelvproElement& child, const plat::RECT& groupFrame,
                                       ppView& container) {
  plat::RECT frame = child.GetFrame();
  frame.left += groupFrame.left, frame.right += groupFrame.left;
  frame.top += groupFrame.top, frame.bottom += groupFrame.top;
  ppVector3 place = child.GetPosition();
  RotateXZOrigin(place, -angle);
  place = place + position;
  child.SetPosition(place);
  child.SetAnchorOffset(ppVector3());
  child.ChangeFrame(frame);
  child.SetPosition(place);
  child.StoreAngle(child.GetAngle() + angle);
  child.DetachFromSupervisor();
  container.AddSubview(&child);
  child.InvalidateTree();  // also drops its 3D objects, so the 3D scene rebuilds it where it now stands
}
