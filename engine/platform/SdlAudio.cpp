// The sound device on SDL_mixer: opening with the dummy-driver fallback,
// the shared decoded clips and the channel each voice plays on. Streamed
// clips play as SDL_mixer's one music stream, on a channel number of their
// own past the mixing channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
constexpr int kStreamChannel = kMaxChannels;

struct LoadedClip {
  std::string key;
  // Both nullptr: the file could not be read (reported once).
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;  // a streamed clip
  float seconds = 0;

  bool loaded() const { return chunk || music; }
};

struct Device {
  bool tried = false;
  bool open = false;
  std::string driver;
  std::vector<LoadedClip> clips;
  std::map<std::string, int> clipIds;
  std::vector<uint64_t> channelSerial;  // serial of the voice that owns each channel
  uint64_t streamSerial = 0;            // serial of the voice on the music stream
  uint64_t nextSerial = 0;
  bool reportedFull = false;

  ~Device();
};

// Torn down at exit; sources destroyed after that find nothing to stop.
constinit bool gDeviceGone = false;

Device* TheDevice() {
  if (gDeviceGone) return nullptr;
  static Device device;
  return &device;
}

// Sound libraries below SDL (ALSA's above all) write pages of their own
// complaints to stderr when there is no card; while the device is probed
// stderr goes to /dev/null, and the game says what happened in one line.
class HushedStderr {
 public:
  HushedStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~HushedStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  HushedStderr(const HushedStderr&) = delete;
  HushedStderr& operator=(const HushedStderr&) = delete;

 private:
  int saved_ = -1;
};

bool TryOpen() {
  const HushedStderr hush;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool EnsureOpen() {
  Device* d = TheDevice();
  if (!d) return false;
  if (d->tried) return d->open;
  d->tried = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  const bool fellBack = !TryOpen();
  if (fellBack) {
    // No sound card (a server, a container): run on the dummy driver, so
    // sources still play, loop and stop, only silently.
    const std::string reason = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
      Log::Error("Audio: no sound device (" + reason + ") and the dummy driver failed too (" +
                 SDL_GetError() + "); sounds are skipped");
      return false;
    }
    Log::Info("Audio: no sound device (" + reason + "); retrying on the dummy driver: the game plays silent");
  }
  d->open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  d->driver = driver ? driver : "";
  Mix_AllocateChannels(kFirstChannels);
  d->channelSerial.assign(kFirstChannels, 0);
  if (d->driver != "dummy" || !fellBack) Log::Info("Audio: open on the " + d->driver + " driver");
  return true;
}

// Stops every sound and frees the loaded ones. The device stays open when
// `keepDevice`: closing SDL's audio waits two buffers for the sound to drain.
void CloseDevice(Device& d, bool keepDevice = false) {
  if (d.open) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (LoadedClip& clip : d.clips) {
      if (clip.chunk) Mix_FreeChunk(clip.chunk);
      if (clip.music) Mix_FreeMusic(clip.music);
    }
    if (!keepDevice) {
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  d.clips.clear();
  d.clipIds.clear();
  d.channelSerial.clear();
  d.streamSerial = 0;
  d.open = false;
  d.tried = false;
  d.driver.clear();
  // The next open tries the real sound device again.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

Device::~Device() {
  gDeviceGone = true;
  // At exit the silent dummy device is left for the process's end to take:
  // there is nothing to drain, and its thread only mixes the halted, empty
  // channels until then. A real device is closed, so its sound ends cleanly.
  CloseDevice(*this, open && driver == "dummy");
}

float ChunkSeconds(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  if (bytesPerSample <= 0) return 0;
  return static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

bool Owns(const Device& d, const detail::Voice& v) {
  if (v.channel == kStreamChannel) return v.serial != 0 && d.streamSerial == v.serial;
  return v.channel >= 0 && v.channel < static_cast<int>(d.channelSerial.size()) && v.serial != 0 &&
         d.channelSerial[v.channel] == v.serial;
}

int MixVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// A channel that is not sounding, growing the set of channels when all are.
int FreeChannel(Device& d) {
  for (int ch = 0; ch < static_cast<int>(d.channelSerial.size()); ++ch)
    if (!Mix_Playing(ch)) return ch;
  const int count = static_cast<int>(d.channelSerial.size());
  if (count >= kMaxChannels) return -1;
  const int grown = std::min(kMaxChannels, count * 2);
  Mix_AllocateChannels(grown);
  d.channelSerial.resize(grown, 0);
  return count;
}

}  // namespace

namespace detail {

int AudioLoadClip(const std::string& key, const std::vector<std::string>& paths, bool streamed) {
  Device* d = TheDevice();
  if (!d) return -1;
  if (auto it = d->clipIds.find(key); it != d->clipIds.end())
    return d->clips[it->second].loaded() ? it->second : -1;
  const int id = static_cast<int>(d->clips.size());
  d->clips.push_back({key, nullptr, nullptr, 0});
  d->clipIds[key] = id;

  if (paths.empty()) {
    Log::Error("AudioClip \"" + key + "\": not a sound name under Assets/; it plays silent");
    return -1;
  }
  std::error_code ec;
  const auto found = std::find_if(paths.begin(), paths.end(), [&ec](const std::string& p) {
    return std::filesystem::is_regular_file(p, ec);
  });
  if (found == paths.end()) {
    std::string tried = paths.front();
    for (size_t i = 1; i < paths.size(); ++i) tried += " or " + paths[i];
    Log::Error("AudioClip \"" + key + "\": no file at " + tried + "; it plays silent");
    return -1;
  }
  if (!EnsureOpen()) return -1;
  if (streamed) {
    Mix_Music* music = Mix_LoadMUS(found->c_str());
    if (!music) {
      Log::Error("AudioClip \"" + key + "\": cannot read " + *found + " (" + Mix_GetError() +
                 "); it plays silent");
      return -1;
    }
    d->clips[id].music = music;
    d->clips[id].seconds = static_cast<float>(std::max(0.0, Mix_MusicDuration(music)));
    return id;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(found->c_str());
  if (!chunk) {
    Log::Error("AudioClip \"" + key + "\": cannot read " + *found + " (" + Mix_GetError() +
               "); it plays silent");
    return -1;
  }
  d->clips[id].chunk = chunk;
  d->clips[id].seconds = ChunkSeconds(chunk);
  return id;
}

float AudioClipLength(int clip) {
  Device* d = TheDevice();
  if (!d || clip < 0 || clip >= static_cast<int>(d->clips.size())) return 0;
  return d->clips[clip].seconds;
}

Voice AudioPlay(int clip, bool loop, float volume) {
  Device* d = TheDevice();
  if (!d || !EnsureOpen() || clip < 0 || clip >= static_cast<int>(d->clips.size()) ||
      !d->clips[clip].loaded())
    return {};
  if (Mix_Music* music = d->clips[clip].music) {
    // The one music stream: whatever streamed before stops.
    d->streamSerial = 0;
    Mix_HaltMusic();
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
      Log::Error("Audio: cannot play \"" + d->clips[clip].key + "\" (" + Mix_GetError() + ")");
      return {};
    }
    d->streamSerial = ++d->nextSerial;
    return {kStreamChannel, d->streamSerial};
  }
  const int channel = FreeChannel(*d);
  if (channel < 0) {
    if (!d->reportedFull)
      Log::Error("Audio: all " + std::to_string(kMaxChannels) + " channels are busy; a sound was skipped");
    d->reportedFull = true;
    return {};
  }
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, d->clips[clip].chunk, loop ? -1 : 0) < 0) {
    Log::Error("Audio: cannot play \"" + d->clips[clip].key + "\" (" + Mix_GetError() + ")");
    return {};
  }
  const uint64_t serial = ++d->nextSerial;
  d->channelSerial[channel] = serial;
  return {channel, serial};
}

void AudioStop(const Voice& voice) {
  Device* d = TheDevice();
  if (!d || !d->open || !Owns(*d, voice)) return;
  if (voice.channel == kStreamChannel) {
    Mix_HaltMusic();
    d->streamSerial = 0;
    return;
  }
  Mix_HaltChannel(voice.channel);
  d->channelSerial[voice.channel] = 0;
}

bool AudioIsPlaying(const Voice& voice) {
  const Device* d = TheDevice();
  if (!d || !d->open || !Owns(*d, voice)) return false;
  return voice.channel == kStreamChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(voice.channel) != 0;
}

void AudioSetVolume(const Voice& voice, float volume) {
  const Device* d = TheDevice();
  if (!d || !d->open || !Owns(*d, voice)) return;
  if (voice.channel == kStreamChannel)
    Mix_VolumeMusic(MixVolume(volume));
  else
    Mix_Volume(voice.channel, MixVolume(volume));
}

float AudioChannelVolume(const Voice& voice) {
  if (!AudioIsPlaying(voice)) return -1;
  const int volume = voice.channel == kStreamChannel ? Mix_VolumeMusic(-1) : Mix_Volume(voice.channel, -1);
  return static_cast<float>(volume) / MIX_MAX_VOLUME;
}

}  // namespace detail

bool Audio::Open() { return EnsureOpen(); }

bool Audio::IsOpen() {
  const Device* d = TheDevice();
  return d && d->open;
}

std::string Audio::DriverName() {
  const Device* d = TheDevice();
  return d ? d->driver : std::string();
}

void Audio::SetPaused(bool paused) {
  if (!IsOpen()) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void Audio::Shutdown() {
  if (Device* d = TheDevice()) CloseDevice(*d);
}

}  // namespace engine
