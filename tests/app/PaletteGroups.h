// The element palette's catalogue groups as the application tests reach them: by the group's name in
// any of the palette's trees.
#pragma once

#include <string>

#include "canvas/palette/zelvproElementPalette.h"
#include "catalogue/browser/qxCatalog.h"
#include "catalogue/browser/qxNode.h"
#include "catalogue/browser/qxTopNode.h"
#include "platform/HeadlessDriver.h"

namespace apptest {

// The first group named `name` below `node`, depth first; null when there is none.
inline qxNode* FindPaletteGroup(const qxNode& node, const std::string& name) {
  for (qxNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->Name() == name) return child;
    if (qxNode* found = FindPaletteGroup(*child, name)) return found;
  }
  return nullptr;
}

// Selects the group named `name` in the palette, so that its items fill the strip; null (nothing
// selected) when no tree holds it.
inline qxNode* SelectPaletteGroup(zelvproElementPalette& palette, const std::string& name) {
  qxNode* group = nullptr;
  for (int32_t i = 0; i < qxCatalog::kTreeCount && group == nullptr; ++i)
    group = FindPaletteGroup(palette.Browser()->Top(i), name);
  if (group == nullptr) return nullptr;
  palette.Browser()->SelectCatalogNode(group);
  plat::HeadlessDriver::RunUntilIdle();
  return group;
}

}  // namespace apptest
