/*
 * Reads a level type from prefab text, instantiates the level, checks the field and saves it
 * again, so loading and writing are tested in one round trip. An unknown name must then fail the
 * load and log one error that gives the file, the JSON path and the accepted names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "game/core/LevelType.h"
#include "game/kinds/draw/DrawLevelController.h"

namespace {

// The value goes in as raw JSON, so a name must bring its own quotes while a number such as 3
// comes bare.
std::string Level(const std::string& levelType) {
  return R"({"version": 1, "name": "L", "rect": {}, "components": [{"type": "DrawLevelController", "levelType": )" +
         levelType + "}]}";
}

TEST(LevelType, StoredByNameAndAnUnknownNameIsAnError) {
  engine::Engine::Get().Reset();
  struct Case {
    const char* stored;
    LevelType read;
  };
  // The bare 3 reads as Move, the fourth of Erase, Draw, Scan, Move when counted from 0.
  for (const Case c :
       {Case{R"("Scan")", LevelType::Scan}, {R"("Erase")", LevelType::Erase}, {"3", LevelType::Move}}) {
    const auto prefab = engine::Resources::PrefabFromText(Level(c.stored), "level.json");
    ASSERT_NE(prefab, nullptr) << c.stored;
    engine::GameObject* live = engine::Resources::Instantiate(*prefab, nullptr);
    ASSERT_NE(live, nullptr);
    auto* level = live->GetComponent<DrawLevelController>();
    EXPECT_EQ(level->levelType, c.read) << c.stored;
    // Saved by name, whatever the file held.
    EXPECT_EQ(engine::Resources::Save(*live)["components"][0]["levelType"], LevelTypeName(c.read));
  }
  engine::Log::StartCapture();
  EXPECT_EQ(engine::Resources::PrefabFromText(Level(R"("Drow")"), "Levels/Level9.json"), nullptr);
  EXPECT_EQ(
      engine::Log::CapturedErrors("Levels/Level9.json: /components/0/levelType: unknown LevelType \"Drow\" "
                                  "(one of Erase, Draw, Scan, Move)"),
      1);
  engine::Log::StopCapture();
  engine::Scene::Active().Clear();
}

}  // namespace
