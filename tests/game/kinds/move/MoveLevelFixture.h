#pragma once
// Move-level fixtures: a level root with draggable items (each a rect object
// with a box collider and a LevelMoveItemController) and targets (each with a
// LevelMovePointController), built from a few lines of JSON, plus a
// PlayerController whose IsTouched / IsPlaying the levels switch, and the
// drag reports of each moment as the drag tool sends them.
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/kinds/move/LevelMoveItemController.h"
#include "game/kinds/move/LevelMovePointController.h"
#include "game/kinds/move/MoveVerdict.h"
#include "game/tools/PlayerController.h"
#include "tests/game/levels/LevelFixture.h"

struct ItemSpec {
  std::string name;
  float x = 0, y = 0;  // home, canvas units
  int itemId = 0;
  bool right = true;
};

// {"name": ..., "rect": ..., components: [box, item]} for each item.
inline std::string ItemsJson(const std::vector<ItemSpec>& items) {
  std::string out;
  for (const ItemSpec& i : items) {
    out += R"(, {"name": ")" + i.name + R"(", "layer": 8, "rect": {"anchoredPosition": [)" +
           std::to_string(i.x) + ", " + std::to_string(i.y) + R"(], "sizeDelta": [100, 80]},
      "components": [{"type": "BoxCollider2D", "size": [100, 80]},
                     {"type": "LevelMoveItemController", "ItemId": )" +
           std::to_string(i.itemId) + R"(, "IsRightItem": )" + (i.right ? "true" : "false") + "}]}";
  }
  return out;
}

// A list of "#Name" references.
inline std::string Refs(const std::vector<ItemSpec>& items) {
  std::string out;
  for (const ItemSpec& i : items) out += std::string(out.empty() ? "" : ", ") + "\"#" + i.name + "\"";
  return "[" + out + "]";
}

// Targets with ids 0..n-1, named Target0...
inline std::string TargetsJson(int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += R"(, {"name": "Target)" + std::to_string(i) + R"(", "layer": 7, "components": [
      {"type": "BoxCollider2D"}, {"type": "LevelMovePointController", "id": )" +
           std::to_string(i) + "}]}";
  return out;
}

// Three clips, enough for "quest", "solve" then "end" (and stages when asked).
inline std::string AnimJson(int stages = 1) {
  std::string clips = R"({"name": "quest", "duration": 1, "tracks": []})";
  for (int k = 1; k < stages; ++k)
    clips += R"(, {"name": "quest)" + std::to_string(k) + R"(", "duration": 1, "tracks": []})";
  clips +=
      R"(, {"name": "solve", "duration": 0.5, "tracks": []}, {"name": "end", "duration": 1, "tracks": []})";
  return R"({"name": "Character", "components": [{"type": "CharacterAnimation", "animations": [)" + clips +
         "]}]}";
}

class MoveLevelFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
    player->IsPlaying = true;
    player->IsTouched = true;
    manager->Lose.Subscribe([this](float seconds) { loses.push_back(seconds); });
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(1.f / 60.f);
  }
  template <class Level>
  LevelMoveItemController* ItemOf(Level& level, size_t index) {
    return level.MoveItem.at(index)->gameObject()->template GetComponent<LevelMoveItemController>();
  }
  LevelMovePointController* Target(engine::Component& level, int id) {
    engine::Transform* t = level.transform()->Find("Target" + std::to_string(id));
    return t ? t->gameObject()->GetComponent<LevelMovePointController>() : nullptr;
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }

  // The drag reports, as the drag tool lays them out.
  static MoveVerdict Over(LevelMoveItemController* item, LevelMovePointController* target,
                          bool released = false) {
    return MoveVerdict{.onTarget = true, .item = item, .released = released, .target = target};
  }
  static MoveVerdict Away(LevelMoveItemController* item) { return MoveVerdict{.item = item}; }
  static MoveVerdict ReleasedAway(LevelMoveItemController* item) {
    return MoveVerdict{.item = item, .released = true};
  }

  PlayerController* player = nullptr;
  std::vector<float> loses;
};
