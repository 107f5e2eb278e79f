// Every level draws with its own art: no sprite of a level is missing, and
// each opening frame is kept as "level<N>.png" in the temporary folder
// the build folder's "test-shots" for a person to look at.
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/render/MaskedImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/BaseLevelController.h"
#include "game/core/DynamicDataManager.h"
#include "tests/play/ToolsBoot.h"

namespace {

using ToolsLevelArt = ToolsBoot;

TEST_F(ToolsLevelArt, EveryLevelDrawsWithoutPlaceholders) {
  BootToLevel(1);
  const auto dir = std::filesystem::path(TR_BUILD_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  const int total = DynamicDataManager::Ins->totalLevelNum;
  ASSERT_GE(total, 12);
  for (int n = 1; n <= total; ++n) {
    GoToLevel(n);
    Step(20);
    const engine::GameObject* level = Level()->gameObject();
    for (const auto* s : level->GetComponentsInChildren<engine::SpriteRenderer>(true))
      EXPECT_FALSE(s->GetSprite().IsPlaceholder()) << "level " << n << ": " << s->sprite;
    for (const auto* s : level->GetComponentsInChildren<engine::Image>(true)) {
      if (!s->sprite.empty()) {
        EXPECT_FALSE(s->GetSprite().IsPlaceholder()) << "level " << n << ": " << s->sprite;
      }
    }
    for (const auto* m : level->GetComponentsInChildren<engine::MaskedImage>(true))
      EXPECT_FALSE(engine::Sprite::Get(m->sprite).IsPlaceholder()) << "level " << n << ": " << m->sprite;
    EXPECT_TRUE(engine::SaveScreenshot((dir / ("level" + std::to_string(n) + ".png")).string()));
  }
}

}  // namespace
