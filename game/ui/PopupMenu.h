#pragma once
// Base of the popups that pop in and out (settings, rate, quit): the pop
// animation and the busy flag that makes their buttons wait for it.
#include "engine/core/Object.h"
#include "game/ui/BaseUIMenu.h"

class PopupAnimController;

class PopupMenu : public BaseUIMenu {
 public:
  engine::Handle<PopupAnimController> Anim;

  // True from a pop's start until it has finished.
  bool IsAnimating() const { return IsAnimRuning; }
  // True while the popup shrinks away before it hides.
  bool IsClosing() const { return IsAnimRuning && closing_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Pops the box in, or shrinks it away and then hides the popup. A popup
  // without its animation opens or closes at once, with one error line.
  void Pop(bool close);
  // Ignores the press while the popup animates; otherwise plays the button
  // sound and says go on.
  bool AcceptPress() const;

 private:
  bool IsAnimRuning = false;
  bool closing_ = false;
};
