// A catalogue unit made of several top-view elements that is drawn, hit, selected, moved and turned
// as one piece: its frame is the union of its children's, a click anywhere on a child is the group's,
// and its finishes go to every child. The top-view element base builds one child per entry of the
// record's sub-element list, placed relative to the group.
//
// A group whose record has flag 0x100 is a placement aid: the first time it is moved or dropped it
// dissolves, its children standing in the group's container as ordinary elements at the plan
// position and angle they showed, and the empty group goes to the application's deletion list.
//
// Ownership: the group owns its children until it dissolves. User-interface thread only.
#pragma once

#include "elements/topview/zelvproTopViewElement.h"

class zelvproTopGroupElement : public zelvproTopViewElement {
 public:
  // Flag-word bit: dissolve on the first move or drop.
  static constexpr uint32_t kDissolvesOnPlacement = 0x100;

  zelvproTopGroupElement(int32_t recordId, ppView* parent, const plat::RECT& frame, const char* record,
                         zelvproShapeFil& shapes);
  // The group saved in the current record of a document-module table. The records saved under it,
  // which follow its record, become its children; the load and the paste drop any part the group
  // made from its catalogue record before the first of them is built, so each is there once.
  // `topViewRead` as for the top-view element.
  zelvproTopGroupElement(ppView* parent, ppDatafile& module, bool refresh, int32_t topViewRead = 0);

  // What the current record of a document-module table names in its catalogue's top views.
  struct ModuleTopView {
    enum class Kind {
      kNone,   // no catalogue of that number, no item, or an item the catalogue no longer holds
      kPlain,  // read: an item of any other type
      kGroup,  // read: an item that makes a group
    };
    Kind kind = Kind::kNone;
    int32_t recordId = 0;  // the top-view record read; 0 with kNone
  };
  // Reads the top-view record that the current record of `module` names into its catalogue's top-view
  // file buffer and tells what it makes. A group's record carries the plain kind (0) like every
  // top-view element's, so the load and the paste tell a group by its top-view record; the element
  // they then build takes the record id and the record from that buffer (`topViewRead`), so each
  // unit's record is found and read once.
  static ModuleTopView ReadModuleTopView(ppDatafile& module);
  // A group built from a document without any part saved under it (its item was made a group after
  // the plan was saved) makes the parts its top-view record lists, as a group placed anew has them:
  // without them it would be priced and neither drawn nor hit.
  void MakeMissingParts();
  // A set saved while a finish painted on it stayed on its cabinets only (its own entry at its own
  // colour position kept the finish before) takes the entry its cabinets all carry there, as painting
  // it now gives it; cabinets that differ there leave it its own. Run once its parts are read: its
  // panel, its price line and the finishes it gives its cabinets again read that entry.
  void TakePartsOwnFinish();

  // Window pixels: the union of the children's regions (empty without children).
  std::unique_ptr<ppRegion> GetVisibleRegion() override { return GetFrameRegion(); }
  std::unique_ptr<ppRegion> GetFrameRegion() override;
  std::unique_ptr<ppRegion> NewFrameRegion() override;
  // The children draw themselves as subviews.
  void DrawContent(ppDC& /*dc*/) override {}
  // The drag outline of a group is the outlines of its children.
  void DrawOutlineAt(int32_t x, int32_t y, float angle, float pivotX, float pivotY, ppDC& dc) override;
  // A press inside any child's region is the group's own click; the children are never asked.
  bool MouseDown(int32_t x, int32_t y) override;
  // Every child turns by `value`; the group's own angle stays.
  void Rotate(float value) override;
  // The children take the group's finishes and apply their units again.
  void InvalidateGeometry() override;
  void AfterMove() override;
  void AfterPlace() override;

  // Hands the children to the group's container and the group to the deletion list. A group without
  // a container keeps its children (they would be left without an owner).
  void Dissolve();

 private:
  // Gives `child` the group's finish of each colour group the child uses, group by group: the
  // group's main colour given to every group would paint a finish chosen for one group (the handles)
  // over with another's. A group without colour groups gives its main colour.
  void GiveFinishes(zelvproElement& child);
  // Moves one child into the container at the plan position and angle it shows in the group.
  void FreeChild(zelvproElement& child, const plat::RECT& groupFrame, ppView& container);
};
