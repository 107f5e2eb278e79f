// The move level and its two relatives as kinds, all played with the drag:
// one item onto a target, several items each onto its own target, several
// items in a fixed order. They share the drag, the background and (but for
// the sorted one) the tutorial hand. The checker hooks
// check the items, targets and lists each kind relies on, solve the level by
// dragging the right items where they belong, and make sure a wrong item, a
// wrong target or the wrong order does not win.
#include <memory>
#include <string>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Image.h"
#include "game/kinds/LevelKind.h"
#include "game/kinds/move/DragTool.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"
#include "game/kinds/move/MoveLevelController.h"
#include "game/kinds/move/MoveMultiSortLevelController.h"
#include "game/kinds/move/MultiMoveLevelController.h"
#include "game/levels/LevelPayoff.h"
#include "game/levels/LevelReactions.h"
#include "game/levels/checker/KindCheckHelpers.h"
#include "game/tutorial/TutorialController.h"

namespace {

using engine::Vector2;
using Items = std::vector<engine::Handle<engine::RectTransform>>;

// How far outside a target a near miss lets go, world units.
constexpr float kNearMiss = 0.12f;

std::unique_ptr<TouchTool> MakeDrag() { return std::make_unique<DragTool>(); }

// Null stands for an index past the end, an empty handle and an object without the component
// alike. The loops below skip such entries, while ValidateItems tells the first two cases from the
// third for the report.
const LevelMoveItemController* ItemAt(const Items& items, size_t k) {
  const engine::RectTransform* rect = k < items.size() ? items[k].Get() : nullptr;
  return rect ? rect->gameObject()->GetComponent<LevelMoveItemController>() : nullptr;
}

Vector2 WorldOf(const engine::Component& c) { return c.transform()->position().xy(); }

// Every entry: a rect object with a LevelMoveItemController and a collider on "MoveItem".
void ValidateItems(LevelCheck& check, const Items& items) {
  // Problems are collected, not thrown, so the remaining checks still run and one pass can report
  // several faults of a level.
  if (items.empty()) check.Problem("MoveItem is empty: there is nothing to drag");
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string name = "MoveItem[" + std::to_string(k) + "]";
    const engine::RectTransform* rect = items[k].Get();
    if (!rect) {
      check.Problem(name + " is missing");
      // The checks below read through rect, so a missing entry must end its turn here.
      continue;
    }
    if (!rect->gameObject()->GetComponent<LevelMoveItemController>())
      check.Problem(name + " (" + rect->gameObject()->name + ") has no LevelMoveItemController");
    // A wrong layer and a missing collider share one message. This test does not depend on the one
    // above, so a single item can be reported twice.
    if (rect->gameObject()->layer != engine::Layer::MoveItem ||
        !rect->gameObject()->GetComponent<engine::Collider2D>())
      check.Problem(name + " (" + rect->gameObject()->name + ") needs a collider on the MoveItem layer");
  }
}

// Takes the first target whose marker carries the id, so with two equal ids the later one is never
// returned. Targets without a LevelMovePointController are passed over, and null means that no
// marker matched.
engine::Collider2D* TargetWithId(const BaseLevelController& level, int id) {
  for (engine::Collider2D* c : KindChecks::Targets(level)) {
    const auto* point = c->gameObject()->GetComponent<LevelMovePointController>();
    if (point && point->id == id) return c;
  }
  return nullptr;
}

// Where the single-item level's right item goes: WinPoint's target, else the first target.
engine::Collider2D* MainTarget(const MoveLevelController& move) {
  // A WinPoint that is set but has no Collider2D on the same object does not end the search: the
  // first target is used, as when WinPoint is unset. The result is null only when the level has no
  // target at all.
  if (const engine::GameObject* point = move.WinPoint.Get())
    if (auto* c = point->GetComponent<engine::Collider2D>()) return c;
  const auto targets = KindChecks::Targets(move);
  return targets.empty() ? nullptr : targets.front();
}

// Builds a straight two-point drag. The start is read from the item's transform when the gesture
// is built, not when it is played, so a list of gestures describes the layout at that moment.
// Passing the item's own position as the end makes the gesture a tap.
CheckGesture Drag(const engine::Component& item, Vector2 to, std::string what) {
  CheckGesture g;
  g.points = {WorldOf(item), to};
  g.what = std::move(what);
  return g;
}

// --- Move ---

void ValidateMoveCommon(LevelCheck& check, const MoveLevelController& move) {
  // These checks hold for the single-item and the multi-move kind alike, and ValidateMultiMove
  // adds its own after them. Broken entries are reported here first, so the loop below can skip
  // them silently.
  ValidateItems(check, move.MoveItem);
  bool anyRight = false;
  for (size_t k = 0; k < move.MoveItem.size(); ++k)
    if (const auto* item = ItemAt(move.MoveItem, k)) anyRight = anyRight || item->IsRightItem;
  if (!anyRight) check.Problem("no item in MoveItem has IsRightItem set: the level cannot be solved");
  if (KindChecks::Targets(move).empty()) check.Problem("no target: no collider on PassBox or PassPoint");
  if (move.GameOver && !move.Base) check.Problem("Base must be set when GameOver is");
  // Anim may be unset, and then no clips are demanded.
  if (const engine::CharacterAnimation* anim = move.Anim.Get())
    KindChecks::RequireAnimations(check, *anim, {"quest", "solve", "end"});
  // PlayMoveHand travels from the first MoveItem entry to WinPoint; when either is absent it only
  // writes a log line and the tutorial shows no hand.
  if (check.level.tutorial && (move.MoveItem.empty() || !move.WinPoint))
    check.Problem("level 1 shows the move tutorial, which needs a first MoveItem and a WinPoint");
  if (move.IsFreeMove && move.MoveItem.empty()) check.Problem("a free-moving hint needs a first MoveItem");
}

void ValidateMove(LevelCheck& check) {
  // The cast also succeeds for a MultiMoveLevelController, which derives from this class; the
  // rules special to that kind are checked by ValidateMultiMove.
  const auto* move = dynamic_cast<const MoveLevelController*>(&check.level);
  if (!move) return check.Problem("the root is not a MoveLevelController");
  ValidateMoveCommon(check, *move);
}

// Searches in list order and returns the first item whose flag equals the argument, so with
// several right items the earliest one stands for the level in both the solution and the wrong
// gestures.
const LevelMoveItemController* FirstItem(const MoveLevelController& move, bool right) {
  for (size_t k = 0; k < move.MoveItem.size(); ++k)
    if (const auto* item = ItemAt(move.MoveItem, k); item && item->IsRightItem == right) return item;
  return nullptr;
}

// Yields one gesture, or an empty list when there is no right item or, on a level that is not
// reversed, no target. A reversed level is solved the other way round: the right item must end off
// every target, so no target is looked up for it.
std::vector<CheckGesture> MoveSolution(const BaseLevelController& level) {
  const auto* move = dynamic_cast<const MoveLevelController*>(&level);
  const LevelMoveItemController* item = move ? FirstItem(*move, true) : nullptr;
  // A null move also leaves item null, so this one test covers the failed cast and allows move to
  // be read below.
  if (!item) return {};
  if (move->IsReverse)
    return {Drag(*item, KindChecks::FreeSpot(level, WorldOf(*item)), "the right item off every target")};
  engine::Collider2D* target = MainTarget(*move);
  if (!target) return {};
  return {Drag(*item, target->bounds().Center(), "the right item onto the target")};
}

// Each wrong item is taken to the place that would win for the right one, so only the item's flag
// can make the attempt fail. After that the right item itself is misplaced, in a way that depends
// on whether the level is reversed.
std::vector<CheckGesture> MoveWrong(const BaseLevelController& level, const std::vector<CheckGesture>&) {
  const auto* move = dynamic_cast<const MoveLevelController*>(&level);
  if (!move) return {};
  std::vector<CheckGesture> out;
  engine::Collider2D* target = MainTarget(*move);
  for (size_t k = 0; k < move->MoveItem.size(); ++k) {
    const LevelMoveItemController* item = ItemAt(move->MoveItem, k);
    if (!item || item->IsRightItem) continue;
    // On a reversed level the winning place is a spot free of targets. Otherwise it is the middle
    // of the main target, and with no target the item's own position is used, which turns the drag
    // into a tap.
    const Vector2 to = move->IsReverse ? KindChecks::FreeSpot(level, WorldOf(*item))
                       : target        ? target->bounds().Center()
                                       : WorldOf(*item);
    out.push_back(
        Drag(*item, to, "a wrong item (" + item->gameObject()->name + ") where the right one goes"));
  }
  if (const LevelMoveItemController* right = FirstItem(*move, true)) {
    const Vector2 home = WorldOf(*right);
    // The near miss: the right item let go just short of its target.
    if (!move->IsReverse && target) {
      // The spot is found from the target's bounds, the item's start and the 0.12 unit margin. It
      // is then tested against the targets again, because a point just outside this one may lie on
      // a neighbour. An item that already starts over a target is left out too: a drag is also
      // judged at pick-up and on the way, so it could win before the release.
      const Vector2 shy = KindChecks::JustOutside(target->bounds(), home, kNearMiss);
      if (!KindChecks::OverTarget(shy) && !KindChecks::OverTarget(home))
        out.push_back(Drag(*right, shy, "the right item dropped just outside its target"));
    }
    if (!move->IsReverse) {
      // The search starts one unit to the right of home, not at home, so that the item is really
      // carried somewhere. The spot found is still tested before it is used.
      const Vector2 away = KindChecks::FreeSpot(level, home + Vector2{1, 0});
      if (!KindChecks::OverTarget(home) && !KindChecks::OverTarget(away))
        out.push_back(Drag(*right, away, "the right item dropped away from every target"));
    } else if (KindChecks::OverTarget(home)) {
      // On a reversed level, lifting the item and letting go at the same point leaves it over its
      // target, which must not count as moved off. If the item does not start on a target there is
      // nothing to test, and no gesture is added.
      CheckGesture tap = Drag(*right, home, "a tap on the right item, which stays on its target");
      out.push_back(tap);
    }
  }
  return out;
}

// --- Multi-move ---

void ValidateMultiMove(LevelCheck& check) {
  const auto* multi = dynamic_cast<const MultiMoveLevelController*>(&check.level);
  if (!multi) return check.Problem("the root is not a MultiMoveLevelController");
  ValidateMoveCommon(check, *multi);
  // CheckWin places an item by comparing its ItemId with the id of the target under it, and over
  // no target there is no id to compare.
  if (multi->IsReverse)
    check.Problem("IsReverse: a reversed multi-move level has no target to place an item on");
  // Counts the items the player has to place, for the comparison with itemsToPlace() at the end.
  int right = 0;
  for (size_t k = 0; k < multi->MoveItem.size(); ++k) {
    const LevelMoveItemController* item = ItemAt(multi->MoveItem, k);
    if (!item || !item->IsRightItem) continue;
    ++right;
    const int id = item->ItemId;
    const std::string name = item->gameObject()->name + " (ItemId " + std::to_string(id) + ")";
    // A usable ItemId runs from 0 to n - 1: with three entries 0, 1 and 2 fit, while 3 and -1 do
    // not. The same id indexes all three lists in PlaceByLists, so the shortest list sets the
    // limit.
    const auto fits = [id](size_t n) { return id >= 0 && static_cast<size_t>(id) < n; };
    if (!fits(multi->itemWinPos().size()) || !fits(multi->itemWinRos().size()) ||
        !fits(multi->itemWinScale().size()))
      check.Problem(name + ": ItemId is outside ItemWinPos/ItemWinRos/ItemWinScale (" +
                    std::to_string(multi->itemWinPos().size()) + "/" +
                    std::to_string(multi->itemWinRos().size()) + "/" +
                    std::to_string(multi->itemWinScale().size()) + " entries)");
    // Without a matching marker CheckWin would send this item home on every drop, and the count
    // needed to win could not be reached.
    if (!TargetWithId(*multi, id))
      check.Problem(name + ": no target has a LevelMovePointController with that id");
  }
  // The level ends when the number of placed items equals itemsToPlace(). With three entries and
  // two right items the count stops at 2 and the level never ends; with two entries and three
  // right items it ends while one is still unplaced.
  if (multi->itemsToPlace() != right)
    check.Problem("ItemWinPos has " + std::to_string(multi->itemsToPlace()) + " entries but there are " +
                  std::to_string(right) + " right items to place");
}

// One drag for each right item, in list order, though the controller only counts placements and
// would accept another order. An item without a matching target gets no gesture here;
// ValidateMultiMove reports it.
std::vector<CheckGesture> MultiMoveSolution(const BaseLevelController& level) {
  const auto* multi = dynamic_cast<const MultiMoveLevelController*>(&level);
  if (!multi) return {};
  std::vector<CheckGesture> out;
  for (size_t k = 0; k < multi->MoveItem.size(); ++k) {
    const LevelMoveItemController* item = ItemAt(multi->MoveItem, k);
    if (!item || !item->IsRightItem) continue;
    if (engine::Collider2D* target = TargetWithId(level, item->ItemId))
      out.push_back(
          Drag(*item, target->bounds().Center(), item->gameObject()->name + " onto its own target"));
  }
  return out;
}

// Gives each item at most one drag, onto the first target that is not its own. A wrong item has no
// target of its own, so the first one in the list serves.
std::vector<CheckGesture> MultiMoveWrong(const BaseLevelController& level, const std::vector<CheckGesture>&) {
  const auto* multi = dynamic_cast<const MultiMoveLevelController*>(&level);
  if (!multi) return {};
  std::vector<CheckGesture> out;
  for (size_t k = 0; k < multi->MoveItem.size(); ++k) {
    const LevelMoveItemController* item = ItemAt(multi->MoveItem, k);
    if (!item) continue;
    for (engine::Collider2D* c : KindChecks::Targets(level)) {
      const auto* point = c->gameObject()->GetComponent<LevelMovePointController>();
      // A right item skips only the marker with its own id. With ItemId 1 and targets marked 1 and
      // 2, the first is passed over and the second used. A target without a marker counts as wrong
      // too, as it does in CheckWin. If its own target is the only one, the item adds no gesture.
      if (item->IsRightItem && point && point->id == item->ItemId) continue;
      out.push_back(
          Drag(*item, c->bounds().Center(),
               item->gameObject()->name + " onto " + c->gameObject()->name + ", not its own target"));
      break;  // one wrong target per item is enough
    }
  }
  return out;
}

// --- Multi-sort ---

engine::Collider2D* SortTarget(const BaseLevelController& level) {
  // Any target will do, because the multi-sort CheckWin asks only whether the item is over a
  // target, not which one.
  const auto targets = KindChecks::Targets(level);
  return targets.empty() ? nullptr : targets.front();
}

void ValidateMultiSort(LevelCheck& check) {
  const auto* sort = dynamic_cast<const MoveMultiSortLevelController*>(&check.level);
  if (!sort) return check.Problem("the root is not a MoveMultiSortLevelController");
  ValidateItems(check, sort->MoveItem);
  // CheckWin advances only on an expected item that has the flag, so one entry without it would
  // block every item after it. Entries that ItemAt cannot resolve were already reported by
  // ValidateItems.
  for (size_t k = 0; k < sort->MoveItem.size(); ++k)
    if (const auto* item = ItemAt(sort->MoveItem, k); item && !item->IsRightItem)
      check.Problem("MoveItem[" + std::to_string(k) + "] has IsRightItem clear: it can never be sorted");
  // Pictures matter only when Item is set, since ShowStage returns early without it. Three items
  // pass through stages 0 to 3 and so need four pictures, the last of them shown as the final item
  // is sorted.
  if (sort->Item && sort->ItemSprites.size() < sort->MoveItem.size() + 1)
    check.Problem("ItemSprites has " + std::to_string(sort->ItemSprites.size()) + " stage pictures; " +
                  std::to_string(sort->MoveItem.size()) + " items need " +
                  std::to_string(sort->MoveItem.size() + 1));
  if (!SortTarget(*sort)) check.Problem("no target: no collider on PassBox or PassPoint");
  // A reaction answers an item let go out of order; the first one never is.
  const engine::RectTransform* first = sort->MoveItem.empty() ? nullptr : sort->MoveItem.front().Get();
  // Nor can the first item come up later in the wrong turn, because it is switched off once
  // sorted. Reactions refer to their item by object name, so names are compared here.
  if (const LevelReactions* listed = Reactions::Of(*sort); listed && first)
    for (size_t r = 0; r < listed->reactions.size(); ++r)
      if (listed->reactions[r].item == first->gameObject()->name)
        check.Problem("reaction " + std::to_string(r) + ": " + first->gameObject()->name +
                      " comes first in the order, so it is never out of order");
  // Three items need "quest", "quest1" and "quest2" besides the two closing clips. There is no
  // "quest3", because sorting the last item goes to OnLevelEnd instead of a further waiting clip.
  if (const engine::CharacterAnimation* anim = sort->Anim.Get()) {
    std::vector<std::string> names;
    for (size_t k = 0; k < sort->MoveItem.size(); ++k)
      names.push_back(MoveMultiSortLevelController::StageAnimation(static_cast<int>(k)));
    names.insert(names.end(), {"solve", "end"});
    KindChecks::RequireAnimations(check, *anim, names);
  }
}

// The order of the gestures is the solution here: each drag is accepted only while its item is the
// expected one, so they must be played in list order. The label counts from 1 while the index
// counts from 0.
std::vector<CheckGesture> MultiSortSolution(const BaseLevelController& level) {
  const auto* sort = dynamic_cast<const MoveMultiSortLevelController*>(&level);
  engine::Collider2D* target = sort ? SortTarget(level) : nullptr;
  if (!target) return {};
  std::vector<CheckGesture> out;
  for (size_t k = 0; k < sort->MoveItem.size(); ++k)
    if (const auto* item = ItemAt(sort->MoveItem, k))
      out.push_back(
          Drag(*item, target->bounds().Center(), "item " + std::to_string(k + 1) + " of the order"));
  return out;
}

std::vector<CheckGesture> MultiSortWrong(const BaseLevelController& level, const std::vector<CheckGesture>&) {
  const auto* sort = dynamic_cast<const MoveMultiSortLevelController*>(&level);
  engine::Collider2D* target = sort ? SortTarget(level) : nullptr;
  // With a single item no wrong order exists, so there is nothing to try. A failed cast leaves
  // target null and ends here as well.
  if (!target || sort->MoveItem.size() < 2) return {};
  const LevelMoveItemController* second = ItemAt(sort->MoveItem, 1);
  if (!second) return {};
  // At the start the first entry is expected, so dropping the second one on a valid target fails
  // for its place in the order alone.
  return {Drag(*second, target->bounds().Center(), "the second item of the order first")};
}

// --- What must lie inside the picture, for all three ---

// The items to drag and the targets they go to (WinPoint among them).
std::vector<CheckPart> MoveParts(const BaseLevelController& level) {
  // A multi-move level is caught by the first cast, as its controller derives from
  // MoveLevelController. Multi-sort has a separate base and needs the second one.
  const auto* move = dynamic_cast<const MoveLevelController*>(&level);
  const auto* sort = dynamic_cast<const MoveMultiSortLevelController*>(&level);
  const Items* items = move ? &move->MoveItem : sort ? &sort->MoveItem : nullptr;
  std::vector<CheckPart> out;
  // One scratch value serves all items: PartOf fills it and its result decides whether a copy goes
  // into the list.
  CheckPart part;
  if (items)
    for (const auto& item : *items)
      if (item && KindChecks::PartOf(*item->gameObject(), "MoveItem", part)) out.push_back(part);
  for (engine::Collider2D* c : KindChecks::Targets(level)) {
    // A target is listed when it carries a marker or is the level's WinPoint; a plain collider
    // that is neither is left out. Multi-sort has no WinPoint, so there only marked targets are
    // listed.
    const bool winPoint = move && move->WinPoint.Get() == c->gameObject();
    if (winPoint || c->gameObject()->GetComponent<LevelMovePointController>())
      out.push_back({std::string(winPoint ? "WinPoint" : "target") + " \"" + c->gameObject()->name + "\"",
                     c->bounds()});
  }
  return out;
}

// The drag hand: from the first item to the target it belongs on.
void PlayMoveHand(TutorialController& hand, BaseLevelController& level) {
  const auto* move = dynamic_cast<const MoveLevelController*>(&level);
  const engine::RectTransform* item =
      move && !move->MoveItem.empty() ? move->MoveItem.front().Get() : nullptr;
  const engine::GameObject* target = move ? move->WinPoint.Get() : nullptr;
  // A missing end of the path is logged as information, and the level goes on without the hand.
  if (!item || !target) {
    engine::Log::Info("TutorialController: " + level.gameObject()->name +
                      " has no item and target to show the drag with");
    return;
  }
  hand.PlayTravel(item->position(), target->transform()->position());
}

// A reaction's wrong attempt: its item dragged onto the middle of its
// target (the first target when it names none, which a reaction without a
// target matches anywhere off a right answer).
std::optional<CheckGesture> DropReaction(const BaseLevelController& level, const Reaction& r,
                                         std::string& problem) {
  // The item is looked up by the name the reaction gives and must have drawn bounds. On failure
  // the reason goes into problem and nothing is returned; on success problem is left untouched.
  const engine::GameObject* item = Reactions::Named(level, r.item);
  engine::Rect itemAt;
  if (!item || !Payoff::DrawnBounds(*item, itemAt)) {
    problem = "no item \"" + r.item + "\" shows";
    return std::nullopt;
  }
  engine::Rect targetAt;
  if (!r.target.empty()) {
    const engine::GameObject* target = Reactions::Named(level, r.target);
    if (!target || !Payoff::AreaOf(*target, targetAt)) {
      problem = "no target \"" + r.target + "\" shows";
      return std::nullopt;
    }
  } else {
    // Only the first target is tried here, even when the level has several.
    const auto targets = KindChecks::Targets(level);
    if (targets.empty() || !Payoff::AreaOf(*targets.front()->gameObject(), targetAt)) {
      problem = "the level has no target to drop \"" + r.item + "\" on";
      return std::nullopt;
    }
  }
  // The drag starts at the centre of what is drawn, unlike Drag, which starts at the transform's
  // position; the two need not coincide.
  return CheckGesture{.points = {itemAt.Center(), targetAt.Center()},
                      .what = "a drag of " + r.item + " onto " + (r.target.empty() ? "a target" : r.target)};
}

// Which ways of playing a single-item level are on: an item that goes off
// every target, one that stays where it is dropped, a picture for a wrong
// item, the winner that stays on show; none of them is the plain level.
std::vector<std::string> MoveVariantsOf(const BaseLevelController& level) {
  // The flags are independent, so one level can report several variants: reversed together with
  // free-moving gives both names. Each name pushed here also appears in the variants list of the
  // kMove registration, and the two should be changed together.
  const auto* move = dynamic_cast<const MoveLevelController*>(&level);
  if (!move) return {};
  std::vector<std::string> on;
  if (move->IsReverse) on.push_back("reversed");
  if (move->IsFreeMove) on.push_back("free-moving");
  if (move->GameOver) on.push_back("game over");
  if (move->IsItemRemain) on.push_back("item stays");
  // IsItemRemain does not take part in this test, so a level with that flag alone reports both
  // "item stays" and "plain".
  if (!move->IsReverse && !move->IsFreeMove && !move->GameOver) on.push_back("plain");
  return on;
}

// The constant exists so that Register runs during static initialization. All three registrations
// share the name, tool and background and are told apart by the controller string, so a renamed
// controller class needs its string changed here too.
const bool kMove = LevelKinds::Register({
    .controller = "MoveLevelController",
    .name = "Move",
    .makeTool = MakeDrag,
    .background = "Move",
    .tutorialHand = PlayMoveHand,
    .failureCue = "cue.move",
    .failureCueText = "Not there \u2014 try another spot!",
    .validate = ValidateMove,
    .defaultSolution = MoveSolution,
    .wrongGestures = MoveWrong,
    .parts = MoveParts,
    .reactionGesture = DropReaction,
    .variants = {"plain", "reversed", "free-moving", "game over", "item stays"},
    .variantsOf = MoveVariantsOf,
});
// Differs from the single-item kind in its validation and its gestures. The variant is fixed, so
// flags such as IsItemRemain do not alter what is reported.
const bool kMultiMove = LevelKinds::Register({
    .controller = "MultiMoveLevelController",
    .name = "Move",
    .makeTool = MakeDrag,
    .background = "Move",
    .tutorialHand = PlayMoveHand,
    .failureCue = "cue.move",
    .failureCueText = "Not there \u2014 try another spot!",
    .validate = ValidateMultiMove,
    .defaultSolution = MultiMoveSolution,
    .wrongGestures = MultiMoveWrong,
    .parts = MoveParts,
    .reactionGesture = DropReaction,
    .variants = {"multi-move"},
    .variantsOf = [](const BaseLevelController&) { return std::vector<std::string>{"multi-move"}; },
});
// No tutorial hand is given: PlayMoveHand works on a MoveLevelController, which this controller is
// not, and would only log. The cue text speaks of order, since a drop on the right target can
// still fail here.
const bool kMultiSort = LevelKinds::Register({
    .controller = "MoveMultiSortLevelController",
    .name = "Move",
    .makeTool = MakeDrag,
    .background = "Move",
    .failureCue = "cue.sort",
    .failureCueText = "Not that one yet \u2014 mind the order!",
    .validate = ValidateMultiSort,
    .defaultSolution = MultiSortSolution,
    .wrongGestures = MultiSortWrong,
    .parts = MoveParts,
    .reactionGesture = DropReaction,
    .variants = {"multi-sort"},
    .variantsOf = [](const BaseLevelController&) { return std::vector<std::string>{"multi-sort"}; },
});

}  // namespace
