#include "game/screens/LoadingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DynamicDataManager.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/ads/AdController.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/PanelAnimController.h"
#include "game/ui/UIConfig.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LoadingController>("LoadingController");

constexpr float kFillSeconds = 3.f;
constexpr float kSlideDistance = 1280.f;  // canvas units, when the panel has no rectangle

}  // namespace

void LoadingController::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("Anim", Anim);
  v.Field("LoadingBarFill", LoadingBarFill);
}

void LoadingController::Init(const InitParams&) {
  if (engine::Image* bar = LoadingBarFill.Get()) bar->fillAmount = 0;
  // The banner comes with the gameplay screen, so the loading screen keeps
  // its place while it fills.
  AdController::holdBanner = true;
  // Wait for the progress store to exist, then for it to have read the
  // saved levels; then fill.
  routine_ = engine::StartRoutine(
      this, [] { return DynamicDataManager::Ins != nullptr; },
      [this] {
        routine_ = engine::StartRoutine(
            this, [] { return DynamicDataManager::Ins && DynamicDataManager::Ins->IsLoaded; },
            [this] { FillBar(); });
      });
}

// A loading screen that goes before it has filled holds nothing back.
void LoadingController::OnDestroy() { AdController::holdBanner = false; }

void LoadingController::FillBar() {
  engine::Image* bar = LoadingBarFill.Get();
  if (!bar) {
    engine::Log::Error("LoadingController: no LoadingBarFill; going straight on");
    OnFilled();
    return;
  }
  // The fill may finish after this screen is destroyed; the handle then makes the callback do
  // nothing.
  const engine::Handle<LoadingController> self(this);
  engine::FillTo(bar, 1.f, kFillSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (self) self->OnFilled();
  });
}

void LoadingController::OnFilled() {
  AdController::holdBanner = false;
  const int level = DynamicDataManager::Ins ? DynamicDataManager::Ins->CurPlayingLevel() : 1;
  if (CanvasManager::Ins)
    CanvasManager::Ins->OpenUI(UIConfig::Gameplay, {level}, 0);
  else
    engine::Log::Error("LoadingController: no CanvasManager; the gameplay screen cannot open");

  slideLock_.Take();
  PanelAnimController* anim = Anim.Get();
  const engine::Handle<LoadingController> self(this);
  auto done = [self] {
    if (!self) return;  // the hold went with it
    self->slideLock_.Release();
    self->Close();
  };
  if (!anim) {
    engine::Log::Error("LoadingController: no Anim; hiding without the slide");
    done();
    return;
  }
  // The whole panel's height, so it leaves the window on any shape.
  const engine::RectTransform* panel = anim->gameObject()->rectTransform();
  anim->ClosePanel(panel ? panel->size().y : kSlideDistance, done);
}
