// The scan level as a kind: played with the lens; checked by its lens, its
// items and tray; solved by resting the lens on each thing to find; a sweep
// over empty ground and a lens that crosses everything quickly must not win.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/scan/LensTool.h"
#include "game/kinds/scan/ScanLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/LevelSpace.h"
#include "game/levels/checker/KindCheckHelpers.h"
#include "game/tutorial/TutorialController.h"

namespace {

using engine::Vector2;

// How far beside a thing to find the near miss rests the lens, world units.
constexpr float kNearMiss = 0.1f;
constexpr int kTargetMask = engine::LayerMask::Of({engine::Layer::PassBox, engine::Layer::PassPoint});
// Frames of rest that make sure of a report: the resting dwell and a margin.
constexpr int kDwellFrames = static_cast<int>(LensTool::kRestingDwell * 60.f) + 5;

// Where the finger goes for the lens to sit on p (the lift grows with the picture).
Vector2 FingerFor(Vector2 lensPoint) {
  return lensPoint - Vector2{0, LensTool::kLift * LevelSpace::LiveScale()};
}

bool IsTargetCollider(const engine::Collider2D& c) {
  const int layer = c.gameObject()->layer;
  return layer == engine::Layer::PassBox || layer == engine::Layer::PassPoint;
}

void Validate(LevelCheck& check) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&check.level);
  if (!scan) return check.Problem("the root is not a ScanLevelController");
  if (scan->numItem <= 0)
    check.Problem("numItem is " + std::to_string(scan->numItem) + "; it must be 1 or more");
  if (scan->HideBase && !scan->Win) check.Problem("Win must be set when HideBase is");
  if (const engine::CharacterAnimation* anim = scan->Anim.Get())
    KindChecks::RequireAnimations(check, *anim, {"quest", "solve"});
  if (check.level.tutorial && scan->FindItem.empty())
    check.Problem("level 10 shows the scan tutorial, which needs a first item in FindItem");

  if (!scan->IsFindItem) {
    if (KindChecks::Targets(check.level).empty())
      check.Problem("nothing to find: no collider on PassBox or PassPoint");
    return;
  }
  if (scan->FindItem.empty()) check.Problem("IsFindItem is set but FindItem is empty");
  for (size_t k = 0; k < scan->FindItem.size(); ++k) {
    const engine::Transform* item = scan->FindItem[k].Get();
    const std::string name = "FindItem[" + std::to_string(k) + "]";
    if (!item) {
      check.Problem(name + " is missing");
      continue;
    }
    bool findable = false;
    for (const engine::Collider2D* c : item->gameObject()->GetComponents<engine::Collider2D>())
      findable = findable || IsTargetCollider(*c);
    if (!findable)
      check.Problem(name + " (" + item->gameObject()->name + ") has no collider on PassBox or PassPoint");
    const engine::Transform* parent = item->parent();
    if (!parent || parent->gameObject()->name != ScanLevelController::kItemsParent)
      check.Problem(name + " (" + item->gameObject()->name + ") is not a child of \"Items\"");
  }
  if (static_cast<int>(scan->ItemBox.size()) < scan->numItem)
    check.Problem("ItemBox has " + std::to_string(scan->ItemBox.size()) + " boxes but up to numItem " +
                  std::to_string(scan->numItem) + " reports fill them");
  for (size_t k = 0; k < scan->ItemBox.size(); ++k)
    if (!scan->ItemBox[k]) check.Problem("ItemBox[" + std::to_string(k) + "] is missing");
  if (scan->numItem > static_cast<int>(scan->FindItem.size()))
    check.Problem("numItem " + std::to_string(scan->numItem) + " is more than the " +
                  std::to_string(scan->FindItem.size()) + " items to find");
  // Every report advances the tray, so the lens must find nothing but the items.
  for (const engine::Collider2D* c : KindChecks::Targets(check.level)) {
    bool listed = false;
    for (const auto& item : scan->FindItem) listed = listed || (item && item.Get() == c->transform());
    if (!listed) check.Problem(c->gameObject()->Path() + " can be found by the lens but is not in FindItem");
  }
}

// Lens points of the things to find: the listed items, or the first target.
std::vector<Vector2> FindPoints(const ScanLevelController& scan) {
  std::vector<Vector2> out;
  if (scan.IsFindItem) {
    for (const auto& item : scan.FindItem)
      if (item) out.push_back(item->position().xy());
  } else if (const auto targets = KindChecks::Targets(scan); !targets.empty()) {
    out.push_back(targets.front()->bounds().Center());
  }
  return out;
}

std::vector<CheckGesture> Solution(const BaseLevelController& level) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  if (!scan) return {};
  CheckGesture g;
  g.what = "the lens resting on each thing to find";
  const std::vector<Vector2> points = FindPoints(*scan);
  for (size_t k = 0; k < points.size(); ++k) {
    g.points.push_back(FingerFor(points[k]));
    int rest = kDwellFrames;
    if (scan->IsFindItem && k < scan->ItemBox.size() && scan->ItemBox[k]) {
      // Wait for the flight to the box too, so the last verdict is in before the lift.
      const float flight =
          Vector2::Distance(points[k], scan->ItemBox[k]->position().xy()) / ScanLevelController::kFlightSpeed;
      rest += static_cast<int>(std::ceil(flight * 60.f)) + 5;
    } else if (!scan->IsFindItem) {
      rest += scan->numItem;  // a report every frame until the count reaches numItem
    }
    g.restFrames.push_back(rest);
  }
  if (g.points.size() == 1) {
    g.points.push_back(g.points.front());
    g.restFrames.push_back(0);
  }
  return g.points.empty() ? std::vector<CheckGesture>{} : std::vector<CheckGesture>{g};
}

// A point of `area` where the lens answers with reaction `r`: off every
// target, and not taken by a reaction listed before it. The centre first,
// then a grid over the area.
std::optional<Vector2> DecoyPoint(const BaseLevelController& level, const Reaction& r,
                                  const engine::Rect& area) {
  const LevelReactions* all = Reactions::Of(level);
  auto answers = [&](Vector2 p) {
    const int i = Reactions::MatchOn(level, p);
    if (i < 0 || KindChecks::OverTarget(p)) return false;
    const Reaction& hit = all->reactions[static_cast<size_t>(i)];
    return hit.on == r.on && hit.play == r.play;
  };
  if (!all) return std::nullopt;
  if (answers(area.Center())) return area.Center();
  constexpr int kSteps = 6;
  for (int y = 1; y < kSteps; ++y)
    for (int x = 1; x < kSteps; ++x) {
      const Vector2 p{area.x + area.width * static_cast<float>(x) / kSteps,
                      area.y + area.height * static_cast<float>(y) / kSteps};
      if (answers(p)) return p;
    }
  return std::nullopt;
}

// A decoy's wrong attempt: the lens travels from where it waits to the
// reaction's object and rests there as long as a find would take.
std::optional<CheckGesture> DecoyReaction(const BaseLevelController& level, const Reaction& r,
                                          std::string& problem) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  if (!scan) {
    problem = "the root is not a ScanLevelController";
    return std::nullopt;
  }
  if (r.on.empty()) {
    problem = "a scan level's reaction names the object the lens rests \"on\"";
    return std::nullopt;
  }
  const engine::GameObject* spot = Reactions::Named(level, r.on);
  engine::Rect area;
  if (!spot || !spot->activeInHierarchy() || !Payoff::DrawnBounds(*spot, area)) {
    problem = "no object \"" + r.on + "\" shows";
    return std::nullopt;
  }
  const std::optional<Vector2> at = DecoyPoint(level, r, area);
  if (!at) {
    problem = "the lens cannot rest on \"" + r.on + "\" off every target and earlier reaction";
    return std::nullopt;
  }
  CheckGesture g;
  g.what = "the lens resting on " + r.on;
  if (const engine::RectTransform* lens = scan->ScanTool.Get())
    g.points.push_back(FingerFor(lens->position().xy()));
  g.points.push_back(FingerFor(*at));
  g.restFrames.assign(g.points.size(), 0);
  g.restFrames.back() = kDwellFrames;
  if (g.points.size() == 1) {
    g.points.push_back(g.points.front());
    g.restFrames.push_back(0);
  }
  return g;
}

std::vector<CheckGesture> WrongGestures(const BaseLevelController& level, const std::vector<CheckGesture>&) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  if (!scan) return {};
  std::vector<CheckGesture> out;
  // The decoys first: the wrong attempts the level expects (the demo shows the first).
  if (const LevelReactions* all = Reactions::Of(level))
    for (const Reaction& r : all->reactions) {
      std::string problem;  // the checker reports it when it plays the reactions
      if (std::optional<CheckGesture> decoy = DecoyReaction(level, r, problem))
        out.push_back(std::move(*decoy));
    }
  const Vector2 centre = level.transform()->position().xy();
  const Vector2 empty = KindChecks::FreeSpot(level, centre);
  if (!KindChecks::OverTarget(empty)) {
    CheckGesture miss;
    miss.what = "a lens resting on empty ground";
    miss.points = {FingerFor(empty), FingerFor(empty)};
    miss.restFrames = {120, 0};
    out.push_back(miss);
  }
  const std::vector<Vector2> points = FindPoints(*scan);
  // The near miss: the solution's rests, each just beside its thing to find.
  const std::vector<CheckGesture> right = Solution(level);
  if (!right.empty()) {
    CheckGesture near = right.front();
    near.what = "the lens resting just short of each thing to find";
    const engine::RectTransform* lens = scan->ScanTool.Get();
    const Vector2 from = lens ? lens->position().xy() : centre;
    bool clear = true;
    for (size_t k = 0; k < points.size() && k < near.points.size() && clear; ++k) {
      engine::Collider2D* thing = engine::Physics2D::OverlapPoint(points[k], kTargetMask);
      if (!thing) continue;
      const Vector2 shy = KindChecks::JustOutside(thing->bounds(), from, kNearMiss);
      clear = !KindChecks::OverTarget(shy);
      near.points[k] = FingerFor(shy);
    }
    if (clear) out.push_back(std::move(near));
  }
  if (!points.empty()) {
    CheckGesture quick;
    quick.what = "a lens that crosses every thing to find too fast";
    quick.stepLength = 0.3f;  // a target half a unit wide sees the lens for two frames
    quick.points.push_back(FingerFor(points.front() - Vector2{1.5f, 0}));
    for (const Vector2 p : points) quick.points.push_back(FingerFor(p));
    quick.points.push_back(FingerFor(points.back() + Vector2{1.5f, 0}));
    out.push_back(quick);
  }
  return out;
}

// The things to find and the tray's boxes they fly to.
std::vector<CheckPart> Parts(const BaseLevelController& level) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  if (!scan) return {};
  std::vector<CheckPart> out;
  CheckPart part;
  if (scan->IsFindItem) {
    for (const auto& item : scan->FindItem)
      if (item && KindChecks::PartOf(*item->gameObject(), "FindItem", part)) out.push_back(part);
    for (const auto& box : scan->ItemBox)
      if (box && KindChecks::PartOf(*box->gameObject(), "ItemBox", part)) {
        part.aimed = false;  // found items fly there; nothing aims at it
        out.push_back(part);
      }
  } else {
    for (engine::Collider2D* c : KindChecks::Targets(level))
      out.push_back({"target \"" + c->gameObject()->name + "\"", c->bounds()});
  }
  return out;
}

// The hand carries the lens to the first item to find. The lens floats
// above the finger, so the hand goes where the finger must be for the lens
// to cover the item.
void PlayScanHand(TutorialController& hand, BaseLevelController& level) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  const engine::RectTransform* lens = scan ? scan->ScanTool.Get() : nullptr;
  const engine::Transform* item = scan && !scan->FindItem.empty() ? scan->FindItem.front().Get() : nullptr;
  if (!lens || !item) {
    engine::Log::Info("TutorialController: " + level.gameObject()->name +
                      " has no lens and item to show the scan with");
    return;
  }
  const engine::Vector3 lift{0, LensTool::kLift * LevelSpace::LiveScale(), 0};
  hand.PlayTravel(lens->position() - lift, item->position() - lift);
}

std::vector<std::string> ScanVariantsOf(const BaseLevelController& level) {
  const auto* scan = dynamic_cast<const ScanLevelController*>(&level);
  if (!scan) return {};
  return {scan->IsFindItem ? "find-items" : "plain"};
}

const bool kKind = LevelKinds::Register({
    .controller = "ScanLevelController",
    .name = "Scan",
    .makeTool = [] { return std::make_unique<LensTool>(); },
    .background = "Scan",
    .tutorialHand = PlayScanHand,
    .failureCue = "cue.scan",
    .failureCueText = "Not that one \u2014 keep looking!",
    .validate = Validate,
    .defaultSolution = Solution,
    .wrongGestures = WrongGestures,
    .parts = Parts,
    .reactionGesture = DecoyReaction,
    .variants = {"plain", "find-items"},
    .variantsOf = ScanVariantsOf,
});

}  // namespace
