#pragma once
// DrawLevelController: the root of a draw level screen. The player draws one
// stroke with the pen along the path colliders; the pen asks for a verdict
// only when the stroke stayed on the path, and this level judges its length.
// At start, on hint and at the end it switches its pictures or plays its
// character animation.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/BaseLevelController.h"

namespace engine {
class CharacterAnimation;
}

class DrawLevelController : public BaseLevelController {
 public:
  // Strokes count from 0.85 x minLength up to maxLength, world units, both inclusive.
  static constexpr float kMinLengthFactor = 0.85f;

  float minLength = 0.5f;  // world units
  float maxLength = 15.f;  // world units
  engine::Handle<engine::CharacterAnimation> Anim;  // may be unset
  engine::Handle<engine::GameObject> Hint;          // first child's LineRenderer traces the solution
  engine::Handle<engine::GameObject> Win;           // solved picture, used when Anim is unset
  engine::Handle<engine::GameObject> Base;          // unsolved picture, used when Anim is unset

  DrawLevelController() { levelType = LevelType::Draw; }

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const par& p, AfterCheck afterCheck) override;
  float GetNumFillBar(const par& p) override;

  // The accepted range as a rule, for tests and the level checker.
  static bool IsAccepted(float length, float minLength, float maxLength);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // minLength must be above 0 for the bar to mean anything; logs once.
  bool HasSaneLength();
  bool reportedBadLength = false;
};
