#include "elements/base/ElementFileIds.h"

#include <unordered_map>

#include "platform/ResetList.h"

namespace {

// By element; an element without a file id has no entry. User-interface thread only.
std::unordered_map<const zelvproElement*, int32_t> gFileIds;

[[maybe_unused]] const bool kReset = plat::ResetList::Add("element file ids", [] { gFileIds.clear(); });

}  // namespace

int32_t ElementFileId(const zelvproElement* element) {
  if (gFileIds.empty()) return 0;
  const auto found = gFileIds.find(element);
  return found != gFileIds.end() ? found->second : 0;
}

void NoteElementFileId(const zelvproElement* element, int32_t id) {
  if (id != 0)
    gFileIds[element] = id;
  else if (!gFileIds.empty())
    gFileIds.erase(element);
}
