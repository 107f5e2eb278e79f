#pragma once
// Button: a tappable control. A click happens only when a finger goes down
// over the button and comes up over it; sliding off on the way cancels the
// press. While held its graphics take the pressed tint (a colour multiply);
// when not interactable they are dimmed and taps do nothing. Listeners
// subscribe to onClick bound to their owner, or are stored with the screen
// as an object and a method name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Graphic;

// A stored click listener: `method` of the first component on `target`
// whose class registered it as invocable.
struct ButtonCall {
  Handle<GameObject> target;
  std::string method;
  void Fields(FieldVisitor& v);
};

class Button : public Component {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // tinted with its children; unset: this object's graphic
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.75f, 0.75f, 0.75f, 0.55f};
  std::vector<ButtonCall> onClickCalls;  // stored as "onClick"

  Event<> onClick;

  // Interactable, enabled, active, and no CanvasGroup above locks it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressedFinger_ >= 0; }
  // Clicks it as a completed tap would (scripts press buttons this way).
  // False when it is not interactable: nothing runs then.
  bool Press();

  void Fields(FieldVisitor& v) override;

  // For the EventSystem: a finger went down on it, left it, or came up on it.
  void BeginPress(int fingerId);
  void CancelPress();
  void EndPress(bool releasedOver);
  int pressedFinger() const { return pressedFinger_; }

 protected:
  void OnDisable() override;
  // The tint is applied last in the frame, so a change of `interactable`
  // made anywhere in the frame shows in the same frame.
  void AnimationUpdate() override;
  bool WantsAnimationUpdate() const override { return true; }

 private:
  void ApplyTint(Color tint);
  void RunStoredCalls();
  int pressedFinger_ = -1;
};

}  // namespace engine
