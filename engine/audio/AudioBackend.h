#pragma once
// The sound device behind AudioClip and AudioSource, internal to the audio
// module; engine/platform implements it on SDL_mixer. A voice is one play of
// a clip on a channel: the serial tells a later play on the same channel
// apart, so a source whose sound ended never stops someone else's.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

struct Voice {
  int channel = -1;
  uint64_t serial = 0;
};

// Loads (once per key) the first of paths that exists; -1 when none can be
// read, reported once per key. A streamed clip is only opened here and read
// from its file while it plays; one streamed clip sounds at a time, and
// playing another one stops it.
int AudioLoadClip(const std::string& key, const std::vector<std::string>& paths, bool streamed = false);
float AudioClipLength(int clip);
Voice AudioPlay(int clip, bool loop, float volume);
void AudioStop(const Voice& voice);
bool AudioIsPlaying(const Voice& voice);
void AudioSetVolume(const Voice& voice, float volume);
float AudioChannelVolume(const Voice& voice);  // -1 when the voice is over

}  // namespace engine::detail
