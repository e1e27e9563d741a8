#include "canvas/tasks/OpeningInWall.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/tasks/PlanFrames.h"
#include "elements/base/ElementChildren.h"
#include "elements/base/iElementHost.h"
#include "elements/base/zelvproElement.h"
#include "room/qxNewRoomCanvas.h"
#include "room/qxRoomSegment.h"
#include "room/qxWallElement.h"

namespace {

float Dot(const ppVector3& a, const ppVector3& b) { return a.x * b.x + a.z * b.z; }

// The straight room face of the segment holding `opening` that lies nearest to the plan point `at`;
// null when the segment has none.
const WallEdge* FaceOf(const ppView& room, const zelvproElement& opening, const ppVector3& at) {
  const WallEdge* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  const auto visit = [&](auto& self, const ppView& view) -> void {
    ForEachChildElement(view, [&](zelvproElement* child) {
      if (auto* wall = dynamic_cast<qxWallElement*>(child)) {
        const WallEdge& e = wall->Edge();
        const float dx = e.end.x - e.start.x, dz = e.end.z - e.start.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (static_cast<const ppView*>(e.segment) == opening.GetSupervisor() && !e.arched && length > 0.0f) {
          // The distance of `at` from the face's line.
          const float off = std::fabs((at.x - e.start.x) * dz - (at.z - e.start.z) * dx) / length;
          if (off < nearest) nearest = off, best = &e;
        }
      }
      self(self, *child);
    });
  };
  visit(visit, room);
  return best;
}

}  // namespace

bool KeepOpeningInWall(qxNewRoomCanvas& room, zelvproElement& opening) {
  const ppVector3 origin = PlanPoint(&opening, ppVector3());
  const WallEdge* face = FaceOf(room, opening, origin);
  if (face == nullptr) return false;
  const ppVector3 run(face->end.x - face->start.x, 0.0f, face->end.z - face->start.z);
  const float length = std::sqrt(Dot(run, run));
  const ppVector3 along(run.x / length, 0.0f, run.z / length);
  // Where the opening's two ends stand along the face, from its start.
  const ppVector3 far = PlanPoint(&opening, ppVector3(opening.dimensions.x, 0.0f, 0.0f));
  const float a = Dot(origin - face->start, along), b = Dot(far - face->start, along);
  float shift = 0.0f;
  if (std::max(a, b) > length) shift = length - std::max(a, b);
  // An opening wider than its face keeps its start on the face.
  if (std::min(a, b) + shift < 0.0f) shift = -std::min(a, b);
  if (std::fabs(shift) < 0.01f) return false;
  opening.Invalidate();
  const ppVector3 was = opening.GetPosition();
  const ppVector3 to = ContainerPoint(opening.GetSupervisor(), origin + along * shift);
  opening.SetPosition(ppVector3(to.x, was.y, to.z));
  opening.RebuildGeometry();
  opening.MarkTreePendingUpdate();
  opening.Invalidate();
  zelvproElement::InvalidateElement(iElementHost::Current().ScenePane(), true);
  return true;
}
