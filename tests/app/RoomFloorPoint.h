// A point of the room's floor for tests that place units where a user drops them.
#pragma once

#include "canvas/editor/zelvproEditorScroller.h"
#include "elements/base/PlanPixels.h"
#include "foundation/ppVector3.h"
#include "platform/WindowTypes.h"
#include "room/qxNewRoomCanvas.h"

namespace apptest {

// A point of the room's floor, `fx` and `fz` of the way across, in document window pixels of the
// current plan view; the origin when no room is shown.
inline plat::POINT RoomFloorPoint(float fx, float fz) {
  auto* room = dynamic_cast<qxNewRoomCanvas*>(zelvproEditorScroller::Current()->View(1));
  if (room == nullptr) return {};
  ppVector2 corners[4];
  room->ComputeBounds(corners);
  plat::POINT at{};
  PlanPointToScreen(ppVector3(corners[0].x + (corners[2].x - corners[0].x) * fx, 0,
                              corners[0].y + (corners[2].y - corners[0].y) * fz),
                    at);
  return at;
}

}  // namespace apptest
