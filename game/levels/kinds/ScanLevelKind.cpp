// The scan level as a kind: played with the lens.
#include <memory>

#include "game/levels/LevelKind.h"
#include "game/tools/LensTool.h"

namespace {

const bool kKind = LevelKinds::Register({
    .controller = "ScanLevelController",
    .levelType = LevelType::Scan,
    .makeTool = [] { return std::make_unique<LensTool>(); },
});

}  // namespace
