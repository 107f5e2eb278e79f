#pragma once
// Plays the game from the keyboard: Tab walks the buttons of the screen on
// top in reading order, the arrow keys move to the nearest button that way,
// and Enter or Space presses the one in focus, which wears a bright rounded
// ring. A touch hides the ring until the next key. Lives beside the screen
// manager on the main scene's canvas.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class KeyboardNavigator : public engine::Component {
 public:
  enum class Move { Next, Up, Down, Left, Right };

  std::string ringSprite = "ui/focus_ring";
  float ringPadding = 14;  // canvas units the ring stands out around a button

  // The buttons a key can reach now, in reading order.
  std::vector<engine::Button*> Candidates() const;
  engine::Button* Focused() const { return focused.Get(); }
  // Moves the focus (to the first button when none has it yet).
  void MoveFocus(Move move);
  // Presses the button in focus; false when there is none or it refuses.
  bool PressFocused();
  bool RingShown() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Focus(engine::Button* button);
  void ShowRing(bool shown);

  engine::Handle<engine::Button> focused;
  engine::Handle<engine::GameObject> ring;
};
