/*
 * Searches a transform tree by name, comparing lower-cased copies. The public methods lower the
 * wanted name once and pass it to recursive helpers, which lower each child's name as they meet
 * it. The parent itself is not tested, and a null parent gives nullptr or an empty list.
 */
#include "game/ui/TransformFindExtensions.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

engine::Transform* FindLowered(const engine::Transform* parent, const std::string& lowered) {
  if (!parent) return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (!child) continue;
    if (Lower(child->gameObject()->name) == lowered) return child;
    // The whole subtree is searched before the next sibling, so a deep match under the first child
    // wins over the second child itself.
    if (engine::Transform* found = FindLowered(child, lowered)) return found;
  }
  return nullptr;
}

void CollectStarting(const engine::Transform* parent, const std::string& lowered,
                     std::vector<engine::GameObject*>& out) {
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (!child) continue;
    // A match ends the descent: with start "item", a child "Item1" is taken but an "ItemIcon"
    // inside it is not.
    if (Lower(child->gameObject()->name).starts_with(lowered))
      out.push_back(child->gameObject());
    else
      CollectStarting(child, lowered, out);
  }
}

}  // namespace

engine::Transform* TransformFindExtensions::FindDeepChild(const engine::Transform* parent,
                                                          const std::string& name) {
  return FindLowered(parent, Lower(name));
}

engine::Transform* TransformFindExtensions::FindDeepChildLower(const engine::Transform* parent,
                                                               const std::string& name) {
  return FindLowered(parent, Lower(name));
}

std::vector<engine::GameObject*> TransformFindExtensions::FindDeepChildsWithStartName(
    const engine::Transform* parent, const std::string& start) {
  std::vector<engine::GameObject*> out;
  if (parent) CollectStarting(parent, Lower(start), out);
  return out;
}
