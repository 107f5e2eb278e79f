/*
 * Switches listed rectangles between their stored places and left-handed ones. Awake records the
 * stored places, and Start applies the switch and then follows its changes. Apply computes from
 * those records, not from current positions, so repeated calls never flip a control back and
 * forth.
 */
#include "game/ui/HandednessLayout.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "game/core/AccessibilitySettings.h"

namespace {
const bool kRegistered = engine::RegisterComponent<HandednessLayout>("HandednessLayout");
}

void HandednessLayout::LeftEdgePlace::Fields(engine::FieldVisitor& v) {
  v.Field("rect", rect);
  v.Field("x", x);  // canvas units from the left edge
}

void HandednessLayout::Fields(engine::FieldVisitor& v) {
  v.Field("mirrored", mirrored);
  v.Field("leftEdge", leftEdge);
}

void HandednessLayout::Awake() {
  for (const auto& h : mirrored)
    if (engine::RectTransform* rt = h.Get())
      homes.push_back({h, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition});
  for (const LeftEdgePlace& place : leftEdge)
    if (engine::RectTransform* rt = place.rect.Get())
      edgeHomes.push_back(
          {place.rect, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, place.x});
}

void HandednessLayout::Start() {
  Apply();
  AccessibilitySettings::Changed().Subscribe(this, [this](AccessibilitySettings::Switch s) {
    if (s == AccessibilitySettings::Switch::LeftHanded) Apply();
  });
}

// Puts a button back where the screen file has it; nullptr when it is gone.
engine::RectTransform* HandednessLayout::PutHome(const Home& home) {
  engine::RectTransform* rt = home.rect.Get();
  if (!rt) return nullptr;
  rt->anchorMin = home.anchorMin;
  rt->anchorMax = home.anchorMax;
  rt->pivot = home.pivot;
  rt->anchoredPosition = home.position;
  return rt;
}

void HandednessLayout::Apply() {
  const bool left = AccessibilitySettings::IsOn(AccessibilitySettings::Switch::LeftHanded);
  for (const Home& home : homes) {
    engine::RectTransform* rt = PutHome(home);
    if (!rt || !left) continue;
    // The old right anchor gives the new left one, which keeps min at or below max: anchors 0.75
    // to 1 become 0 to 0.25, a pivot of 1 becomes 0 and a position of -40 becomes 40.
    rt->anchorMin.x = 1 - home.anchorMax.x;
    rt->anchorMax.x = 1 - home.anchorMin.x;
    rt->pivot.x = 1 - home.pivot.x;
    rt->anchoredPosition.x = -home.position.x;
  }
  for (const Home& home : edgeHomes) {
    engine::RectTransform* rt = PutHome(home);
    if (!rt || !left) continue;
    // Only the horizontal placement changes; the pivot and the vertical values stay as PutHome
    // restored them.
    rt->anchorMin.x = rt->anchorMax.x = 0;
    rt->anchoredPosition.x = home.edgeX;
  }
}
