#pragma once
// The loading screen ("Loading"), the first thing the player sees. Once the
// saved progress is read it fills its bar in 3 s, opens the gameplay screen
// beneath itself at the level to resume, slides down out of view and hides.
// The gameplay screen's buttons are blocked while it slides.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/core/InputLock.h"
#include "game/ui/BaseUIMenu.h"

namespace engine {
class Image;
}
class PanelAnimController;

class LoadingController : public BaseUIMenu {
 public:
  engine::Handle<PanelAnimController> Anim;
  engine::Handle<engine::Image> LoadingBarFill;

  void Init(const InitParams& initParams) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  void FillBar();
  void OnFilled();

  uint64_t routine_ = 0;
  InputLock slideLock_;  // the gameplay buttons wait while the screen slides away
};
