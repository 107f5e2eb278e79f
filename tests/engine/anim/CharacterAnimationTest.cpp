#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/CharacterAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"

namespace {

using engine::CharacterAnimation;

// A character with one child "Bee": "quest" bobs it (1 s), "solve" moves it
// 2 units right once (0.5 s), "end" swaps its sprite.
constexpr const char* kCharacter = R"({"version": 1, "name": "Character",
  "components": [{"type": "CharacterAnimation", "animations": [
    {"name": "quest", "duration": 1, "tracks": [
      {"target": "Bee", "property": "position", "keys": [[0, 0, 0], [0.5, 0, 1], [1, 0, 0]], "ease": 0}]},
    {"name": "solve", "duration": 0.5, "tracks": [
      {"target": "Bee", "property": "position", "keys": [[0, 0, 0], [0.5, 2, 0]], "ease": 0},
      {"target": "Heart", "property": "active", "keys": [[0, 0], [0.25, 1]]}]},
    {"name": "end", "duration": 1, "tracks": [
      {"target": "Bee", "property": "sprite", "keys": [[0, 1]], "sprites": ["emoji:🐝", "emoji:🌸"]}]}]}],
  "children": [
    {"name": "Bee", "transform": {"position": [1, 1]}, "components": [{"type": "SpriteRenderer", "sprite": "emoji:🐝"}]},
    {"name": "Heart", "active": false}]})";

class CharacterAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    root = engine::Resources::BuildFromText(kCharacter, "character fixture", nullptr);
    ASSERT_NE(root, nullptr);
    anim = root->GetComponent<CharacterAnimation>();
    bee = root->transform()->Find("Bee");
    heart = root->Find("Heart");
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Scene::Active().Clear();
  }
  engine::GameObject* root = nullptr;
  CharacterAnimation* anim = nullptr;
  engine::Transform* bee = nullptr;
  engine::GameObject* heart = nullptr;
};

TEST(AnimationTrack, SamplesBetweenKeysAndHoldsOutside) {
  engine::AnimationTrack track;
  track.property = "rotation";
  track.ease = engine::Ease::Linear;
  track.keys = {{0.5f, 10}, {1.5f, 30}};
  struct Case {
    float t;
    float expected;
  };
  for (const Case c : {Case{0, 10}, Case{0.5f, 10}, Case{1.0f, 20}, Case{1.5f, 30}, Case{9, 30}})
    EXPECT_FLOAT_EQ(engine::SampleTrack(track, c.t, 0), c.expected) << "t " << c.t;
  track.property = "active";  // stepped: no blending between keys
  EXPECT_FLOAT_EQ(engine::SampleTrack(track, 1.4f, 0), 10);
}

TEST_F(CharacterAnimationTest, LoopedClipMovesFromRestAndWraps) {
  ASSERT_TRUE(anim->SetAnimation(0, "quest", true));
  anim->Advance(0.5f);
  EXPECT_FLOAT_EQ(bee->localPosition().y, 2);  // rest 1 + offset 1
  anim->Advance(0.75f);                        // 1.25 s: wrapped to 0.25
  EXPECT_NEAR(bee->localPosition().y, 1.5f, 1e-4);
  EXPECT_EQ(anim->currentAnimation(), "quest");
}

TEST_F(CharacterAnimationTest, OnceClipCompletesOnceThenChainedClipTakesOver) {
  int completions = 0;
  anim->SetAnimation(0, "solve", false, [&](const std::string& name) {
    ++completions;
    EXPECT_EQ(name, "solve");
    anim->SetAnimation(0, "end", true);
  });
  anim->Advance(0.3f);
  EXPECT_TRUE(heart->activeSelf());
  EXPECT_EQ(completions, 0);
  anim->Advance(0.3f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(anim->currentAnimation(), "end");
  EXPECT_TRUE(anim->isLooping());
  // "end" starts from rest: the solve offset and the heart are undone.
  EXPECT_FLOAT_EQ(bee->localPosition().x, 1);
  EXPECT_FALSE(heart->activeSelf());
  EXPECT_EQ(bee->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite, "emoji:🌸");
  anim->Advance(5);
  EXPECT_EQ(completions, 1);
}

// A new clip puts back only what the clip before it posed: the game may hide
// a picture or swap its sprite meanwhile (a question mark put away on a
// win), and that stays, while the clip's own offsets are undone.
TEST_F(CharacterAnimationTest, NewClipKeepsWhatTheGameChangedOutsideTheOldClip) {
  auto* sprite = bee->gameObject()->GetComponent<engine::SpriteRenderer>();
  anim->SetAnimation(0, "quest", true);
  anim->Advance(0.5f);
  bee->gameObject()->SetActive(false);  // no clip animates the bee's "active"
  sprite->sprite = "emoji:🍯";           // nor does "quest" its sprite
  anim->SetAnimation(0, "solve", false);
  EXPECT_FALSE(bee->gameObject()->activeSelf());
  EXPECT_EQ(sprite->sprite, "emoji:🍯");
  EXPECT_FLOAT_EQ(bee->localPosition().y, 1) << "the quest's bob is undone";
  bee->gameObject()->SetActive(true);
  heart->SetActive(true);  // "solve" animates the heart: put back to hidden
  anim->SetAnimation(0, "end", true);
  EXPECT_FALSE(heart->activeSelf());
  EXPECT_EQ(sprite->sprite, "emoji:🌸");
  // "end" swapped the sprite: the next clip starts from the rest sprite.
  anim->SetAnimation(0, "quest", true);
  EXPECT_EQ(sprite->sprite, "emoji:🐝");
  anim->ClearTrack(0);
  EXPECT_FLOAT_EQ(bee->localPosition().y, 1);
}

TEST_F(CharacterAnimationTest, ClipsAdvanceInTheFramesAnimationPhase) {
  anim->SetAnimation(0, "solve", false);
  for (int i = 0; i < 40; ++i) engine::Engine::Get().Step(1 / 60.f);
  EXPECT_TRUE(anim->IsComplete());
  EXPECT_FLOAT_EQ(bee->localPosition().x, 3);
}

TEST_F(CharacterAnimationTest, UnknownNameOrTrackIsAnErrorAndStopsNothingElse) {
  anim->SetAnimation(0, "quest", true);
  EXPECT_FALSE(anim->SetAnimation(1, "solve", false));
  EXPECT_EQ(anim->currentAnimation(), "quest");
  EXPECT_FALSE(anim->SetAnimation(0, "dance", true));
  EXPECT_EQ(anim->currentAnimation(), "");
  EXPECT_EQ(engine::Log::CapturedErrors("CharacterAnimation"), 2);
  anim->Advance(1);  // nothing plays, nothing breaks
}

TEST_F(CharacterAnimationTest, ValidateNamesBrokenTracks) {
  EXPECT_TRUE(anim->Validate().empty());
  anim->animations[0].tracks[0].target = "Wasp";
  anim->animations[1].tracks[0].keys.push_back({0.2f, 1, 1});  // time goes back
  anim->animations[2].tracks[0].keys[0] = {0, 5};              // no sprite 5
  const std::vector<std::string> problems = anim->Validate();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("no object at \"Wasp\""), std::string::npos);
  EXPECT_NE(problems[1].find("rise"), std::string::npos);
  EXPECT_NE(problems[2].find("sprite index"), std::string::npos);
}

}  // namespace
