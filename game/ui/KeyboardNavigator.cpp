/*
 * Moves a focus between the buttons of the screen in front, marks it with a ring and presses it
 * from the keyboard. Update turns keys into MoveFocus or PressFocused; MoveFocus collects the
 * reachable buttons afresh through Candidates on each move, picks one and hands it to Focus, which
 * scrolls it into view and shows the ring. Only the focused button and the ring object are kept
 * between frames, both as handles, since a screen may vanish in the meantime.
 */
#include "game/ui/KeyboardNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/CanvasManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<KeyboardNavigator>("KeyboardNavigator");

// The midpoint of two opposite corners is the visual centre wherever the pivot lies.
engine::Vector2 CentreOf(const engine::Button& b) {
  const engine::RectTransform* rt = b.gameObject()->rectTransform();
  if (!rt) return {};
  engine::Vector2 c[4];
  rt->GetWorldCorners(c);
  return (c[0] + c[2]) * 0.5f;
}

engine::Vector2 WorldSize(const engine::RectTransform& rt) {
  engine::Vector2 c[4];
  rt.GetWorldCorners(c);
  return {std::fabs(c[2].x - c[0].x), std::fabs(c[1].y - c[0].y)};
}

// The screen the keys act on: the topmost popup, else the last shown menu screen.
engine::GameObject* ActiveScreen() {
  CanvasManager* screens = CanvasManager::Ins;
  if (!screens) return nullptr;
  if (BaseUIMenu* popup = screens->TopPopup()) return popup->gameObject();
  engine::Transform* menus = screens->LayerParent(::UILayer::Menu);
  if (!menus) return nullptr;
  const auto& children = menus->gameObject()->children();
  // Later siblings draw on top, and opening a screen at the top index makes it the last child, so
  // the search runs backwards.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->activeInHierarchy()) return it->get();
  return nullptr;
}

// A button scrolled out of its list is hidden by the list but still reachable.
bool InScrolledList(const engine::GameObject& object) {
  // This expects the button to be a direct child of the list's content and the content a direct
  // child of the ScrollRect's object; a button nested deeper does not count as scrolled out.
  const engine::GameObject* content = object.parentObject();
  const engine::GameObject* view = content ? content->parentObject() : nullptr;
  if (!view || !content->activeInHierarchy()) return false;
  const auto* list = view->GetComponent<engine::ScrollRect>();
  return list && list->content.Get() == content->rectTransform();
}

bool IsKey(const char* const* names) {
  for (; *names; ++names)
    if (engine::Input::GetKeyDown(*names)) return true;
  return false;
}

}  // namespace

void KeyboardNavigator::Fields(engine::FieldVisitor& v) {
  v.Field("ringSprite", ringSprite);
  v.Field("ringPadding", ringPadding);  // canvas units
}

std::vector<engine::Button*> KeyboardNavigator::Candidates() const {
  std::vector<engine::Button*> out;
  engine::GameObject* screen = ActiveScreen();
  if (!screen) return out;
  const engine::RectTransform* screenRect = screen->rectTransform();
  const engine::Vector2 screenSize = screenRect ? WorldSize(*screenRect) : engine::Vector2{};
  // Inactive buttons are asked for too, because the ones a list has scrolled out of view would
  // otherwise be missing.
  for (engine::Button* b : screen->GetComponentsInChildren<engine::Button>(true)) {
    engine::GameObject* go = b->gameObject();
    const bool reachable =
        go->activeInHierarchy() ? b->IsInteractable() : (b->interactable && InScrolledList(*go));
    if (!reachable || !go->rectTransform()) continue;
    // A full-screen shade closes its popup on a tap; the popup's own buttons do that for keys.
    const engine::Vector2 size = WorldSize(*go->rectTransform());
    // Both sides must reach 90 percent: on a screen 10 wide and 20 high, a button of 10 by 3 stays
    // a candidate and one of 10 by 19 is dropped.
    if (size.x >= screenSize.x * 0.9f && size.y >= screenSize.y * 0.9f) continue;
    out.push_back(b);
  }
  // Reading order: rows from the top (a quarter of a button's height counts
  // as the same row), then left to right.
  std::stable_sort(out.begin(), out.end(), [](const engine::Button* a, const engine::Button* b) {
    const engine::Vector2 ca = CentreOf(*a), cb = CentreOf(*b);
    if (std::fabs(ca.y - cb.y) > 0.1f) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

void KeyboardNavigator::MoveFocus(Move move) {
  const std::vector<engine::Button*> buttons = Candidates();
  if (buttons.empty()) return;
  engine::Button* current = focused.Get();
  const auto at = std::find(buttons.begin(), buttons.end(), current);
  // With no focus yet, or with one that is no longer reachable, any movement key starts at the
  // first button in reading order, whatever its direction.
  if (!current || at == buttons.end()) {
    Focus(buttons.front());
    return;
  }
  if (move == Move::Next) {
    // Tab wraps from the last button to the first.
    Focus(std::next(at) == buttons.end() ? buttons.front() : *std::next(at));
    return;
  }
  const engine::Vector2 from = CentreOf(*current);
  engine::Button* best = nullptr;
  float bestScore = 1e30f;
  for (engine::Button* b : buttons) {
    if (b == current) continue;
    const engine::Vector2 d = CentreOf(*b) - from;
    float along = 0, across = 0;
    switch (move) {
      case Move::Up:
        along = d.y, across = d.x;
        break;
      case Move::Down:
        along = -d.y, across = d.x;
        break;
      case Move::Left:
        along = -d.x, across = d.y;
        break;
      case Move::Right:
        along = d.x, across = d.y;
        break;
      case Move::Next:
        break;
    }
    // Buttons behind the current one or level with it are no candidates for this direction; the
    // small margin absorbs rounding in the corner positions.
    if (along <= 1e-4f) continue;
    // Straight ahead beats off to the side.
    const float score = along + 2 * std::fabs(across);
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  // With nothing in that direction the focus stays where it is; arrow keys do not wrap.
  if (best) Focus(best);
}

void KeyboardNavigator::Focus(engine::Button* button) {
  focused = engine::Handle<engine::Button>(button);
  if (!button) return;
  if (auto* list = button->gameObject()->GetComponentInParent<engine::ScrollRect>())
    if (const engine::RectTransform* rt = button->gameObject()->rectTransform()) list->ScrollIntoView(*rt);
  ShowRing(true);
}

// The ring is not consulted, so a focus whose ring was hidden by a touch still answers the press
// keys. Returns false when there is no focus or its button is inactive.
bool KeyboardNavigator::PressFocused() {
  engine::Button* b = focused.Get();
  if (!b || !b->gameObject()->activeInHierarchy()) return false;
  return b->Press();
}

bool KeyboardNavigator::RingShown() const {
  const engine::GameObject* r = ring.Get();
  return r && r->activeInHierarchy();
}

void KeyboardNavigator::ShowRing(bool shown) {
  engine::Button* b = focused.Get();
  engine::GameObject* r = ring.Get();
  if (!shown || !b) {
    if (r) r->SetActive(false);
    return;
  }
  if (!r) {
    // One ring serves all buttons and is reparented as the focus moves. As a child of the button
    // it follows its movement and disappears with it; if it was destroyed along with a button, the
    // handle is empty and a new one is made here.
    r = engine::GameObject::CreateUI("FocusRing", b->transform());
    auto* image = r->AddComponent<engine::Image>();
    image->sprite = ringSprite;
    // The ring covers the button, so it must not catch the touches meant for it.
    image->raycastTarget = false;
    ring = engine::Handle<engine::GameObject>(r);
  } else if (r->transform()->parent() != b->transform()) {
    r->transform()->SetParent(b->transform(), false);
  }
  engine::RectTransform* rt = r->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, 0};
  // With stretched anchors sizeDelta is added to the button's own size: a padding of 6 makes the
  // ring 12 wider and higher, 6 on each side.
  rt->sizeDelta = {2 * ringPadding, 2 * ringPadding};
  rt->SetLocalScale({1, 1, 1});
  r->SetActive(true);
}

void KeyboardNavigator::Update() {
  static const char* const kNext[] = {"Tab", nullptr};
  static const char* const kPress[] = {"Return", "Keypad Enter", "Space", nullptr};
  if (IsKey(kNext)) MoveFocus(Move::Next);
  if (engine::Input::GetKeyDown("Up")) MoveFocus(Move::Up);
  if (engine::Input::GetKeyDown("Down")) MoveFocus(Move::Down);
  if (engine::Input::GetKeyDown("Left")) MoveFocus(Move::Left);
  if (engine::Input::GetKeyDown("Right")) MoveFocus(Move::Right);
  // Handled after the movement keys, so a press in the same frame as a move acts on the newly
  // focused button.
  if (IsKey(kPress)) PressFocused();
  // A focus left on a screen that went away, or a finger on the glass, hides the ring.
  engine::Button* b = focused.Get();
  const bool stale = b && !b->gameObject()->activeInHierarchy();
  bool touched = false;
  // Only a touch that begins in this frame counts; a finger already resting on the glass does not
  // hide a ring that a later key brings up.
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) touched = true;
  if ((stale || touched) && RingShown()) ShowRing(false);
}
