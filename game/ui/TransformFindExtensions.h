#pragma once
// Case-insensitive, depth-first searches over a transform's descendants
// (each child, then its own descendants, before the next sibling).
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct TransformFindExtensions {
  // First descendant named `name`, ignoring case, or nullptr.
  static engine::Transform* FindDeepChild(const engine::Transform* parent, const std::string& name);
  static engine::Transform* FindDeepChildLower(const engine::Transform* parent, const std::string& name);
  // Every descendant whose name starts with `start`, ignoring case; a match's
  // own descendants are not searched.
  static std::vector<engine::GameObject*> FindDeepChildsWithStartName(const engine::Transform* parent,
                                                                      const std::string& start);
};
