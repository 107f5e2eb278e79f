/*
 * Builds a small picture as a child of its object and shows it while the shape-marks switch is on.
 * Awake creates it once; afterwards Apply only toggles its active state, on each enable and each
 * change of the switch.
 */
#include "game/ui/ShapeSymbol.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/core/AccessibilitySettings.h"

namespace {
const bool kRegistered = engine::RegisterComponent<ShapeSymbol>("ShapeSymbol");
constexpr const char* kBadgeName = "Symbol";
}  // namespace

void ShapeSymbol::Fields(engine::FieldVisitor& v) { v.Field("symbol", symbol); }

void ShapeSymbol::Awake() {
  engine::RectTransform* rect = gameObject()->rectTransform();
  if (symbol.empty() || !rect) {
    engine::Log::Error("ShapeSymbol on " + gameObject()->Path() +
                       (symbol.empty() ? ": no symbol given" : ": not a picture object") +
                       "; no badge shown");
    return;
  }
  engine::GameObject* badge = engine::GameObject::CreateUI(kBadgeName, rect);
  engine::RectTransform* at = badge->rectTransform();
  // An object of 200 by 120 gets a badge of 120 * 0.4 = 48; a smaller side of 80 gives 32, raised
  // to 40, and one of 300 gives 120, cut to 64.
  const float side = std::clamp(std::min(rect->sizeDelta.x, rect->sizeDelta.y) * kShare, kSmallest, kLargest);
  // Its centre a third of its side inside the object's top-right corner.
  at->anchorMin = at->anchorMax = {1, 1};
  at->sizeDelta = {side, side};
  at->anchoredPosition = {-side / 3, -side / 3};
  auto* image = badge->AddComponent<engine::Image>();
  image->sprite = symbol;
  image->preserveAspect = true;
  // Keeps the badge from catching touches meant for the object under it.
  image->raycastTarget = false;
  badge_ = engine::Handle<engine::GameObject>(badge);
  AccessibilitySettings::Changed().Subscribe(this, [this](AccessibilitySettings::Switch s) {
    if (s == AccessibilitySettings::Switch::ShapeMarks) Apply();
  });
  Apply();
}

void ShapeSymbol::OnEnable() { Apply(); }

// Does nothing while there is no badge, as when Awake refused the object.
void ShapeSymbol::Apply() {
  if (engine::GameObject* badge = badge_.Get())
    badge->SetActive(AccessibilitySettings::IsOn(AccessibilitySettings::Switch::ShapeMarks));
}
