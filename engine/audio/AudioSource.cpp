/*
 * Plays a clip as one backend voice and keeps its loudness in step with the source's volume, mute
 * and mixer group. The channel and serial together name the current play, and a channel of -1
 * means none. Volume changes reach the voice by two routes: Update compares once per call, and
 * ApplyMixerLevels walks the list of live sources when a mixer level changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"

namespace engine {

const bool kRegistered = RegisterComponent<AudioSource>(
    "AudioSource", {{"Play", &AudioSource::Play}, {"Stop", &AudioSource::Stop}});

namespace {

// Every source while it exists, so a mixer change reaches the playing ones.
constinit bool gSourcesGone = false;
// Once the list is destroyed at exit, the flag makes Sources return null, so a source that
// outlives it does not touch freed memory.
struct SourceList {
  std::vector<AudioSource*> list;
  ~SourceList() { gSourcesGone = true; }
};
std::vector<AudioSource*>* Sources() {
  if (gSourcesGone) return nullptr;
  static SourceList sources;
  return &sources.list;
}

std::string Where(const AudioSource& s) {
  return s.gameObject() ? s.gameObject()->Path() : std::string("(detached)");
}

}  // namespace

AudioSource::AudioSource() {
  if (auto* list = Sources()) {
    // The remembered slot lets the destructor remove the source without a search.
    registryIndex_ = list->size();
    list->push_back(this);
  }
}

AudioSource::~AudioSource() {
  if (channel_ >= 0) detail::AudioStop({channel_, serial_});
  auto* list = Sources();
  if (!list || registryIndex_ >= list->size() || (*list)[registryIndex_] != this) return;
  (*list)[registryIndex_] = list->back();
  (*list)[registryIndex_]->registryIndex_ = registryIndex_;
  // The last source has taken the freed slot and its new index: removing slot 0 of three moves
  // slot 2 there. List order is therefore not kept.
  list->pop_back();
}

void AudioSource::Play() {
  // Comes before the checks, so a failed Play leaves the source silent.
  Stop();
  if (clip.empty()) {
    Log::Error("AudioSource on " + Where(*this) + ": Play with no clip; nothing plays");
    return;
  }
  const int id = clip.Resolve();
  if (id < 0) return;  // the clip already reported why
  appliedVolume_ = EffectiveVolume();
  const detail::Voice voice = detail::AudioPlay(id, loop, appliedVolume_);
  channel_ = voice.channel;
  serial_ = voice.serial;
}

void AudioSource::Stop() {
  if (channel_ >= 0) detail::AudioStop({channel_, serial_});
  channel_ = -1;
  serial_ = 0;
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && detail::AudioIsPlaying({channel_, serial_}); }

float AudioSource::EffectiveVolume() const {
  if (mute) return 0;
  // Clamped before the group's gain, which may be above 1: a volume of 0.5 in a group at +6 dB
  // gives about 1.0.
  const float own = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  return outputAudioMixerGroup ? own * outputAudioMixerGroup->Gain() : own;
}

float AudioSource::channelVolume() const {
  return channel_ >= 0 ? detail::AudioChannelVolume({channel_, serial_}) : -1.f;
}

void AudioSource::ApplyMixerLevels() {
  auto* list = Sources();
  if (!list) return;
  for (AudioSource* s : *list) {
    // Idle sources can be skipped because Play works out the volume afresh.
    if (!s->isPlaying()) continue;
    s->appliedVolume_ = s->EffectiveVolume();
    detail::AudioSetVolume({s->channel_, s->serial_}, s->appliedVolume_);
  }
}

void AudioSource::Update() {
  if (channel_ < 0) return;
  const float v = EffectiveVolume();
  // Exact comparison is enough, as unchanged inputs give the same value; it saves a backend call.
  if (v == appliedVolume_) return;
  appliedVolume_ = v;
  detail::AudioSetVolume({channel_, serial_}, v);
}

void AudioSource::OnEnable() {
  // Runs on each enabling, and OnDisable stops the voice, so the clip starts over each time.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Fields(FieldVisitor& v) {
  std::string clipName = clip.name();
  v.Field("clip", clipName);
  // Rebuilt only for a new name, so visiting with the same one keeps the clip's file and streamed
  // flags.
  if (clipName != clip.name()) clip = AudioClip(clipName);
  v.Field("loop", loop);
  v.Field("volume", volume);
  v.Field("mute", mute);
  v.Field("playOnAwake", playOnAwake);
  const std::string current = outputAudioMixerGroup ? outputAudioMixerGroup->path() : std::string();
  std::string output = current;
  v.Field("output", output);
  // An unchanged path keeps the pointer, even to a group of a mixer other than Main.
  if (output == current) return;
  const std::vector<AudioMixerGroup*> groups = AudioMixer::Main()->FindMatchingGroups(output);
  if (!output.empty() && groups.empty())
    Log::Error("AudioSource on " + Where(*this) + ": no mixer group matches \"" + output +
               "\"; it plays unmixed");
  // The empty name is tested separately because it matches every group. Otherwise the first match
  // wins, so "Master" gives Master itself.
  outputAudioMixerGroup = groups.empty() || output.empty() ? nullptr : groups.front();
}

}  // namespace engine
