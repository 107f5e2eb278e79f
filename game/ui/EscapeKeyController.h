#pragma once
// Desktop manners for Escape (a phone's back key): it closes the topmost
// popup, and with none up it asks before quitting (the "Quit" box). Lives
// beside the screen manager on the main scene's canvas.
#include "engine/core/Component.h"

class EscapeKeyController : public engine::Component {
 public:
  // What one press of Escape does; Update calls it on the key.
  void OnEscape();

 protected:
  void Update() override;
};
