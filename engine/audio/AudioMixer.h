#pragma once
// AudioMixer: the groups every sound goes through and their exposed volume
// parameters, in decibels. Each mixer has the groups "Master", with "Music"
// and "SFX" below it, and exposes "MasterVol", "MusicVol" and "SFXVol" for
// their volumes. -80 dB (or less) is silence, 0 dB full volume; values are
// kept between -80 and +20. Changes are heard at once by the sounds playing.
// Mixers live for the whole run; AudioMixer::Main() is the game's.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80;
  static constexpr float kMaxDb = 20;

  static AudioMixer* Main();
  // The mixer of that name, made on first use.
  static AudioMixer* Load(const std::string& name);

  const std::string& name() const { return name_; }

  // False (and an error line) for a name that is not exposed.
  bool SetFloat(const std::string& parameter, float dB);
  bool GetFloat(const std::string& parameter, float& dB) const;
  // Back to 0 dB.
  bool ClearFloat(const std::string& parameter);
  std::vector<std::string> ExposedParameters() const;

  // Groups whose path is subPath or ends or starts with it at a "/":
  // "SFX" finds "Master/SFX", "Master" finds every group, itself first.
  std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;

  // Linear gain of a level in decibels: 0 at -80 dB and below.
  static float DbToGain(float dB);

  explicit AudioMixer(std::string name);

 private:
  struct Exposed {
    std::string parameter;
    AudioMixerGroup* group;
  };
  const Exposed* FindExposed(const std::string& parameter) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace engine
