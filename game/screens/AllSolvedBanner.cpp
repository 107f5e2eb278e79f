/*
 * Pops a box in when the gameplay manager reports a wrap, and takes it down by a delayed call or
 * at the next level change. Show and Hide both cancel the pending Hide and kill the box's tweens,
 * so no old timer or tween acts on the new state.
 */
#include "game/screens/AllSolvedBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"
#include "game/core/GameplayManager.h"

namespace {

const bool kRegistered =
    engine::RegisterComponent<AllSolvedBanner>("AllSolvedBanner", {{"Hide", &AllSolvedBanner::Hide}});

constexpr float kPopSeconds = 0.45f;

}  // namespace

void AllSolvedBanner::Fields(engine::FieldVisitor& v) {
  v.Field("Box", Box);
  v.Field("showSeconds", showSeconds);
}

void AllSolvedBanner::Start() {
  // Done before the manager check, so the box is down even when there is nothing to subscribe to.
  Hide();
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) {
    engine::Log::Error("AllSolvedBanner: no GameplayManager; the banner never shows");
    return;
  }
  // The level change comes first and hides it; the wrap then shows it.
  manager->LevelCreated.Subscribe(this, [this](int) { Hide(); });
  manager->WrappedToFirst.Subscribe(this, [this] { Show(); });
}

void AllSolvedBanner::Show() {
  engine::RectTransform* box = Box.Get();
  if (!box) {
    engine::Log::Error("AllSolvedBanner on " + gameObject()->Path() + ": no Box; nothing to show");
    return;
  }
  // A timer left from an earlier Show would cut this one short.
  engine::CancelInvoke(this, "Hide");
  engine::Tweens::KillTarget(box);
  box->gameObject()->SetActive(true);
  box->SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(box, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack);
  engine::Invoke(this, "Hide", showSeconds);
}

void AllSolvedBanner::Hide() {
  engine::CancelInvoke(this, "Hide");
  if (engine::RectTransform* box = Box.Get()) {
    engine::Tweens::KillTarget(box);
    box->gameObject()->SetActive(false);
  }
}

// True from the first moment of the pop, while the box is still at scale zero.
bool AllSolvedBanner::IsShown() const {
  const engine::RectTransform* box = Box.Get();
  return box && box->gameObject()->activeSelf();
}
