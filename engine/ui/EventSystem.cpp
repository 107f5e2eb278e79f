#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keypad.h"

namespace engine {
namespace {

// A finger that went down on a button or an input field and has not yet
// come up.
struct Press {
  int finger = 0;
  Handle<Button> button;
  Handle<InputField> field;
};

// A button that hides itself on its click (the hint button, the next
// button) must not hand the player's next quick tap on the same spot to the
// world behind it: for a moment its spot still counts as UI.
constexpr double kClickShieldSeconds = 0.5;

struct ClickShield {
  Rect world;  // the clicked button's rectangle
  double until = -1;
};

struct UiState {
  std::vector<Press> presses;
  Handle<InputField> focused;
  ClickShield shield;
};

UiState& State() {
  static UiState state;
  return state;
}

void RaiseShield(const Button& b) {
  const RectTransform* rt = b.gameObject() ? b.gameObject()->rectTransform() : nullptr;
  if (!rt) return;
  Vector2 c[4];
  rt->GetWorldCorners(c);
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vector2& p : c) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  State().shield = {{minX, minY, maxX - minX, maxY - minY}, Time::timeAsDouble + kClickShieldSeconds};
}

bool UnderShield(Vector2 world) {
  const ClickShield& s = State().shield;
  if (Time::timeAsDouble >= s.until) return false;
  return world.x >= s.world.x && world.x <= s.world.x + s.world.width && world.y >= s.world.y &&
         world.y <= s.world.y + s.world.height;
}

// The canvas gets this frame's touches as soon as Input knows them.
const bool kHooked = (Input::Updated().Subscribe([] { EventSystem::Process(); }), true);

struct Target {
  Button* button = nullptr;
  InputField* field = nullptr;
};

// What a tap at this spot would reach: the nearest button or input field at
// or above the topmost graphic there.
Target TargetAt(Vector2 screen) {
  Target t;
  Graphic* hit = EventSystem::RaycastScreen(screen);
  if (!hit) return t;
  for (const GameObject* g = hit->gameObject(); g; g = g->parentObject()) {
    if ((t.button = g->GetComponent<Button>())) return t;
    if ((t.field = g->GetComponent<InputField>())) return t;
  }
  return t;
}

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (; object; object = object->parentObject())
    if (object == ancestor) return true;
  return false;
}

// A tap that lands anywhere but the focused field and its keypad ends the
// editing.
void DropFocusUnlessOn(Vector2 screen) {
  InputField* focused = State().focused.Get();
  if (!focused) return;
  const Graphic* hit = EventSystem::RaycastScreen(screen);
  const GameObject* on = hit ? hit->gameObject() : nullptr;
  if (IsUnder(on, focused->gameObject())) return;
  if (const Keypad* k = focused->keypad(); k && IsUnder(on, k->gameObject())) return;
  focused->Unfocus();
}

bool StillOver(const Press& p, Vector2 screen) {
  const Target t = TargetAt(screen);
  if (Button* b = p.button.Get()) return t.button == b;
  if (InputField* f = p.field.Get()) return t.field == f;
  return false;
}

void Begin(const Touch& touch) {
  DropFocusUnlessOn(touch.position);
  const Target t = TargetAt(touch.position);
  if (t.button && t.button->IsInteractable()) {
    t.button->BeginPress(touch.fingerId);
    State().presses.push_back({touch.fingerId, t.button, {}});
  } else if (t.field && t.field->IsInteractable()) {
    State().presses.push_back({touch.fingerId, {}, t.field});
  }
}

void Release(Press& p, bool over) {
  if (Button* b = p.button.Get()) {
    if (b->pressedFinger() != p.finger) return;
    if (over && b->IsPressed()) RaiseShield(*b);
    b->EndPress(over);
  } else if (InputField* f = p.field.Get()) {
    if (over) f->Focus();
  }
}

void Cancel(Press& p) {
  if (Button* b = p.button.Get(); b && b->pressedFinger() == p.finger) b->CancelPress();
}

}  // namespace

Vector2 EventSystem::ScreenToWorld(Vector2 screen) {
  if (const Camera* cam = Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
  const Vector2 canvas = Screen::ScreenToCanvas(screen);
  return (canvas - Vector2{Screen::kCanvasWidth / 2, Screen::kCanvasHeight / 2}) / Screen::kUnitsPerWorldUnit;
}

Graphic* EventSystem::RaycastWorld(Vector2 world) {
  // One walk in draw order, carrying each canvas's sorting order and whether
  // it takes the pointer down the tree: the topmost hit is the one with the
  // highest sorting order, and among equals the last one drawn.
  struct Best {
    Graphic* graphic = nullptr;
    int order = 0;
  } best;
  struct Walk {
    bool underCanvas = false;
    int order = 0;
    bool takesPointer = true;
  };
  std::vector<Graphic*> graphics;
  auto visit = [&](auto& self, const GameObject& g, Walk walk) -> void {
    if (!g.activeSelf() || g.IsDestroyed()) return;
    graphics.clear();
    for (const auto& c : g.components()) {
      if (c.get() == g.transform()) continue;
      if (auto* graphic = dynamic_cast<Graphic*>(c.get())) {
        graphics.push_back(graphic);
      } else if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
        if (!walk.underCanvas || canvas->overrideSorting) walk.order = canvas->sortingOrder;
        walk.underCanvas = true;
        walk.takesPointer = walk.takesPointer && canvas->enabled() && canvas->raycaster;
      } else if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
        if (group->enabled() && !group->blocksRaycasts) walk.takesPointer = false;
      }
    }
    if (walk.underCanvas && walk.takesPointer && (!best.graphic || walk.order >= best.order)) {
      for (Graphic* graphic : graphics) {
        if (graphic->enabled() && graphic->raycastTarget && graphic->ContainsWorldPoint(world)) {
          best.graphic = graphic;
          best.order = walk.order;
        }
      }
    }
    for (const auto& child : g.children()) self(self, *child, walk);
  };
  for (const auto& root : Scene::Active().roots()) visit(visit, *root, Walk{});
  return best.graphic;
}

Graphic* EventSystem::RaycastScreen(Vector2 screen) { return RaycastWorld(ScreenToWorld(screen)); }

bool EventSystem::IsPointerOverUI(int fingerId) {
  Touch t;
  if (!Input::FindTouch(fingerId, t)) return false;
  const Vector2 world = ScreenToWorld(t.position);
  return RaycastWorld(world) != nullptr || UnderShield(world);
}

void EventSystem::Process() {
  UiState& s = State();
  std::erase_if(s.presses, [](const Press& p) { return !p.button && !p.field; });
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Began) {
      Begin(touch);
      continue;
    }
    for (size_t k = 0; k < s.presses.size(); ++k) {
      if (s.presses[k].finger != touch.fingerId) continue;
      Press p = s.presses[k];
      bool finished = true;
      switch (touch.phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          // Sliding off a button cancels its press for good.
          if (StillOver(p, touch.position))
            finished = false;
          else
            Cancel(p);
          break;
        case TouchPhase::Ended:
          Release(p, StillOver(p, touch.position));
          break;
        case TouchPhase::Canceled:
        case TouchPhase::Began:
          Cancel(p);
          break;
      }
      if (finished) {
        // Release may have opened or closed things; find the entry again.
        std::erase_if(s.presses, [&p](const Press& q) {
          return q.finger == p.finger && q.button == p.button && q.field == p.field;
        });
      }
      break;
    }
  }
}

namespace {

// The object a script names: the whole path, or else the first active
// object whose path ends with it.
GameObject* FindScriptTarget(const std::string& path) {
  GameObject* object = path.empty() ? nullptr : Scene::Active().Find(path);
  if (!object && !path.empty()) {
    // Screens sit in layer containers the script writer need not spell out:
    // take the first active object whose path ends with this one.
    const std::string tail = "/" + path;
    std::vector<GameObject*> stack;
    for (auto it = Scene::Active().roots().rbegin(); it != Scene::Active().roots().rend(); ++it)
      stack.push_back(it->get());
    while (!stack.empty() && !object) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeInHierarchy()) continue;
      const std::string p = g->Path();
      if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) object = g;
      for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
    }
  }
  return object;
}

}  // namespace

bool EventSystem::IsOnScreen(const std::string& path) {
  const GameObject* object = FindScriptTarget(path);
  return object && object->activeInHierarchy();
}

bool EventSystem::PressPath(const std::string& path) {
  GameObject* object = FindScriptTarget(path);
  if (!object) {
    Log::Error("press: no object at \"" + path + "\"");
    return false;
  }
  Button* button = object->GetComponent<Button>();
  if (!button) {
    Log::Error("press: " + object->Path() + " has no Button");
    return false;
  }
  if (!object->activeInHierarchy()) {
    Log::Error("press: " + object->Path() + " is not on screen (inactive)");
    return false;
  }
  button->Press();
  return true;
}

InputField* EventSystem::focused() { return State().focused.Get(); }

void EventSystem::SetFocused(InputField* field) {
  UiState& s = State();
  InputField* old = s.focused.Get();
  if (old == field) return;
  s.focused.Reset(field);
  if (old) old->OnFocusChanged(false);
  if (field) field->OnFocusChanged(true);
}

void EventSystem::Reset() {
  State().presses.clear();
  State().focused.Reset();
  State().shield = {};
}

}  // namespace engine
