/*
 * Places objects in a tree: each transform holds a local pose, and world values are worked out on
 * request by walking up the parent links, so no cached world pose can go stale. World setters turn
 * their input into local values against the current parent. Reparenting and reordering move the
 * owning pointers between child lists or the scene's roots, and raise the change counts that other
 * systems compare. RectTransform derives its local position and size from anchors in the parent's
 * rectangle, which recurses upwards until a parent has none.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/res/FieldVisitor.h"

namespace engine {
namespace {

// Transforms are part of every object; they are named in stored objects by
// "transform" or "rect", never listed among the components.
const bool kTransformRegistered = RegisterComponent<Transform>("Transform");
const bool kRectTransformRegistered = RegisterComponent<RectTransform>("RectTransform");

// A scale of zero cannot be divided out; the child then keeps its own scale.
float DivideScale(float world, float parent) { return std::fabs(parent) < 1e-12f ? world : world / parent; }

// Used in error messages, so it accepts null and a transform without an object.
std::string PathOf(const Transform* t) {
  const GameObject* g = t ? t->gameObject() : nullptr;
  return g ? g->Path() : std::string("(no object)");
}

}  // namespace

// The matrix is 2D, so z is summed separately up the chain; a parent's scale does not affect it.
Vector3 Transform::position() const {
  const Affine2 m = LocalToWorld();
  float z = 0;
  for (const Transform* t = this; t; t = t->parent()) z += t->localPosition().z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  // Undoes the parent's whole matrix for x and y, while z is a plain difference: world z 5 under a
  // parent at z 3 gives local z 2.
  const Vector2 local = p->LocalToWorld().Inverse().Apply(world.xy());
  SetLocalPosition({local.x, local.y, world.z - p->position().z});
}

// Angles add up without wrapping: 270 under 180 gives 450.
float Transform::rotation() const {
  float degrees = 0;
  for (const Transform* t = this; t; t = t->parent()) degrees += t->localRotation_;
  return degrees;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

// Multiplies axis by axis and ignores rotation, so the skew from a rotated child under an unevenly
// scaled parent is not represented.
Vector3 Transform::lossyScale() const {
  Vector3 s{1, 1, 1};
  for (const Transform* t = this; t; t = t->parent()) {
    s.x *= t->localScale_.x;
    s.y *= t->localScale_.y;
    s.z *= t->localScale_.z;
  }
  return s;
}

Affine2 Transform::LocalMatrix() const {
  return Affine2::TRS(localPosition().xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::LocalToWorld() const {
  Affine2 m = LocalMatrix();
  // Each ancestor is multiplied on the left, so a point passes through this transform's own matrix
  // first and the root's last.
  for (const Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Transform* Transform::parent() const {
  const GameObject* g = gameObject();
  return g && g->parent_ ? g->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* g = gameObject();
  if (!g) {
    Log::Error("SetParent: this Transform has no object");
    return;
  }
  // Also covers null for an object that is already a root; its place among its siblings stays as
  // it was.
  if (newParent == parent()) return;
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (newParent && !np) {
    Log::Error("SetParent: the new parent of " + g->Path() + " has no object");
    return;
  }
  // The walk starts at the new parent itself, so this also refuses an object as its own parent. A
  // cycle would make every walk up the parents endless.
  for (const GameObject* a = np; a; a = a->parent_) {
    if (a == g) {
      Log::Error("SetParent: " + g->Path() + " cannot move under its own descendant " + np->Path());
      return;
    }
  }
  if (np && np->scene_ != g->scene_) {
    Log::Error("SetParent: " + g->Path() + " and " + np->Path() + " do not belong to the same scene");
    return;
  }
  if (!np && !g->scene_) {
    Log::Error("SetParent: " + g->Path() + " is a template and has no scene root to move to");
    return;
  }

  // Read before detaching, because these walk the old parent chain.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned = g->DetachFromParent();
  if (!owned) {
    Log::Error("SetParent: " + g->Path() + " is owned outside the scene and cannot move");
    return;
  }
  if (np) {
    owned->parent_ = np;
    np->children_.push_back(std::move(owned));
  } else {
    g->scene_->AdoptRoot(std::move(owned));
  }

  // parent() is the new parent from here on: world scale 6 under a parent of scale 2 becomes local
  // 3. Without this branch the stored local values stay and the object may jump.
  if (worldPositionStays) {
    SetRotation(worldRot);
    const Vector3 ps = parent() ? parent()->lossyScale() : Vector3{1, 1, 1};
    SetLocalScale(
        {DivideScale(worldScale.x, ps.x), DivideScale(worldScale.y, ps.y), DivideScale(worldScale.z, ps.z)});
    SetPosition(worldPos);
  }
  // Noted here as well as in the setters, since none of them runs when worldPositionStays is
  // false.
  detail::NotePoseChange();
  detail::NoteHierarchyChange();
  // Comes last, so that whatever it triggers sees the final parent and pose.
  if (g->scene_) g->scene_->OnActivationChanged(g);
}

int Transform::childCount() const {
  const GameObject* g = gameObject();
  return g ? static_cast<int>(g->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  const GameObject* g = gameObject();
  if (!g || index < 0 || index >= static_cast<int>(g->children_.size())) {
    Log::Error("GetChild: index " + std::to_string(index) + " is out of range for " + PathOf(this) + " (" +
               std::to_string(childCount()) + " children)");
    return nullptr;
  }
  return g->children_[static_cast<size_t>(index)]->transform_;
}

// Zero means either the first place or no sibling list at all.
int Transform::GetSiblingIndex() const {
  const GameObject* g = gameObject();
  if (!g || (!g->parent_ && !g->scene_)) return 0;  // a detached template root
  const auto& siblings = g->parent_ ? g->parent_->children_ : g->scene_->roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == g) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* g = gameObject();
  if (!g) return;
  if (g->parent_) {
    auto& siblings = g->parent_->children_;
    const int from = GetSiblingIndex();
    // The index is the final place, counted after removal: moving A from 0 to 2 in A B C D gives B
    // C A D.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    // Taken out first, so the erase drops an empty pointer and not the object.
    std::unique_ptr<GameObject> moving = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moving));
    detail::NoteHierarchyChange();
  } else if (g->scene_) {
    if (GetSiblingIndex() == std::clamp(index, 0, static_cast<int>(g->scene_->roots().size()) - 1)) return;
    Scene* scene = g->scene_;
    // Raised to 0 so that a negative index is not mistaken for AdoptRoot's default of -1.
    scene->AdoptRoot(scene->ReleaseRoot(g), std::max(index, 0));
  }
}

// Relies on SetSiblingIndex clamping the index to the last place among a parent's children.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& relativePath) const {
  const GameObject* g = gameObject();
  GameObject* found = g ? g->Find(relativePath) : nullptr;
  return found ? found->transform() : nullptr;
}

void Transform::Fields(FieldVisitor& v) {
  v.Field("position", localPosition_);
  v.Field("rotation", localRotation_);
  v.Field("scale", localScale_);
}

// --- RectTransform ---------------------------------------------------------

namespace {

// The point of the parent rectangle the anchored position is measured from:
// the pivot's place within the anchors' span.
Vector2 AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  // With a parent rectangle from -360 to 360 and anchors 0 and 1, pivot 0.5 gives 0 and pivot 0
  // gives -360. When both anchors are equal the pivot has no effect.
  const Vector2 lo{parentRect.x + anchorMin.x * parentRect.width,
                   parentRect.y + anchorMin.y * parentRect.height};
  const Vector2 hi{parentRect.x + anchorMax.x * parentRect.width,
                   parentRect.y + anchorMax.y * parentRect.height};
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

}  // namespace

Rect RectTransform::ParentRect() const {
  // Under a plain Transform, or at the root, there is no rectangle to anchor
  // to: the size is sizeDelta and the local position is anchoredPosition.
  const Transform* parentTransform = parent();
  const RectTransform* p = parentTransform ? parentTransform->AsRect() : nullptr;
  return p ? p->rect() : Rect{};
}

Vector3 RectTransform::localPosition() const {
  const Vector2 ref = AnchorReference(ParentRect(), anchorMin, anchorMax, pivot);
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localZ_};
}

// Inverse of localPosition(): the anchors stay and only the offset from their reference point
// changes.
void RectTransform::SetLocalPosition(Vector3 p) {
  const Vector2 ref = AnchorReference(ParentRect(), anchorMin, anchorMax, pivot);
  anchoredPosition = {p.x - ref.x, p.y - ref.y};
  localZ_ = p.z;
  detail::NotePoseChange();
}

// The origin is the pivot. A parent width of 720, anchors 0.25 and 0.75 and sizeDelta 40 give a
// width of 400, and pivot 0.5 puts x at -200.
Rect RectTransform::rect() const {
  const Rect pr = ParentRect();
  const float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

// Solves rect() for sizeDelta, so a width of 400 in that same layout stores 40. The pivot point
// stays put and the edges move around it.
void RectTransform::SetSize(Vector2 size) {
  const Rect pr = ParentRect();
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * pr.width,
               size.y - (anchorMax.y - anchorMin.y) * pr.height};
  detail::NotePoseChange();
}

// Before rotation and with positive sizes the order is lower left, upper left, upper right, lower
// right.
void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  const Rect r = rect();
  const Affine2 m = LocalToWorld();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

// The upright box around the corners, larger than the rectangle when rotated: a square of side 100
// at 45 degrees gives about 141.
Rect RectTransform::WorldBounds() const {
  Vector2 c[4];
  GetWorldCorners(c);
  float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
  for (const Vector2& p : c) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::Fields(FieldVisitor& v) {
  // The local position follows from the layout, so it is not stored.
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
  v.Field("rotation", localRotation_);
  v.Field("scale", localScale_);
}

}  // namespace engine
