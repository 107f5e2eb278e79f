/*
 * Collects problem lines about one level's data and about where it shows on the screen.
 * ValidateCommon reads the stored level: texts, required references, kind, collider layers and the
 * solution's points. ValidatePlacement needs a main camera and a laid-out level, since it measures
 * the picture card against the window, the gameplay screen's parts and the parts the kind names,
 * so its answer holds for the current screen shape only. Both write to the LevelCheck they are
 * given and mostly carry on after a problem, so one run can list several. The remaining functions
 * are probes without state of their own.
 */
#include "game/levels/checker/LevelValidation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/res/FieldSchema.h"
#include "game/core/BaseLevelController.h"
#include "game/core/Strings.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/format/LevelFacts.h"
#include "game/screens/GameplayUIController.h"
#include "game/screens/PictureFit.h"

namespace levelcheck {
namespace {

using engine::Vector2;

// A part may reach this far past the card's edge (a rounding, a border
// line), world units: one canvas unit.
constexpr float kEdgeSlack = 1 / engine::Screen::kUnitsPerWorldUnit;

// What a finger aims at is at least this large across (its shorter side)
// and lies at least this far inside the card's edge, canvas units of the
// reference card: smaller is missed, nearer the edge is cut off by rounded
// corners and the thumb.
constexpr float kMinAimedSize = 64;
constexpr float kMinAimedMargin = 24;

// The gameplay screen's parts the picture must stay clear of.
constexpr const char* kScreenParts[][2] = {{"Top/CommentPanel", "the question"},
                                           {"Bottom/ProgressBar", "the progress bar"},
                                           {"Top/SettingButton", "the settings button"},
                                           {"Top/ReplayButton", "the replay button"},
                                           {"Top/LevelBadge", "the level number"}};

// The slack widens the outer rectangle on all four sides. With a slack of 0.01, an inner left edge
// at -1.005 still counts as inside an outer one at -1.
bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a card that
// ends exactly where the progress bar begins passes.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Takes the smallest upright box around the four corners, which also covers a rotated element.
// Returns false and leaves `out` alone when there is no object or it has no RectTransform.
bool WorldRectOf(const engine::GameObject* go, engine::Rect& out) {
  const engine::RectTransform* rect = go ? go->rectTransform() : nullptr;
  if (!rect) return false;
  Vector2 c[4];
  rect->GetWorldCorners(c);
  float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
  for (const Vector2& p : c) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

bool OnScreen(Vector2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kViewHalfWidth &&
         std::fabs(p.y) <= kViewHalfHeight;
}

}  // namespace

// The precision counts significant digits, not decimals: 12.345 gives "12.3", and 1234.5 gives
// "1.23e+03".
std::string Fmt(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}

std::string Fmt(Vector2 p) { return "(" + Fmt(p.x) + ", " + Fmt(p.y) + ")"; }

std::vector<engine::Collider2D*> CollidersOf(const BaseLevelController& level) {
  return level.gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
}

// `layer` is a layer's index, not a bit mask like the one FreePointNear takes.
bool AnyOnLayer(const std::vector<engine::Collider2D*>& colliders, int layer) {
  return std::any_of(colliders.begin(), colliders.end(),
                     [layer](const engine::Collider2D* c) { return c->gameObject()->layer == layer; });
}

void ValidateAnim(const engine::CharacterAnimation* anim, std::initializer_list<const char*> names,
                  LevelCheck& check) {
  if (!anim) return;
  for (const char* name : names)
    if (!anim->HasAnimation(name)) check.Problem(std::string("Anim has no animation \"") + name + "\"");
  for (const std::string& p : anim->Validate()) check.Problem("Anim: " + p);
}

// Tries a grid of points 0.125 apart, a step floats hold exactly, so the loops do reach 2.5 and
// 3.0. The distance test comes first and spares a physics query for points that cannot win. On a
// tie the first point found stays, the lowest and then the leftmost: near (0, 0) with nothing in
// the way the answer is (0, -0.625).
Vector2 FreePointNear(Vector2 near, float radius, int mask) {
  Vector2 best = near;
  float bestDistance = 1e9f;
  for (float y = -3.5f; y <= 3.0f; y += 0.125f) {
    for (float x = -2.5f; x <= 2.5f; x += 0.125f) {
      const Vector2 p{x, y};
      const float d = Vector2::Distance(p, near);
      if (d >= bestDistance || d < 0.6f) continue;
      if (engine::Physics2D::OverlapCircle(p, radius, mask)) continue;
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

void ValidatePlacement(LevelCheck& check, const LevelKind* kind) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return check.Problem("no main camera: where the level shows cannot be told");
  engine::Rect picture;
  std::string pictureName = "the picture card";
  if (!LevelSpace::CardWorldRect(check.level, picture)) {
    // A level without a card (a test's own) is held to the room a card would fill.
    if (!PictureFit::Ins || !PictureFit::Ins->Room(picture)) return;
    pictureName = "the play area";
  }
  // The window above the banner strip, in world units.
  const Vector2 lo = cam->ScreenToWorldPoint({0, float(engine::Screen::Banner()), 0}).xy();
  // The window's lower edge starts at the banner's height in pixels, so a picture that reaches
  // onto the banner fails the same test as one that leaves the window.
  const Vector2 hi =
      cam->ScreenToWorldPoint({float(engine::Screen::width), float(engine::Screen::height), 0}).xy();
  const engine::Rect window{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (!Inside(picture, window, 1e-3f))
    check.Problem(pictureName + " reaches off the window" +
                  (engine::Screen::Banner() > 0 ? std::string(" or onto the banner strip") : std::string()));
  if (const GameplayUIController* ui = GameplayUIController::Ins)
    for (const auto& part : kScreenParts) {
      engine::Rect r;
      const engine::GameObject* go = ui->gameObject()->Find(part[0]);
      // A part that is absent, inactive or has no rectangle cannot cover the picture and is passed
      // over.
      if (go && go->activeInHierarchy() && WorldRectOf(go, r) && Overlap(picture, r))
        check.Problem(pictureName + " lies under " + part[1]);
    }
  if (!kind || !kind->parts) return;
  // World units to canvas units of the level as laid out.
  const float scale = LevelSpace::Scale(check.level);
  // Dividing by the level's scale undoes its shrinking on narrow screens, so the size and margin
  // limits mean the same at every shape. At scale 0.5, a part half a world unit wide counts as one
  // a full unit wide. A scale of zero or less is taken as 1.
  const float toCanvas = engine::Screen::kUnitsPerWorldUnit / (scale > 0 ? scale : 1.f);
  // This compares the text set above, so the name of the card has to be changed in both places
  // together.
  const bool card = pictureName == "the picture card";
  for (const CheckPart& part : kind->parts(check.level)) {
    if (!Inside(part.world, picture, kEdgeSlack)) {
      check.Problem(part.name + " lies outside the picture");
      // A part outside the picture gets this one line; its size and margin would add nothing.
      continue;
    }
    if (!part.aimed || part.world.width <= 0 || part.world.height <= 0) continue;
    const float across = std::min(part.world.width, part.world.height) * toCanvas;
    // Half a unit is forgiven for rounding: 63.5 units pass, 63.4 are reported.
    if (across + 0.5f < kMinAimedSize)
      check.Problem(part.name + " is " + Fmt(across) + " units across, smaller than " + Fmt(kMinAimedSize) +
                    " a finger hits");
    // The margin is about the card's own edge, so a level held to the play area skips it.
    if (!card) continue;
    // The smallest of the gaps to the left, bottom, right and top edges. It can be slightly
    // negative, because the test above lets a part reach kEdgeSlack past the edge; the message
    // then shows 0.
    const float margin = std::min({part.world.x - picture.x, part.world.y - picture.y,
                                   picture.x + picture.width - part.world.x - part.world.width,
                                   picture.y + picture.height - part.world.y - part.world.height}) *
                         toCanvas;
    if (margin + 0.5f < kMinAimedMargin)
      check.Problem(part.name + " is " + Fmt(std::max(margin, 0.f)) +
                    " units from the card's edge, nearer than " + Fmt(kMinAimedMargin));
  }
}

void ValidateCommon(LevelCheck& check, const LevelKind* kind, const std::vector<CheckGesture>& solution) {
  const BaseLevelController& level = check.level;
  if (level.levelComment.empty()) check.Problem("levelComment is empty: the riddle asks nothing");
  for (const std::string& missing : MissingLevelQuestions(level, check.number)) check.Problem(missing);
  for (const std::string& missing : MissingLevelCues(level)) check.Problem(missing);
  // Every reference a component's Fields list calls required, on the whole level.
  std::vector<const engine::GameObject*> objects = {level.gameObject()};
  // The list grows while it is walked, parents before children. The loop goes by index because
  // push_back may move the vector's storage, which would break an iterator.
  for (size_t i = 0; i < objects.size(); ++i) {
    for (const auto& c : objects[i]->components())
      for (const std::string& field : engine::MissingRequiredRefs(*c))
        check.Problem((objects[i] == level.gameObject() ? std::string() : objects[i]->name + ": ") + field +
                      " is not set");
    for (const auto& child : objects[i]->children()) objects.push_back(child.get());
  }
  // An empty levelType is accepted; only one that names a different kind than the root's is a
  // problem.
  if (!kind)
    check.Problem(std::string("the root is a ") + level.TypeName() + ", which no level kind plays");
  else if (!level.levelType.empty() && level.levelType != kind->name)
    check.Problem("levelType is \"" + level.levelType + "\" but the root is a " + level.TypeName() +
                  ", which plays \"" + kind->name + "\"");
  if (level.tutorial && kind && !kind->tutorialHand)
    check.Problem(std::string("tutorial is set but a ") + level.TypeName() + " has no tutorial hand to show");
  if (level.tutorial && level.hintLesson)
    check.Problem("tutorial and hintLesson are both set: the hand can teach one thing at a time");

  // The tools look at these layers only; a collider elsewhere is dead weight
  // or a mistake.
  const int tested =
      engine::LayerMask::Of({engine::Layer::PassPoint, engine::Layer::PassBox, engine::Layer::MoveItem});
  for (const engine::Collider2D* c : CollidersOf(level)) {
    const int layer = c->gameObject()->layer;
    // Shifts the mask so that the collider's layer is the lowest bit: for layer 9, bit 9 of
    // `tested` decides.
    if (!((tested >> layer) & 1))
      check.Problem("collider on " + c->gameObject()->name + " is on layer " + std::to_string(layer) + " \"" +
                    engine::LayerMask::LayerToName(layer) + "\", which no tool tests");
  }

  if (solution.empty()) check.Problem("no solution stored (LevelSolution.solution)");
  for (size_t s = 0; s < solution.size(); ++s) {
    const CheckGesture& gesture = solution[s];
    if (gesture.points.empty()) check.Problem("solution gesture " + std::to_string(s) + " has no points");
    for (const Vector2& p : gesture.points)
      if (!OnScreen(p)) {
        check.Problem("solution gesture " + std::to_string(s) + " leaves the screen at " + Fmt(p) +
                      " (world units)");
        // One line per gesture is enough, so the first point off the screen ends the search in it.
        break;
      }
  }
}

}  // namespace levelcheck
