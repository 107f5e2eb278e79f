#include "game/services/ads/AdController.h"

void AdController::ShowFull(const std::string&) {}

void AdController::ShowRewardedVideo(const std::string&, std::function<void()>,
                                     std::function<void()> OnNotComplete) {
  if (OnNotComplete) OnNotComplete();
}
