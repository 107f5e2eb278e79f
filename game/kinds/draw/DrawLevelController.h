#pragma once
// DrawLevelController: the root of a draw level screen. The player draws one
// stroke with the pen along the path colliders; the pen asks for a verdict
// at every lift, and this level judges the stroke: on the path, its length
// in range, and ending where one of its routes ends.
// At start, on hint and at the end it switches its pictures or plays its
// character animation.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/draw/DrawVerdict.h"

namespace engine {
class CharacterAnimation;
class LineRenderer;
}  // namespace engine

class DrawLevelController : public BaseLevelController {
 public:
  // Strokes count from 0.85 x minLength up to maxLength, world units, both inclusive.
  static constexpr float kMinLengthFactor = 0.85f;

  float minLength = 0.5f;                           // world units
  float maxLength = 15.f;                           // world units
  engine::Handle<engine::CharacterAnimation> Anim;  // may be unset
  engine::Handle<engine::GameObject> Hint;          // first child's LineRenderer traces the solution
  engine::Handle<engine::GameObject> Win;           // solved picture, used when Anim is unset
  engine::Handle<engine::GameObject> Base;          // unsolved picture, used when Anim is unset
  // The Anim child that flies the winning stroke: its "position" track in
  // "solve" is redrawn along the stroke the player drew, from where it rests
  // to the clip's own last point. "" plays the clip as stored.
  std::string followStroke;

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  // The line on Hint's first child: the path the level is drawn along. Its
  // points are the one source of the path colliders (MapTool), the draw
  // tutorial's hand and the checker's solution. nullptr when there is none.
  engine::LineRenderer* HintLine() const;
  // The hint line's points in world units (empty without a line).
  std::vector<engine::Vector2> HintPathWorld() const;

  // Redraws followStroke's "solve" position track along `stroke` (world
  // units), timed by distance over the track's own span. False, changing
  // nothing, when there is no such track or the stroke has under two points.
  bool FollowStroke(const std::vector<engine::Vector2>& stroke);

  // The accepted range as a rule, for tests and the level checker.
  static bool IsAccepted(float length, float minLength, float maxLength);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // minLength must be above 0 for the bar to mean anything; logs once.
  bool HasSaneLength();
  bool reportedBadLength = false;
};
