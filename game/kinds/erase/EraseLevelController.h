#pragma once
// EraseLevelController: the root of an erase level screen. A layer covers
// part of the picture; the eraser rubs it away through MaskObject and counts
// the pass points it crosses while it stays inside the erase area. One stroke
// that crosses every point solves the level.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/erase/EraseVerdict.h"

namespace engine {
class CharacterAnimation;
class CircleCollider2D;
class GameObject;
class RawImage;
}  // namespace engine

class EraseLevelController : public BaseLevelController {
 public:
  // The pass points, in order (also the erase tutorial's path); layer "PassPoint".
  std::vector<engine::Handle<engine::CircleCollider2D>> Point;
  engine::Handle<engine::CharacterAnimation> Anim;  // may be unset
  engine::Handle<engine::GameObject> Hint;
  engine::Handle<engine::GameObject> Win;       // may be unset
  engine::Handle<engine::RawImage> MaskObject;  // shows the eraser's render texture
  engine::Handle<engine::GameObject> HideBase;  // may be unset
  engine::Handle<engine::GameObject> Base;

  // How long the cover takes to come back over a failed stroke, seconds.
  static constexpr float kCoverFadeSeconds = 0.3f;

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  int PointCount() const { return static_cast<int>(Point.size()); }
  // Every pass point can be crossed again (after a failed or abandoned stroke).
  void EnableAllPoints();
  // A failed or abandoned stroke is taken back: the cover fades in over what
  // it rubbed out, then the erase texture is cleared.
  void FadeCoverBack();
  // Ends a fade at once (a new stroke starts): the texture is cleared now.
  void FinishCoverFade();
  bool IsCoverFading() const { return !coverFades.empty(); }
  // The stroke about to be judged, world points. A failed one that rubbed
  // over an object one of the level's reactions names plays that reaction
  // (which counts the failed attempt) in place of the plain failure.
  void SetStroke(std::vector<engine::Vector2> points) { stroke_ = std::move(points); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool HasPoints();
  bool reportedNoPoints = false;
  std::vector<engine::Vector2> stroke_;
  std::vector<engine::Handle<engine::GameObject>> coverFades;  // copies of the covers fading in
};
