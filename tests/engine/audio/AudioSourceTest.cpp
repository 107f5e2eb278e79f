/*
 * Plays a generated tone through AudioSource components and reads the result back from the
 * channels, the one music stream and the main mixer. SetUp empties the scene, writes the tone into
 * a temporary assets folder and points Resources at it, so Source() can name the clip by its path.
 * The tests then call Play and Stop and compare isPlaying, channelVolume and the captured log.
 * Mixer levels and the audio device are reached through static calls, so TearDown resets both
 * before it deletes the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A quarter second of a 440 Hz tone as 16-bit mono PCM.
void WriteBeep(const fs::path& file) {
  // 22050 / 4 is cut to 5512 samples, which last 0.24998 s; the length checks below therefore
  // allow a tolerance.
  const uint32_t rate = 22050, samples = rate / 4;
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i)
    pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  // Both helpers copy the value's bytes as they lie in memory, which matches the little-endian WAV
  // format on a little-endian host.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  // An ofstream creates the file but not its folders, so "Sounds" has to exist first.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make 36, plus 5512 * 2 bytes of samples, 11060 in all.
  u32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, rate);
  // Bytes per second: one channel of 2-byte samples, so 22050 * 2 = 44100.
  u32(out, rate * 2);
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, samples * 2);
  out.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Active().Clear();
    // The process id keeps test processes that run at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("tr_audio_" + std::to_string(getpid()));
    WriteBeep(root_ / "Sounds" / "beep.wav");
    Resources::SetAssetsRoot(root_.string());
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Scene::Active().Clear();
    for (const std::string& p : AudioMixer::Main()->ExposedParameters()) AudioMixer::Main()->ClearFloat(p);
    Audio::Shutdown();  // frees the clip loaded from the temporary folder
    Resources::SetAssetsRoot("");
    fs::remove_all(root_);
  }
  // Builds a source that is ready to play but silent until Play. The clip name has no extension. A
  // group name that matches nothing makes at(0) throw, so a typo fails the test at once instead of
  // leaving the source without its group.
  AudioSource* Source(const std::string& name, const char* group = nullptr) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = AudioClip("Sounds/beep");
    s->loop = true;  // a looping clip plays until stopped, however slowly the test runs
    if (group) s->outputAudioMixerGroup = AudioMixer::Main()->FindMatchingGroups(group).at(0);
    return s;
  }
  fs::path root_;
};

TEST_F(AudioSourceTest, PlaysAndStopsOnItsOwnChannel) {
  AudioSource* music = Source("Music", "Music");
  AudioSource* sfx = Source("Sfx", "SFX");
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  sfx->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_NEAR(music->clip.length(), 0.25f, 0.01f);

  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());

  // Disabling or deactivating a source stops it.
  sfx->SetEnabled(false);
  EXPECT_FALSE(sfx->isPlaying());
  music->Play();
  music->gameObject()->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Log::CapturedErrors(), 0);
}

// A streamed clip plays on the one music stream beside the channels: it
// follows the mixer, pauses, and a second streamed play takes the stream
// over without the first source's Stop cutting it.
TEST_F(AudioSourceTest, StreamedClipsShareTheMusicStream) {
  AudioSource* sfx = Source("Sfx", "SFX");
  AudioSource* music = Source("Music", "Music");
  // Streamed() hands back a clip rather than changing this one in place, so the result is
  // assigned.
  music->clip = music->clip.Streamed();
  sfx->Play();
  music->Play();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_TRUE(music->clip.streamed());
  EXPECT_NEAR(music->clip.length(), 0.25f, 0.01f);
  EXPECT_TRUE(music->clip.IsValid());

  // 10^(-6.0206 / 20) is 0.5. The sfx source sits in another group and must keep its full volume.
  ASSERT_TRUE(AudioMixer::Main()->SetFloat("MusicVol", -6.0206f));
  EXPECT_NEAR(music->channelVolume(), 0.5f, 1.f / 128);
  EXPECT_NEAR(sfx->channelVolume(), 1, 1.f / 128);

  Audio::SetPaused(true);
  EXPECT_TRUE(music->isPlaying());  // paused, not over
  Audio::SetPaused(false);

  AudioSource* next = Source("NextMusic", "Music");
  next->clip = next->clip.Streamed();
  next->Play();
  EXPECT_TRUE(next->isPlaying());
  EXPECT_FALSE(music->isPlaying());
  // The music source has already lost the stream here, so its Stop must not reach the new owner.
  music->Stop();
  EXPECT_TRUE(next->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  next->Stop();
  EXPECT_FALSE(next->isPlaying());
  // A source that holds neither a channel nor the stream reports -1, which tells it apart from one
  // playing at volume 0.
  EXPECT_EQ(next->channelVolume(), -1);

  // A streamed clip of a missing file is one error, like a decoded one.
  AudioSource* lost = Source("Lost");
  lost->clip = AudioClip("Sounds/nowhere").Streamed();
  lost->Play();
  lost->Play();
  EXPECT_FALSE(lost->isPlaying());
  EXPECT_EQ(Log::CapturedErrors("nowhere.ogg"), 1);
  EXPECT_EQ(Log::CapturedErrors(), 1);
}

TEST_F(AudioSourceTest, ASoundThatEndedLeavesItsChannelToTheNextOne) {
  AudioSource* stale = Source("Stale");
  stale->Play();
  // The stale source is not told that its sound is over, so it may still remember the channel it
  // was given.
  Audio::Shutdown();  // every channel falls silent, as when a clip ends by itself
  AudioSource* click = Source("Click");
  click->Play();  // takes the first free channel: the one the stale source held
  ASSERT_TRUE(click->isPlaying());
  EXPECT_FALSE(stale->isPlaying());
  // Stop has to check that the channel still belongs to this source; otherwise it would cut the
  // click.
  stale->Stop();
  EXPECT_TRUE(click->isPlaying());
  EXPECT_EQ(stale->channelVolume(), -1);
}

TEST_F(AudioSourceTest, MixerLevelsReachThePlayingChannel) {
  AudioMixer* mixer = AudioMixer::Main();
  AudioSource* sfx = Source("Sfx", "SFX");
  sfx->Play();
  ASSERT_TRUE(sfx->isPlaying());
  struct Case {
    float sfxDb, masterDb, expected;
  };
  // Decibels add up along the path to Master, so the gains multiply: -6.0206 on both levels gives
  // 0.5 * 0.5 = 0.25, and -20 on one gives 0.1.
  const Case cases[] = {
      {0, 0, 1}, {-80, 0, 0}, {-200, 0, 0}, {0, -80, 0}, {-6.0206f, -6.0206f, 0.25f}, {-20, 0, 0.1f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->SetFloat("SFXVol", c.sfxDb));
    ASSERT_TRUE(mixer->SetFloat("MasterVol", c.masterDb));
    EXPECT_NEAR(sfx->EffectiveVolume(), c.expected, 1e-3f) << c.sfxDb << " dB, master " << c.masterDb;
    // SDL_mixer keeps 128 steps of volume.
    EXPECT_NEAR(sfx->channelVolume(), c.expected, 1.f / 128) << c.sfxDb << " dB, master " << c.masterDb;
  }
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("SFXVol", db));
  // The last row of the table left SFXVol at -20.
  EXPECT_EQ(db, -20);
  mixer->SetFloat("SFXVol", -200);
  mixer->GetFloat("SFXVol", db);
  // A level below the floor is stored as the floor, so -200 reads back as kSilentDb.
  EXPECT_EQ(db, AudioMixer::kSilentDb);

  // Music is not under SFX: unaffected by its level.
  AudioSource* music = Source("Music", "Music");
  music->Play();
  mixer->SetFloat("MasterVol", 0);
  EXPECT_NEAR(music->channelVolume(), 1, 1.f / 128);

  // A source's own mute reaches its channel with the next frame's updates.
  music->mute = true;
  // One frame's worth of scene work by hand: starts run before updates, as they do in
  // Engine::Step.
  Scene::Active().RunStarts();
  Scene::Active().RunUpdates();
  EXPECT_EQ(music->channelVolume(), 0);

  EXPECT_FALSE(mixer->SetFloat("Volume", 0));
  EXPECT_EQ(Log::CapturedErrors("\"Volume\""), 1);
}

// A query matches whole segments of a group's path. "Master" is a segment of all three paths and
// finds the root first, while "FX" is just a part of "SFX" and finds nothing.
TEST_F(AudioSourceTest, GroupsAreFoundByPathSegments) {
  const AudioMixer* mixer = AudioMixer::Main();
  struct Case {
    const char* query;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"SFX", {"Master/SFX"}},
      {"Music", {"Master/Music"}},
      {"Master", {"Master", "Master/Music", "Master/SFX"}},
      {"Master/SFX", {"Master/SFX"}},
      {"FX", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const AudioMixerGroup* g : mixer->FindMatchingGroups(c.query)) paths.push_back(g->path());
    EXPECT_EQ(paths, c.paths) << c.query;
  }
}

TEST_F(AudioSourceTest, MissingClipIsOneErrorWithThePathAndPlaysSilent) {
  auto* s = GameObject::Create("Lost")->AddComponent<AudioSource>();
  s->clip = AudioClip("Sounds/nowhere");
  s->Play();
  // The second Play must not log the missing file again.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Log::CapturedErrors((root_ / "Sounds" / "nowhere.ogg").string()), 1);
  EXPECT_EQ(Log::CapturedErrors(), 1);

  // Names from stored data stay inside Assets/.
  s->clip = AudioClip("../outside");
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Log::CapturedErrors("not a sound name"), 1);
}

TEST_F(AudioSourceTest, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
  Audio::Shutdown();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
  const bool opened = Audio::Open();
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  // Checked after the variable is restored: a failed ASSERT leaves the test at once and would pass
  // the bad driver name on to later tests.
  ASSERT_TRUE(opened);
  EXPECT_EQ(Audio::DriverName(), "dummy");
  bool logged = false;
  int audioLines = 0;
  for (const LogLine& line : Log::Captured()) {
    logged |= line.text.find("retrying on the dummy driver") != std::string::npos;
    // rfind with position 0 can match only at the start of the line, so this counts lines that
    // begin with "Audio:".
    audioLines += line.text.rfind("Audio:", 0) == 0 ? 1 : 0;
  }
  EXPECT_TRUE(logged);
  EXPECT_EQ(audioLines, 1) << "starting without a sound card says so in one line";

  AudioSource* s = Source("Sfx");
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace engine
