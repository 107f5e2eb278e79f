#pragma once
// InputField: a box the player types into. Tapping it gives it the focus;
// while focused it takes Input::typedText and backspaces each frame, shows a
// blinking caret after the text and, in windowed runs, opens an on-screen
// keypad of digit keys. In digits-only mode anything but 0-9 and a sign is dropped.
// It shows its text through a Text (textComponent) and a placeholder graphic
// while empty; its background is the Image on the same object, and the caret
// is a thin Image it keeps as its last child.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class Graphic;
class Image;
class Keypad;
class Text;

class InputField : public Component {
 public:
  enum class ContentType { Standard = 0, IntegerNumber = 1 };  // IntegerNumber: digits and signs

  std::string text;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // characters (UTF-8 code points); 0: no limit
  bool interactable = true;
  Handle<Text> textComponent;   // unset: the first Text below this object
  Handle<Graphic> placeholder;  // shown while the text is empty
  Color caretColor = Color::Hex(0x4a3aa8);
  float caretBlinkRate = 0.85f;  // blinks per second

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;  // when it loses the focus

  // Windowed runs set this: focusing a field opens the on-screen keypad.
  static inline bool useOnScreenKeypad = false;

  bool isFocused() const;
  void Focus();
  void Unfocus();
  bool IsInteractable() const;
  // Replaces the text (filtered and cut to the limit like typing).
  void SetText(const std::string& value);
  // Adds typed characters; the ones the content type refuses are dropped.
  void Type(const std::string& utf8);
  void Backspace(int count = 1);
  // The part of utf8 this content type accepts, at most `room` code points
  // (room < 0: no limit).
  static std::string Filter(const std::string& utf8, ContentType type, int room = -1);

  // True while the caret is in the visible half of its blink.
  bool CaretVisible() const;
  Image* caret() const;
  Keypad* keypad() const;

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Shows the text and places the caret last in the frame, after any code
  // that changed the text.
  void AnimationUpdate() override;
  bool WantsAnimationUpdate() const override { return true; }

 private:
  friend class EventSystem;
  void OnFocusChanged(bool focused);
  void Refresh();
  void PlaceCaret();
  Text* ResolveText() const;
  double focusTime_ = 0;
  Handle<Keypad> keypad_;
  Handle<Image> caret_;
};

}  // namespace engine
