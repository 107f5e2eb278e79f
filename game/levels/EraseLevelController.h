#pragma once
// EraseLevelController: the root of an erase level screen. A layer covers
// part of the picture; the eraser rubs it away through MaskObject and counts
// the pass points it crosses while it stays inside the erase area. One stroke
// that crosses every point solves the level.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/BaseLevelController.h"

namespace engine {
class CharacterAnimation;
class CircleCollider2D;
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

  EraseLevelController() { levelType = LevelType::Erase; }

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const par& p, AfterCheck afterCheck) override;
  float GetNumFillBar(const par& p) override;

  int PointCount() const { return static_cast<int>(Point.size()); }
  // Every pass point can be crossed again (after a failed or abandoned stroke).
  void EnableAllPoints();

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool HasPoints();
  bool reportedNoPoints = false;
};
