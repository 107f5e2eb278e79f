/*
 * Builds an on-screen keypad for one input field and passes its key presses on to that field. Open
 * creates the panel, a display line and twelve buttons, each of which calls PressKey with its own
 * key name. The field owns the edited text, and Update copies it to the display every frame, so
 * typing on a real keyboard shows there too. The field holds the handle to the keypad and destroys
 * it when it loses the focus.
 */
#include "engine/ui/Keypad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<Keypad>("Keypad");

// Above every screen and popup of the game.
constexpr int kKeypadSortingOrder = 30000;

RectTransform* Place(GameObject* g, Vector2 position, Vector2 size) {
  RectTransform* rt = g->rectTransform();
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// Anchors at opposite corners with a zero sizeDelta stretch the label over its whole parent,
// whatever the parent's size.
Text* AddLabel(GameObject* parent, const std::string& label, float size, Color color) {
  GameObject* g = GameObject::CreateUI("Label", parent->transform());
  RectTransform* rt = g->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  Text* t = g->AddComponent<Text>();
  t->text = label;
  t->fontSize = size;
  t->color = color;
  return t;
}

struct KeyDef {
  const char* key;
  const char* label;
  const char* sprite;
};

}  // namespace

Keypad* Keypad::Open(InputField& field, Transform& canvasRoot) {
  GameObject* root = GameObject::CreateUI("Keypad", &canvasRoot);
  RectTransform* rt = root->rectTransform();
  // Anchor and pivot both sit at the bottom centre, so the offset of 16 is the gap between the
  // panel and the canvas's lower edge.
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 0};
  Place(root, {0, 16}, {700, 640});
  auto* canvas = root->AddComponent<Canvas>();
  // A canvas nested in another one uses its own sorting order only with this set; pointer tests
  // follow the same rule.
  canvas->overrideSorting = true;
  canvas->sortingOrder = kKeypadSortingOrder;
  root->AddComponent<Image>()->sprite = "ui/panel";

  Keypad* keypad = root->AddComponent<Keypad>();
  keypad->field_.Reset(&field);

  // What is being typed, in case the keypad covers the field itself.
  GameObject* display = GameObject::CreateUI("Display", root->transform());
  Place(display, {0, 250}, {620, 100});
  display->AddComponent<Image>()->sprite = "ui/input_box";
  keypad->display_.Reset(AddLabel(display, field.text, 58, Color::Hex(0x3b2a5c)));

  static const KeyDef kKeys[] = {
      {"1", "1", "ui/button_purple"}, {"2", "2", "ui/button_purple"},
      {"3", "3", "ui/button_purple"}, {"4", "4", "ui/button_purple"},
      {"5", "5", "ui/button_purple"}, {"6", "6", "ui/button_purple"},
      {"7", "7", "ui/button_purple"}, {"8", "8", "ui/button_purple"},
      {"9", "9", "ui/button_purple"}, {"back", "\xE2\x86\x90", "ui/button_orange"},
      {"0", "0", "ui/button_purple"}, {"done", "OK", "ui/button_green"},
  };
  for (int i = 0; i < 12; ++i) {
    const KeyDef& keyDef = kKeys[i];
    GameObject* keyObject = GameObject::CreateUI(std::string("Key_") + keyDef.key, root->transform());
    // Three keys to a row, with rows going down: "5" is i = 4, column 1, row 1, at (0, 10). Steps
    // of 220 and 120 leave gaps of 20 and 16 between keys.
    Place(keyObject, {-220.f + 220.f * (i % 3), 130.f - 120.f * (i / 3)}, {200, 104});
    keyObject->AddComponent<Image>()->sprite = keyDef.sprite;
    AddLabel(keyObject, keyDef.label, 52, Color::White());
    auto* button = keyObject->AddComponent<Button>();
    const std::string key = keyDef.key;
    // The handle yields null once the keypad is destroyed, so a late click does nothing.
    button->onClick.Subscribe(keypad, [h = Handle<Keypad>(keypad), key] {
      if (Keypad* k = h.Get()) k->PressKey(key);
    });
  }
  return keypad;
}

void Keypad::PressKey(const std::string& key) {
  InputField* f = field_.Get();
  if (!f) {
    Log::Error("keypad: its input field is gone; key \"" + key + "\" ignored");
    return;
  }
  // "done" makes the field destroy this keypad's object through OnFocusChanged, so nothing here
  // may use the keypad after that call. Other keys go through Type and obey the field's content
  // type and limit.
  if (key == "back")
    f->Backspace();
  else if (key == "done")
    f->Unfocus();
  else
    f->Type(key);
}

void Keypad::Update() {
  const InputField* f = field_.Get();
  Text* display = display_.Get();
  // If the field is gone, the last text stays on display.
  if (f && display) display->text = f->text;
}

}  // namespace engine
