/*
 * Connects the rate and close buttons of a popup to handlers that ask the inherited AcceptPress
 * before doing anything. A refused press has no effect. An accepted one ends in Pop(true) on both
 * paths, and the rate button calls StaticClass::RateApp before that.
 */
#include "game/screens/RatePopupController.h"

#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/services/store/StaticClass.h"

namespace {

const bool kRegistered = engine::RegisterComponent<RatePopupController>(
    "RatePopupController", {{"OnRateButtonClick", &RatePopupController::OnRateButtonClick},
                            {"OnCloseButtonClick", &RatePopupController::OnCloseButtonClick}});

}  // namespace

void RatePopupController::Fields(engine::FieldVisitor& v) {
  PopupMenu::Fields(v);
  v.Field("RateButton", RateButton);
  v.Field("CloseButton", CloseButton);
}

void RatePopupController::Init(const InitParams&) { Pop(false); }

void RatePopupController::Start() {
  if (engine::Button* b = RateButton.Get()) b->onClick.Subscribe(this, [this] { OnRateButtonClick(); });
  if (engine::Button* b = CloseButton.Get()) b->onClick.Subscribe(this, [this] { OnCloseButtonClick(); });
}

void RatePopupController::OnRateButtonClick() {
  // This test comes first so that a refused press neither calls RateApp nor starts a close.
  if (!AcceptPress()) return;
  StaticClass::RateApp();
  Pop(true);
}

void RatePopupController::OnCloseButtonClick() {
  if (AcceptPress()) Pop(true);
}
