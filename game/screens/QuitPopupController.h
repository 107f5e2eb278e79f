#pragma once
// The small box that asks before the game closes ("Quit"): opened by Escape
// when no other popup is up. "Quit" ends the run (progress is already
// stored), "Keep playing", a second Escape or a tap on the shade closes it.
#include "engine/core/Object.h"
#include "game/ui/PopupMenu.h"

namespace engine {
class Button;
}
class QuitPopupController : public PopupMenu {
 public:
  engine::Handle<engine::Button> QuitButton;
  engine::Handle<engine::Button> StayButton;

  void Init(const InitParams& initParams) override;
  void OnBackClick() override;

  void OnQuitButtonClick();
  void OnStayButtonClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
