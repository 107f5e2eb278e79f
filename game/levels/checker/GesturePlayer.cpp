/*
 * Turns a list of world points into touch events and runs the engine between them, so the game
 * handles each event in a frame of its own. PlayGesture queues Down, a series of Moves and Up, and
 * calls StepFrames after each. Positions are converted to screen pixels as each event is queued,
 * so they follow the camera as it is at that moment.
 */
#include "game/levels/checker/GesturePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/tools/PlayerController.h"

namespace levelcheck {
namespace {

using engine::Vector2;

constexpr float kFrame = 1 / 60.f;
constexpr int kSettleFrames = 2;

Vector2 ToScreen(Vector2 world) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  return cam->WorldToScreenPoint(engine::Vector3(world)).xy();
}

void Queue(engine::TouchEvent::Kind kind, Vector2 world) {
  engine::TouchEvent e;
  e.kind = kind;
  e.fingerId = 0;
  e.position = ToScreen(world);
  engine::Input::Queue(e);
}

// A gesture may list fewer rests than points; missing or negative entries mean no rest.
int RestAt(const CheckGesture& gesture, size_t i) {
  return i < gesture.restFrames.size() ? std::max(0, gesture.restFrames[i]) : 0;
}

}  // namespace

void StepFrames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::Get().Step(kFrame);
}

bool PlayGesture(const CheckGesture& gesture) {
  // An ad left up by an earlier win would take the gesture's touches.
  if (engine::AdNetwork::Showing() != engine::AdKind::None) engine::AdNetwork::CloseShowingAd();
  const std::vector<Vector2>& points = gesture.points;
  if (points.empty()) return false;
  const float stepLength = gesture.stepLength > 0 ? gesture.stepLength : 0.08f;
  Queue(engine::TouchEvent::Kind::Down, points.front());
  StepFrames(1);
  // Read straight after the landing frame, before later events can change it. The gesture is
  // played to its end even when this is false.
  const bool reached = PlayerController::Ins && PlayerController::Ins->IsTouched;
  // A finger held still reports a resting touch every frame.
  StepFrames(RestAt(gesture, 0));
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1];
    const Vector2 b = points[i];
    // A stretch of 0.2 with step length 0.08 gives 2.5, rounded up to 3 moves. Two equal points
    // give 0, raised to 1 so that a Move is still sent.
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / stepLength)));
    for (int k = 1; k <= steps; ++k) {
      Queue(engine::TouchEvent::Kind::Move,
            a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
      StepFrames(1);
    }
    StepFrames(RestAt(gesture, i));
  }
  Queue(engine::TouchEvent::Kind::Up, points.back());
  StepFrames(kSettleFrames);
  return reached;
}

}  // namespace levelcheck
