#pragma once
// AudioSource: plays one clip at a time on a sound channel of its own,
// through a mixer group. It stops when disabled or destroyed. A source with
// no output group is heard at its own volume, outside every mixer.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClip clip;
  bool loop = false;
  float volume = 1;  // 0..1
  bool mute = false;
  bool playOnAwake = true;  // starts clip whenever the source becomes enabled
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  // Starts clip from the beginning (stopping what this source played). A
  // clip that cannot be loaded plays nothing.
  void Play();
  void Stop();
  bool isPlaying() const;

  // Volume × the gains of the output group's chain; 0 when muted.
  float EffectiveVolume() const;
  // The volume the sound channel is really set to (0..1), or -1 when not playing.
  float channelVolume() const;

  // "clip" is the clip's name; "output" the path of a group of the main mixer.
  void Fields(FieldVisitor& v) override;

  // Re-applies the mixer's levels to every playing source (the mixer calls this).
  static void ApplyMixerLevels();

  AudioSource();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Carries a change of volume or mute to the sound that is playing.
  void Update() override;

 private:
  int channel_ = -1;
  float appliedVolume_ = -1;
  uint64_t serial_ = 0;
  size_t registryIndex_ = 0;
};

}  // namespace engine
