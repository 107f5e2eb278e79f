#pragma once
// The rate popup ("Rate"): asks the player to rate the game. The flow
// manager opens it two seconds after every fourth win until the player has
// rated; its rate button opens the store page, and either button closes it.
// Pops in and out and ignores its buttons meanwhile.
#include "engine/core/Object.h"
#include "game/ui/PopupMenu.h"

namespace engine {
class Button;
}
class RatePopupController : public PopupMenu {
 public:
  engine::Handle<engine::Button> RateButton;
  engine::Handle<engine::Button> CloseButton;

  void Init(const InitParams& initParams) override;
  void OnRateButtonClick();
  void OnCloseButtonClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
