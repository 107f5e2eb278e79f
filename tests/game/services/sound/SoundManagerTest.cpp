/*
 * Runs the sound manager inside a live engine and checks what it does to the mixer, the stored
 * switches and its audio sources. A test builds the manager from JSON text and steps the engine
 * one frame, which runs its Start. Stored switches take effect at that point, so a test that wants
 * them set must store them before it calls Make. Engine, preferences and mixer are shared by the
 * whole process, and the fixture puts them back around a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/res/Resources.h"
#include "game/services/sound/SoundManager.h"

namespace {

// The stored manager object; a child when nested, so without a version.
std::string ManagerJson(const std::string& name, const std::string& mix, bool withMusic,
                        bool nested = false) {
  // There are four effects, so PlaySFX takes the numbers 0 to 3. With one tune at most,
  // ChangeBGM(1) is already outside the list.
  return std::string(nested ? "{" : R"({"version": 1, )") + R"("name": ")" + name +
         R"(", "components": [{"type": "SoundManager", "mainMix": ")" + mix +
         R"(", "sfxClips": [{"name": "Sounds/click"}, {"name": "Sounds/draw_loop"}, {"name": "Sounds/erase_loop"}, {"name": "Sounds/win"}],
         "musicClips": [)" +
         (withMusic ? R"({"name": "Sounds/music_loop"})" : "") + "]}]}";
}

// Opening the preferences in a temporary folder and emptying them gives a test the state of a
// fresh install and leaves settings stored elsewhere alone.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / ("tr_sound_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder_);
    engine::Engine::Get().Reset();
    engine::Prefs::Open(folder_);
    engine::Prefs::DeleteAll();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
    // The levels are put back by hand so that a test ending with a switch off, at -80, does not
    // leave the mixer muted for the next one.
    engine::AudioMixer::Main()->SetFloat("SFXVol", 0);
    engine::AudioMixer::Main()->SetFloat("MusicVol", 0);
    std::filesystem::remove_all(folder_);
  }
  // Builds a manager and runs its Start.
  SoundManager* Make(const std::string& mix = "Main", bool withMusic = true) {
    // An ASSERT cannot be used in a function that returns a value, so a failed build is recorded
    // by EXPECT and Make returns null.
    engine::GameObject* go =
        engine::Resources::BuildFromText(ManagerJson("Audio", mix, withMusic), "sound fixture", nullptr);
    EXPECT_NE(go, nullptr);
    engine::Engine::Get().Step(1 / 60.f);
    return go ? go->GetComponent<SoundManager>() : nullptr;
  }
  static float Level(const char* parameter) {
    // No test expects 99, so a GetFloat that leaves dB untouched fails the comparison.
    float dB = 99;
    engine::AudioMixer::Main()->GetFloat(parameter, dB);
    return dB;
  }

  std::string folder_;
};

TEST_F(SoundManagerTest, FreshInstallPlaysMusicWithBothSwitchesOn) {
  SoundManager* sound = Make();
  ASSERT_EQ(SoundManager::Ins, sound);
  EXPECT_TRUE(sound->IsSFXOn());
  EXPECT_TRUE(sound->IsMusicOn());
  EXPECT_FLOAT_EQ(Level("SFXVol"), 0);
  EXPECT_FLOAT_EQ(Level("MusicVol"), -10);
  ASSERT_NE(sound->music(), nullptr);
  EXPECT_TRUE(sound->music()->isPlaying());
  EXPECT_TRUE(sound->music()->loop);
  EXPECT_EQ(sound->music()->clip.name(), "Sounds/music_loop");
  EXPECT_TRUE(sound->music()->clip.streamed());  // starts without decoding the whole tune
}

TEST_F(SoundManagerTest, OnlyAStoredOneCountsAsOn) {
  struct Case {
    int stored;
    bool on;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    // The earlier manager has to go first, or the new one would be the second and be taken away.
    // The values are stored before Make because Start reads them.
    engine::Engine::Get().Reset();
    engine::Prefs::SetInt("IsMusicOn", c.stored);
    engine::Prefs::SetInt("IsSFXOn", c.stored);
    SoundManager* sound = Make();
    EXPECT_EQ(sound->IsMusicOn(), c.on) << c.stored;
    EXPECT_EQ(sound->IsSFXOn(), c.on) << c.stored;
    EXPECT_FLOAT_EQ(Level("MusicVol"), c.on ? -10.f : -80.f) << c.stored;
    EXPECT_FLOAT_EQ(Level("SFXVol"), c.on ? 0.f : -80.f) << c.stored;
  }
}

TEST_F(SoundManagerTest, PoolGrowsOnlyWhileEverySourceIsBusy) {
  SoundManager* sound = Make();
  // A looping effect stays busy until it is stopped, so the pool sizes below do not depend on how
  // long a clip lasts.
  engine::AudioSource* first = sound->PlaySFX(1, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sound->poolSize(), 1u);
  engine::AudioSource* second = sound->PlaySFX(2, true);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(sound->poolSize(), 2u);
  EXPECT_EQ(second->outputAudioMixerGroup->path(), "Master/SFX");

  first->Stop();
  second->Stop();
  // With both sources idle again, the first one is reused and the pool stays at 2.
  EXPECT_EQ(sound->PlaySFX(3, false), first);
  EXPECT_EQ(sound->poolSize(), 2u);
}

// The switch only moves the mixer: a muted loop keeps playing and is heard
// the moment effects come back on.
TEST_F(SoundManagerTest, SwitchedOffEffectsStillPlayAtSilence) {
  SoundManager* sound = Make();
  EXPECT_FALSE(sound->TurnOnOffSFX());
  EXPECT_FLOAT_EQ(Level("SFXVol"), -80);
  // The 9 is the fallback for a missing key, so reading 0 proves that the switch was stored.
  EXPECT_EQ(engine::Prefs::GetInt("IsSFXOn", 9), 0);

  engine::AudioSource* loop = sound->PlaySFX(2, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FLOAT_EQ(loop->EffectiveVolume(), 0);

  EXPECT_TRUE(sound->TurnOnOffSFX());
  EXPECT_EQ(engine::Prefs::GetInt("IsSFXOn", 9), 1);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_GT(loop->EffectiveVolume(), 0);

  sound->TurnOnOffMusic(false);
  EXPECT_FLOAT_EQ(Level("MusicVol"), -80);
  EXPECT_EQ(engine::Prefs::GetInt("IsMusicOn", 9), 0);
}

TEST_F(SoundManagerTest, NumbersOutsideTheClipListPlayNothing) {
  SoundManager* sound = Make();
  EXPECT_EQ(sound->PlaySFX(4, false), nullptr);
  EXPECT_EQ(sound->PlaySFX(-1, false), nullptr);
  sound->ChangeBGM(1);
  // A refused number is turned away before a source is made for it. The three calls above log one
  // error apiece.
  EXPECT_EQ(sound->poolSize(), 0u);
  EXPECT_EQ(sound->music()->clip.name(), "Sounds/music_loop");
  EXPECT_EQ(engine::Log::CapturedErrors("SoundManager."), 3);
}

// Reactions name their sound; a name that is no sound file of the game (or
// that tries to reach another folder) plays nothing and says so.
TEST_F(SoundManagerTest, AReactionPlaysItsSoundByNameAndAnyOtherNameNothing) {
  SoundManager* sound = Make();
  for (const char* name : {"boing", "sizzle", "splash", "yawn", "honk"}) {
    engine::AudioSource* source = sound->PlaySFX(name);
    ASSERT_NE(source, nullptr) << name;
    EXPECT_EQ(source->clip.name(), std::string("Sounds/") + name);
    EXPECT_TRUE(source->clip.IsValid()) << name;
    EXPECT_FALSE(source->loop);
  }
  const size_t pool = sound->poolSize();
  // In order: an empty name, an unknown one, a path through another folder, a wrong capital and a
  // name with its file ending.
  for (const char* name : {"", "no_such_sound", "../Sounds/boing", "Boing", "boing.ogg"}) {
    EXPECT_FALSE(SoundManager::IsSoundName(name)) << name;
    EXPECT_EQ(sound->PlaySFX(name), nullptr) << name;
  }
  EXPECT_EQ(sound->poolSize(), pool);
  // Five names give five errors although each is also put to IsSoundName, so that check answers
  // without logging this message.
  EXPECT_EQ(engine::Log::CapturedErrors("SoundManager.PlaySFX: no sound named"), 5);
}

TEST_F(SoundManagerTest, MissingMixerOrMusicLeavesItSilent) {
  SoundManager* silent = Make("Main", false);
  ASSERT_NE(silent->music(), nullptr);
  EXPECT_FALSE(silent->music()->isPlaying());

  engine::Engine::Get().Reset();
  SoundManager* unmixed = Make("", true);
  // Without a mixer there is no music source at all, whereas the manager without a tune above has
  // one that is not playing.
  EXPECT_EQ(unmixed->music(), nullptr);
  EXPECT_EQ(unmixed->PlaySFX(0, false), nullptr);
  EXPECT_GE(engine::Log::CapturedErrors("SoundManager: no mixer"), 2);
}

TEST_F(SoundManagerTest, SecondManagerTakesItsWholeRootAway) {
  SoundManager* first = Make();
  // Here the manager sits in a child, so the test can tell whether the scene's root goes or just
  // the child. The root is marked destroyed while it is being built, and the test looks at it
  // before the next Step and not after.
  engine::GameObject* scene =
      engine::Resources::BuildFromText(R"({"version": 1, "name": "LaterScene", "children": [)" +
                                           ManagerJson("Audio", "Main", true, true) + "]}",
                                       "later scene", nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->IsDestroyed());
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(SoundManager::Ins, first);
}

}  // namespace
