#include "game/demo/DemoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/screens/FinaleController.h"
#include "game/screens/GameplayUIController.h"
#include "game/tools/PlayerController.h"
#include "game/ui/CanvasManager.h"

namespace {

const bool kRegistered = engine::RegisterComponent<DemoPlayer>("DemoPlayer");

using engine::Vector2;
using Kind = engine::TouchEvent::Kind;

constexpr const char* kNextButton = "Bottom/NextButton";
// A person's pace: the question is read, the finger moves about 600 canvas
// units a second, and each outcome is watched before going on.
constexpr float kSettleSeconds = 0.5f;    // the level ready and nothing over it
constexpr float kThinkSeconds = 1.2f;     // reading the question
constexpr float kReactionSeconds = 1.8f;  // watching the wrong attempt's reaction
constexpr float kPauseSeconds = 0.7f;     // before each stroke of the answer
constexpr float kGiveUpSeconds = 4.f;     // after the answer's last stroke without a win
constexpr float kCelebrateSeconds = 2.2f;
constexpr float kNextMissingSeconds = 6.f;
constexpr float kPopupSeconds = 1.2f;  // a popup stays this long before the demo closes it
constexpr float kSpeed = 4.8f;         // world units a second: 0.08 a frame at 60 fps
// The checker's usual step; a gesture with a longer one is a quick sweep
// and keeps its own speed.
const float kUsualStep = CheckGesture{}.stepLength;
constexpr float kRestFrame = 1 / 60.f;  // rests are counted in frames of 1/60 s
// When the shots are taken after a lift: the wrong attempt's reaction and
// the solve animation under way.
constexpr float kReactionShotSeconds = 0.6f;
constexpr float kSolvedShotSeconds = 1.6f;

float RestSeconds(const CheckGesture& g, size_t i) {
  return i < g.restFrames.size() ? std::max(0, g.restFrames[i]) * kRestFrame : 0.f;
}

}  // namespace

void DemoPlayer::Awake() {
  Ins = this;
  // A person's key or click, anything queued that the demo did not queue
  // itself, hands the game back. Moves of a finger come after its landing
  // and a cancel is no person's act, so only those two kinds start it.
  observing_ = true;
  engine::Input::SetQueueObserver([this](const engine::QueuedInput& q) {
    if (queueing_ || phase_ == Phase::Off) return;
    if (q.kind == engine::QueuedInput::Kind::CancelAll) return;
    if (q.kind == engine::QueuedInput::Kind::Touch && q.touch.kind != Kind::Down) return;
    personTookOver_ = true;
    HandBack();
  });
  engine::Log::Info("demo: playing by itself; a key or a click takes over");
}

void DemoPlayer::OnDestroy() {
  if (observing_) engine::Input::SetQueueObserver({});
  if (Ins == this) Ins = nullptr;
}

void DemoPlayer::HandBack() {
  if (phase_ == Phase::Off) return;
  phase_ = Phase::Off;
  stroking_ = false;
  // The demo's finger and the click or key that took over all end here:
  // they only take control (Escape does not also ask to quit).
  engine::Input::CancelAll();
  engine::Input::DropQueuedKeys();
  engine::Log::Info(personTookOver_ ? "demo: handed back to the player" : "demo: stopped");
}

void DemoPlayer::Enter(Phase phase) {
  phase_ = phase;
  phaseTime_ = 0;
  shotTaken_ = false;
  // A level won is played afresh, wrong attempt and all, if it comes again.
  if (phase == Phase::Celebrate) attemptShownOn_ = 0;
}

void DemoPlayer::Shot(const char* what) {
  if (shotsFolder.empty() || shotTaken_) return;
  shotTaken_ = true;
  char name[32];
  std::snprintf(name, sizeof name, "level%02d-%s.png", level_, what);
  engine::SaveScreenshot(shotsFolder + "/" + name);
}

bool DemoPlayer::LevelReady() const {
  const GameplayManager* manager = GameplayManager::Ins;
  return manager && manager->curLevel && !manager->IsWin && PlayerController::Ins &&
         GameplayUIController::Ins && !GameplayUIController::IsAnimRuning &&
         engine::AdNetwork::Showing() == engine::AdKind::None &&
         !(CanvasManager::Ins && CanvasManager::Ins->TopPopup());
}

bool DemoPlayer::ClosePopupWhenDue() {
  BaseUIMenu* popup = CanvasManager::Ins ? CanvasManager::Ins->TopPopup() : nullptr;
  if (!popup) {
    popupTime_ = 0;
    return false;
  }
  popupTime_ += engine::Time::deltaTime;
  if (popupTime_ >= kPopupSeconds) {
    popupTime_ = 0;
    // The finale's way on is "Play again"; closing it would leave the last
    // level won with nothing to press.
    if (dynamic_cast<FinaleController*>(popup))
      popup->OnBackClick();
    else
      CanvasManager::Ins->CloseUI(popup);
  }
  return true;
}

void DemoPlayer::QueueTouch(Kind kind, Vector2 world) {
  engine::TouchEvent e;
  e.kind = kind;
  e.fingerId = 0;
  const engine::Camera* cam = engine::Camera::main();
  e.position = cam ? cam->WorldToScreenPoint(engine::Vector3(world)).xy() : world;
  queueing_ = true;
  engine::Input::Queue(e);
  queueing_ = false;
}

std::optional<CheckGesture> DemoPlayer::WrongAttempt(const BaseLevelController& level) const {
  // The attempt the level's first reaction answers, made by its kind as the
  // checker makes it, so the reaction shown is the level's own joke.
  const LevelReactions* listed = Reactions::Of(level);
  const LevelKind* kind = LevelKinds::For(level);
  if (listed && !listed->reactions.empty() && kind && kind->reactionGesture) {
    std::string problem;
    std::optional<CheckGesture> attempt = kind->reactionGesture(level, listed->reactions.front(), problem);
    if (attempt && !attempt->points.empty()) return attempt;
    engine::Log::Error("demo: level " + std::to_string(level_) +
                       ": its first reaction has no attempt to play" +
                       (problem.empty() ? "" : " (" + problem + ")") + "; showing another wrong attempt");
  }
  const std::vector<CheckGesture> wrong = LevelChecker::WrongGesturesOf(level, solution_);
  if (wrong.empty()) return std::nullopt;
  return wrong.front();
}

void DemoPlayer::StartStroke(const CheckGesture& gesture) {
  stroke_ = Stroke{};
  stroke_.gesture = gesture;
  stroking_ = !gesture.points.empty();
}

bool DemoPlayer::StepStroke(float dt) {
  Stroke& s = stroke_;
  const std::vector<Vector2>& points = s.gesture.points;
  if (points.empty()) return true;
  if (!s.landed) {
    s.landed = true;
    s.at = points.front();
    s.restLeft = RestSeconds(s.gesture, 0);
    QueueTouch(Kind::Down, s.at);
    return false;
  }
  // A tiny remainder of a rest is float rounding, not a frame to wait.
  if (s.restLeft > 1e-4f) {
    s.restLeft -= dt;
    return false;
  }
  if (s.next >= points.size()) {
    QueueTouch(Kind::Up, s.at);
    return true;
  }
  // The finger stops at every point of the gesture, as the checker's does,
  // so a pass point on a corner is touched exactly.
  const float step = s.gesture.stepLength > kUsualStep * 1.01f ? s.gesture.stepLength
                                                               : std::min(kSpeed * dt, 2 * kUsualStep);
  const Vector2 target = points[s.next];
  const float left = Vector2::Distance(s.at, target);
  if (left <= step) {
    s.at = target;
    s.restLeft = RestSeconds(s.gesture, s.next);
    ++s.next;
  } else {
    s.at = s.at + (target - s.at) * (step / left);
  }
  QueueTouch(Kind::Move, s.at);
  return false;
}

void DemoPlayer::Update() {
  if (phase_ == Phase::Off) {
    if (observing_) {
      // Not from inside the observer: it cannot drop itself while it runs.
      engine::Input::SetQueueObserver({});
      observing_ = false;
    }
    return;
  }
  const float dt = engine::Time::deltaTime;
  phaseTime_ += dt;
  GameplayManager* manager = GameplayManager::Ins;
  if (!manager) return;

  // The level went away under the demo (a game over that starts it again,
  // the last level wrapping round): wait for the next one.
  const bool playing =
      phase_ == Phase::Think || phase_ == Phase::Wrong || phase_ == Phase::Reaction || phase_ == Phase::Solve;
  if (playing && (!manager->curLevel || manager->curLevelIndex != level_)) {
    if (stroking_) QueueTouch(Kind::Cancel, stroke_.at);
    stroking_ = false;
    Enter(Phase::WaitForLevel);
    return;
  }

  switch (phase_) {
    case Phase::WaitForLevel:
      if (ClosePopupWhenDue() || !LevelReady()) phaseTime_ = 0;
      if (phaseTime_ >= kSettleSeconds) {
        level_ = manager->curLevelIndex;
        Enter(Phase::Think);
      }
      break;

    case Phase::Think: {
      if (phaseTime_ < kThinkSeconds) break;
      Shot("start");
      BaseLevelController* level = manager->curLevel.Get();
      solution_ = LevelChecker::SolutionOf(*level);
      // A wrong attempt is shown once a level: one that ends the level (a
      // game over starting it again) is not made a second time.
      std::optional<CheckGesture> wrong;
      if (attemptShownOn_ != level_) wrong = WrongAttempt(*level);
      if (!wrong) {
        if (attemptShownOn_ != level_)
          engine::Log::Info("demo: level " + std::to_string(level_) + ": no wrong attempt to show");
        solutionIndex_ = 0;
        Enter(Phase::Solve);
        break;
      }
      attemptShownOn_ = level_;
      StartStroke(*wrong);
      Enter(Phase::Wrong);
      break;
    }

    case Phase::Wrong:
      // The attempt at its end, the finger still down on its last point.
      if (stroking_ && stroke_.landed && stroke_.next >= stroke_.gesture.points.size() &&
          stroke_.restLeft <= 1e-4f)
        Shot("failed");
      if (stroking_ && StepStroke(dt)) stroking_ = false;
      if (!stroking_) Enter(Phase::Reaction);
      break;

    case Phase::Reaction:
      if (manager->IsWin) {
        ++wins_;
        Enter(Phase::Celebrate);
        break;
      }
      if (phaseTime_ >= kReactionShotSeconds) Shot("reaction");
      if (phaseTime_ < kReactionSeconds || GameplayUIController::IsAnimRuning) break;
      // The answer is played on the level as it starts, like the checker's.
      manager->ReplayLevel();
      solution_.clear();
      solutionIndex_ = 0;
      Enter(Phase::Solve);
      break;

    case Phase::Solve:
      if (manager->IsWin) {
        if (stroking_) QueueTouch(Kind::Up, stroke_.at);
        stroking_ = false;
        ++wins_;
        engine::Log::Info("demo: level " + std::to_string(level_) + " won");
        Enter(Phase::Celebrate);
        break;
      }
      if (stroking_) {
        if (StepStroke(dt)) {
          stroking_ = false;
          phaseTime_ = 0;
        }
        break;
      }
      if (solutionIndex_ == 0 && solution_.empty() && phaseTime_ >= kPauseSeconds)
        solution_ = LevelChecker::SolutionOf(*manager->curLevel.Get());
      if (solutionIndex_ < solution_.size()) {
        if (phaseTime_ >= kPauseSeconds) StartStroke(solution_[solutionIndex_++]);
        break;
      }
      if (phaseTime_ >= kGiveUpSeconds) {
        engine::Log::Error("demo: level " + std::to_string(level_) +
                           ": its answer did not win; going on to the next level");
        manager->NextLevel();
        Enter(Phase::WaitForLevel);
      }
      break;

    case Phase::Celebrate:
      if (phaseTime_ >= kSolvedShotSeconds) Shot("solved");
      if (ClosePopupWhenDue() || phaseTime_ < kCelebrateSeconds || GameplayUIController::IsAnimRuning) break;
      if (levelsToPlay > 0 && wins_ >= levelsToPlay) {
        engine::Log::Info("demo: " + std::to_string(wins_) + " levels won");
        HandBack();
        engine::Engine::Get().RequestQuit();
        break;
      }
      if (engine::EventSystem::IsOnScreen(kNextButton)) {
        engine::EventSystem::PressPath(kNextButton);
        Enter(Phase::WaitForLevel);
      } else if (phaseTime_ >= kNextMissingSeconds) {
        engine::Log::Error("demo: no Next button after the win of level " + std::to_string(level_) +
                           "; going on to the next level");
        manager->NextLevel();
        Enter(Phase::WaitForLevel);
      }
      break;

    case Phase::Off:
      break;
  }
}
