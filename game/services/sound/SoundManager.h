#pragma once
// SoundManager is the game's only audio component: one looping music source,
// a pool of reusable effect sources, and the persistent sound and music
// switches, which act only on the mixer's "SFXVol" and "MusicVol" (a muted
// effect still plays, at -80 dB). Lives on the main scene and survives scene
// loads; reached through Ins. Effect numbers: 0 button, 1 drawing (looped),
// 2 erasing (looped), 3 level won, 4 a stroke that did not count. A
// riddle's reactions name their sound instead ("boing", "splash"): any
// Assets/Sounds/<name>.ogg plays by that name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace API::Sound {

class SoundManager : public engine::Component {
 public:
  static inline SoundManager* Ins = nullptr;
  static constexpr float kOffVol = -80;  // dB: the mixer's silence

  std::string mainMix = "Main";             // the mixer's name; its "Music" and "SFX" groups carry the sound
  std::vector<engine::AudioClip> sfxClips;  // index = effect number
  std::vector<engine::AudioClip> musicClips;  // index = music number
  float onSFXVol = 0;                         // "SFXVol" while effects are on, dB
  float onMusicVol = -10;                     // "MusicVol" while music is on, dB

  // Starts effect sfxId on a free pooled source and returns that source
  // (callers of looped effects keep it and stop it). nullptr, with an error
  // line, for a number outside the clip list.
  engine::AudioSource* PlaySFX(int sfxId, bool IsLoop);
  // Plays Assets/Sounds/<name>.ogg once, as an effect (a reaction's sound).
  // nullptr, with an error line, for a name that is no sound.
  engine::AudioSource* PlaySFX(std::string_view name, bool IsLoop = false);
  // True when <name> is a sound of the game: lower-case letters, digits and
  // '_' only, with its file in Assets/Sounds (the level checker asks).
  static bool IsSoundName(std::string_view name);
  void PlayButtonSFX();
  void ChangeBGM(int musicId);

  bool TurnOnOffSFX();
  bool TurnOnOffMusic();
  void TurnOnOffSFX(bool IsOn);
  void TurnOnOffMusic(bool IsOn);
  bool IsSFXOn() const { return isSFXOn; }
  bool IsMusicOn() const { return isMusicOn; }

  engine::AudioSource* GetAudioSource();

  // For tests and the dev panel.
  size_t poolSize() const { return sourcePool.size(); }
  engine::AudioSource* pooledSource(size_t index) const;
  engine::AudioSource* music() const;
  engine::AudioMixer* mixer() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioMixerGroup* FirstGroup(const std::string& subPath) const;
  void ApplySFX();
  void ApplyMusic();

  std::vector<engine::Handle<engine::AudioSource>> sourcePool;
  engine::Handle<engine::AudioSource> musicSource;
  bool isMusicOn = false;
  bool isSFXOn = false;
  bool registered_ = false;
};

}  // namespace API::Sound

using API::Sound::SoundManager;
