// The move level and its two relatives as kinds, all played with the drag:
// one item onto a target, several items each onto its own target, several
// items in a fixed order. Registered in this order, so a level of type Move
// whose root no kind knows (a test's own) is dragged too.
#include <memory>

#include "game/levels/LevelKind.h"
#include "game/tools/DragTool.h"

namespace {

// One factory for all three kinds, so they cannot drift apart in how they are played.
std::unique_ptr<TouchTool> MakeDrag() { return std::make_unique<DragTool>(); }

const bool kMove = LevelKinds::Register({
    .controller = "MoveLevelController",
    .levelType = LevelType::Move,
    .makeTool = MakeDrag,
});
const bool kMultiMove = LevelKinds::Register({
    .controller = "MultiMoveLevelController",
    .levelType = LevelType::Move,
    .makeTool = MakeDrag,
});
const bool kMultiSort = LevelKinds::Register({
    .controller = "MoveMultiSortLevelController",
    .levelType = LevelType::Move,
    .makeTool = MakeDrag,
});

}  // namespace
