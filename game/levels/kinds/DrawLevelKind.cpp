// The draw level as a kind: played with the pen, checked by its path and
// stroke lengths.
#include <memory>

#include "game/levels/LevelKind.h"
#include "game/tools/PenTool.h"

namespace {

const bool kKind = LevelKinds::Register({
    .controller = "DrawLevelController",
    .levelType = LevelType::Draw,
    .makeTool = [] { return std::make_unique<PenTool>(); },
});

}  // namespace
