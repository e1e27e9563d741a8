// The id each element read from a document had in that document's file. The load numbers the
// elements afresh, so their save ids no longer name them as the file did; what the file keeps about
// an element elsewhere (the price list's typed edits) finds it by this id. Kept beside the elements,
// not in them: only the price list asks, once, at the first rebuild after an open.
// User-interface thread only.
#pragma once

#include <cstdint>

class zelvproElement;

// The id `element` had in the file it was read from; 0 for an element made in this session.
int32_t ElementFileId(const zelvproElement* element);
// Notes `id` for `element` (0 forgets it); the element's end forgets it.
void NoteElementFileId(const zelvproElement* element, int32_t id);
