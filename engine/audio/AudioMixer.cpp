/*
 * Keeps a process-wide list of named mixers, each with the same small group tree, and turns
 * decibel levels into linear gains. SetFloat stores a level and then has AudioSource send new
 * volumes to the playing sources, which read the level back through Gain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A local static is built on the first call, so static initialisers elsewhere can use it too. The
// unique_ptr keeps each mixer's address fixed while the vector grows.
std::vector<std::unique_ptr<AudioMixer>>& Mixers() {
  static std::vector<std::unique_ptr<AudioMixer>> mixers;
  return mixers;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Multiplying gains equals adding decibels: Master at -6 and Music at -20 give about 0.5 * 0.1 =
// 0.05, or -26 dB.
float AudioMixerGroup::Gain() const {
  float gain = 1;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DbToGain(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master comes first because a child builds its path from its parent's, and because searches
  // return groups in this order.
  AudioMixerGroup* master =
      groups_.emplace_back(std::make_unique<AudioMixerGroup>(this, "Master", nullptr)).get();
  AudioMixerGroup* music =
      groups_.emplace_back(std::make_unique<AudioMixerGroup>(this, "Music", master)).get();
  AudioMixerGroup* sfx = groups_.emplace_back(std::make_unique<AudioMixerGroup>(this, "SFX", master)).get();
  exposed_ = {{"MasterVol", master}, {"MusicVol", music}, {"SFXVol", sfx}};
}

AudioMixer* AudioMixer::Main() { return Load("Main"); }

AudioMixer* AudioMixer::Load(const std::string& name) {
  for (const auto& mixer : Mixers())
    if (mixer->name_ == name) return mixer.get();
  return Mixers().emplace_back(std::make_unique<AudioMixer>(name)).get();
}

const AudioMixer::Exposed* AudioMixer::FindExposed(const std::string& parameter) const {
  for (const Exposed& e : exposed_)
    if (e.parameter == parameter) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
  const Exposed* e = FindExposed(parameter);
  if (!e) {
    Log::Error("AudioMixer " + name_ + ": no exposed parameter \"" + parameter + "\"; nothing changed");
    return false;
  }
  // Tested apart because clamp would let a NaN through.
  if (std::isnan(dB)) {
    Log::Error("AudioMixer " + name_ + ": " + parameter +
               " set to a value that is not a number; nothing changed");
    return false;
  }
  e->group->volumeDb_ = std::clamp(dB, kSilentDb, kMaxDb);
  AudioSource::ApplyMixerLevels();
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& dB) const {
  const Exposed* e = FindExposed(parameter);
  // An unknown name leaves dB untouched and logs nothing.
  if (!e) return false;
  dB = e->group->volumeDb_;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) { return SetFloat(parameter, 0); }

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (const Exposed& e : exposed_) names.push_back(e.parameter);
  return names;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AudioMixerGroup*> found;
  for (const auto& g : groups_) {
    const std::string& path = g->path();
    // The slashes make whole path parts match: "Music" finds "Master/Music" but "Mus" does not.
    if (subPath.empty() || path == subPath || path.starts_with(subPath + "/") ||
        EndsWith(path, "/" + subPath) || path.find("/" + subPath + "/") != std::string::npos)
      found.push_back(g.get());
  }
  return found;
}

float AudioMixer::DbToGain(float dB) {
  // The formula would still give 0.0001 at -80 dB, so silence is made exact here.
  if (dB <= kSilentDb) return 0;
  return std::pow(10.f, std::min(dB, kMaxDb) / 20.f);
}

}  // namespace engine
