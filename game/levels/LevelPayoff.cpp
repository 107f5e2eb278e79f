/*
 * Turns the object names stored on a level into scene objects, and those into world rectangles.
 * Objects resolves the names; DrawnBounds walks an object's active subtree with Collect, which
 * merges each drawn quad into one box through Grow. AreaOf adds a fallback for objects that draw
 * nothing, while Bounds leaves those out.
 */
#include "game/levels/LevelPayoff.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Quad.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIParticle.h"
#include "game/core/BaseLevelController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelPayoff>("LevelPayoff");

// Depth first: a match deep inside the first child wins over a direct child that comes later.
// Inactive objects are found too, and `under` itself is not tested.
engine::GameObject* FindByName(const engine::GameObject& under, const std::string& name) {
  for (const auto& child : under.children()) {
    if (child->name == name) return child.get();
    if (engine::GameObject* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

void Grow(engine::Rect& r, bool& any, const engine::Quad& q) {
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const engine::Vector2& c : q.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  // A flat quad shows nothing, yet merging it would stretch the box out to its position.
  if (maxX - minX <= 1e-5f || maxY - minY <= 1e-5f) return;
  if (!any) {
    r = {minX, minY, maxX - minX, maxY - minY};
    any = true;
    return;
  }
  // A box from (0,0) to (2,1) merged with one from (1,0) to (3,2) gives (0,0) to (3,2).
  const float x0 = std::min(r.x, minX), y0 = std::min(r.y, minY);
  const float x1 = std::max(r.x + r.width, maxX), y1 = std::max(r.y + r.height, maxY);
  r = {x0, y0, x1 - x0, y1 - y0};
}

void Collect(const engine::GameObject& object, engine::Rect& r, bool& any) {
  // An inactive object ends the walk for its whole subtree, while an active one that draws nothing
  // still has its children visited below.
  if (!object.activeInHierarchy()) return;
  engine::Quad q;
  if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>(); sprite && sprite->enabled()) {
    Grow(r, any, engine::Quad::FromTransform(*object.transform(), sprite->DrawSize(), sprite->pivot));
  } else if (const auto* graphic = object.GetComponent<engine::Graphic>();
             graphic && graphic->enabled() && graphic->color.a > 0 && object.rectTransform() &&
             !object.GetComponent<engine::UIParticle>()) {
    object.rectTransform()->GetWorldCorners(q.corners);
    Grow(r, any, q);
  }
  for (const auto& child : object.children()) Collect(*child, r, any);
}

}  // namespace

void LevelPayoff::Fields(engine::FieldVisitor& v) {
  v.Field("objects", objects);  // paths from the picture, or object names
}

namespace Payoff {

std::vector<std::string> Names(const BaseLevelController& level) {
  const auto* payoff = level.gameObject()->GetComponent<LevelPayoff>();
  return payoff ? payoff->objects : std::vector<std::string>{};
}

std::vector<engine::GameObject*> Objects(const BaseLevelController& level,
                                         std::vector<std::string>* missing) {
  std::vector<engine::GameObject*> found;
  const engine::GameObject& root = *level.gameObject();
  for (const std::string& name : Names(level)) {
    engine::GameObject* object = nullptr;
    // Paths inside the picture are tried before paths from the level root, so a picture object
    // wins when both match.
    for (const char* prefix : {"World/Picture/", "Picture/", ""})
      if ((object = root.Find(prefix + name))) break;
    if (!object) object = FindByName(root, name);
    if (object)
      found.push_back(object);
    else if (missing)
      missing->push_back(name);
  }
  return found;
}

bool DrawnBounds(const engine::GameObject& object, engine::Rect& out) {
  bool any = false;
  Collect(object, out, any);
  return any;
}

// The fallback must test for an active object itself, because the rectangle of a RectTransform
// says nothing about whether it is shown.
bool AreaOf(const engine::GameObject& object, engine::Rect& out) {
  if (DrawnBounds(object, out)) return true;
  const engine::RectTransform* rect = object.rectTransform();
  if (!rect || !object.activeInHierarchy()) return false;
  out = rect->WorldBounds();
  return out.width > 1e-5f && out.height > 1e-5f;
}

std::vector<engine::Rect> Bounds(const BaseLevelController& level) {
  std::vector<engine::Rect> out;
  for (const engine::GameObject* object : Objects(level)) {
    engine::Rect r;
    // Objects without drawn bounds are left out, so positions in this list need not match those in
    // Objects.
    if (DrawnBounds(*object, r)) out.push_back(r);
  }
  return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack) {
  // Boxes overlap only if they do on both axes, and touching edges do not count. Spans 0 to 2 and
  // 1.9 to 4 share 0.1: enough with slack 0, not with slack 0.2.
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

}  // namespace Payoff
