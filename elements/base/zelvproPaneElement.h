// A plan element as the 3D panes see it: selection, flags, bounds, placement and its part of the
// scene, each answered by the element it wraps. It holds only the element's address, so one made for
// an address answers for whatever element lives there; the 3D canvas keeps them. User-interface
// thread only.
#pragma once

#include <functional>
#include <utility>

#include "scene3d/panes/i3DPaneElement.h"

class zelvproElement;

class zelvproPaneElement : public i3DPaneElement {
 public:
  // The face of another element, from whoever keeps the faces (the 3D canvas); not owned.
  using FaceOf = std::function<i3DPaneElement*(zelvproElement*)>;

  // Without `faceOf` the element answers for no group.
  explicit zelvproPaneElement(zelvproElement* element, FaceOf faceOf = {})
      : element_(element), faceOf_(std::move(faceOf)) {}

  zelvproElement* Element() const { return element_; }

  // The outermost group (a set of units placed and moved as one) among `element`'s containers below
  // the canvas, else the element itself. An element inside a group is never moved, turned or deleted
  // alone.
  static zelvproElement* OutermostGroupOf(zelvproElement* element);

  bool IsSelected() override;
  void Select() override;
  void Deselect() override;
  // The canvas's deselect-all command (204), sent through the element up to its canvas.
  void DeselectOthers() override;
  // The face of the element's container while the element lies inside a group, so a click on a
  // set's cabinet (or on a handle of one) climbs to the set; else null.
  i3DPaneElement* GroupSupervisor() override;
  uint32_t Flags() override;
  int32_t KindCode() override;
  // Scene millimetres, grown by `factor` about the centre.
  ppBounds3 GetBounds(uint32_t flags, float factor) override;
  float AbsoluteAngle() override;
  ppMatrix4 AbsolutePlacement() override;
  ppVector3 Position() override;
  ppVector3 ReferencePoint() override;
  // Radians.
  float Angle() override;
  // The element draws itself (loading its pick name, the save id, first).
  iScene* ScenePart() override;
  ppView* AsView() override;
  // The pending byte (the element's pendingUpdate), set while the 3D view was not drawn, and its two
  // hooks: the geometry rebuilt when the element is marked changed, the part colours renewed.
  void SetPending() override;
  void RunPending() override { RunPendingOf(*element_); }
  // The same for any plan element, without a wrapper; nothing when its pending byte is clear. The
  // byte is left for the plan's redraw pass (zelvproElement::ProcessPendingRedraws) to clear.
  static void RunPendingOf(zelvproElement& element);

 private:
  zelvproElement* element_;
  FaceOf faceOf_;
};
