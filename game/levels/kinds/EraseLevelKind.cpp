// The erase level as a kind: played with the eraser, checked by its pass
// points and erase area.
#include <memory>

#include "game/levels/LevelKind.h"
#include "game/tools/EraserTool.h"

namespace {

const bool kKind = LevelKinds::Register({
    .controller = "EraseLevelController",
    .levelType = LevelType::Erase,
    .makeTool = [] { return std::make_unique<EraserTool>(); },
});

}  // namespace
