#pragma once
// The rate popup ("Rate"): asks the player to rate the game. The flow
// manager opens it two seconds after every fourth win until the player has
// rated; its rate button opens the store page, and either button closes it.
// Pops in and out and ignores its buttons meanwhile.
#include "engine/core/Object.h"
#include "game/ui/BaseUIMenu.h"

namespace engine {
class Button;
}
class PopupAnimController;

class RatePopupController : public BaseUIMenu {
 public:
  engine::Handle<PopupAnimController> Anim;
  engine::Handle<engine::Button> RateButton;
  engine::Handle<engine::Button> CloseButton;

  void Init(const InitParams& initParams) override;
  void OnRateButtonClick();
  void OnCloseButtonClick();

  bool IsAnimating() const { return IsAnimRuning; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Animate(bool close);

  bool IsAnimRuning = false;
};
