// Keeps a door or window within the straight wall face it stands in after its width changed: an opening
// widened at the face's end moves back along the face so that it ends where the face does (a drop seats
// it so in the first place). Plan millimetres. User-interface thread only.
#pragma once

class qxNewRoomCanvas;
class zelvproElement;

// Moves `opening` (a child of one of `room`'s wall segments) along its face as far as needed to keep
// its width on the face, and refreshes its plan and 3D pictures; false when it needed no move or
// stands on no straight face of the room.
bool KeepOpeningInWall(qxNewRoomCanvas& room, zelvproElement& opening);
