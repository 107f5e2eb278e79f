#pragma once
// Keypad: the on-screen digit keypad an InputField opens in windowed runs:
// a rounded panel at the bottom of the canvas with keys 0-9, a backspace
// and a done key, on its own canvas above everything else. The field owns
// it: it is made when the field takes the focus and destroyed when it loses
// it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class InputField;
class Text;
class Transform;

class Keypad : public Component {
 public:
  // Builds a keypad for field under the root canvas `canvasRoot`.
  static Keypad* Open(InputField& field, Transform& canvasRoot);

  InputField* field() const { return field_.Get(); }
  // The keys, for the keys' own clicks and for tests: "0".."9", "back", "done".
  void PressKey(const std::string& key);

 protected:
  void Update() override;

 private:
  Handle<InputField> field_;
  Handle<Text> display_;
};

}  // namespace engine
