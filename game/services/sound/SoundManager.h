#pragma once
// SoundManager is the game's only audio component: one looping music source,
// a pool of reusable effect sources, and the persistent sound and music
// switches, which act only on the mixer's "SFXVol" and "MusicVol" (a muted
// effect still plays, at -80 dB). Lives on the main scene and survives scene
// loads; reached through Ins. Effect numbers: 0 button, 1 drawing (looped),
// 2 erasing (looped), 3 level won.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class AudioMixer;
}  // namespace engine

namespace API::Sound {

class SoundManager : public engine::Component {
 public:
  static inline SoundManager* Ins = nullptr;

  // Starts effect sfxId on a free pooled source and returns that source
  // (callers of looped effects keep it and stop it). nullptr, with an error
  // line, for a number outside the clip list.
  engine::AudioSource* PlaySFX(int sfxId, bool IsLoop);
  void PlayButtonSFX();
  void ChangeBGM(int musicId);

  bool TurnOnOffSFX();
  bool TurnOnOffMusic();
  void TurnOnOffSFX(bool IsOn);
  void TurnOnOffMusic(bool IsOn);
  bool IsSFXOn() const { return isSFXOn; }
  bool IsMusicOn() const { return isMusicOn; }

  engine::AudioSource* GetAudioSource();

 private:
  bool isMusicOn = false;
  bool isSFXOn = false;
};

}  // namespace API::Sound

using API::Sound::SoundManager;
