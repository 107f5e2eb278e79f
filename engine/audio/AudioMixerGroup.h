#pragma once
// AudioMixerGroup: one bus of an AudioMixer ("Master", "Master/Music",
// "Master/SFX"). Its volume, in decibels, is set through the mixer's exposed
// parameters; a source routed to it is heard at the product of the gains of
// the group and all groups above it. Owned by its mixer, which lives for the
// whole run, so plain pointers to a group stay valid.
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {
    path_ = parent ? parent->path_ + "/" + name_ : name_;
  }

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer* audioMixer() const { return mixer_; }

  float volumeDb() const { return volumeDb_; }
  // Linear gain of this group and every group above it (0 when any is silent).
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  std::string name_;
  std::string path_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

}  // namespace engine
