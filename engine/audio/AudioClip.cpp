/*
 * Turns a clip's name or path into candidate files and a cache key, and hands both to the audio
 * backend. Validity and length go through Resolve each time, so a clip stores no id and copies
 * stay cheap.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

// Clip names come from stored data: only relative names inside Assets/.
bool IsAssetName(const std::string& name) {
  // The colon test also refuses drive prefixes such as "C:".
  if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
    return false;
  // Whole path parts are compared, so "a..b" passes and "../x" does not.
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

bool HasSoundExtension(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  return ext == ".ogg" || ext == ".wav" || ext == ".mp3";
}

}  // namespace

AudioClip AudioClip::Load(const std::string& name) {
  AudioClip clip(name);
  clip.Resolve();
  return clip;
}

AudioClip AudioClip::FromFile(const std::string& path) {
  AudioClip clip(path);
  clip.isFile_ = true;
  clip.Resolve();
  return clip;
}

AudioClip AudioClip::Streamed() const {
  AudioClip clip = *this;
  clip.streamed_ = true;
  return clip;
}

int AudioClip::Resolve() const {
  if (name_.empty()) return -1;
  std::vector<std::string> paths;
  if (isFile_) {
    paths.push_back(name_);
  } else if (IsAssetName(name_)) {
    if (HasSoundExtension(name_)) {
      paths.push_back(Resources::AssetPath(name_));
    } else {
      // Other endings count as part of the name: "theme.v2" tries theme.v2.ogg, then theme.v2.wav.
      paths.push_back(Resources::AssetPath(name_ + ".ogg"));
      paths.push_back(Resources::AssetPath(name_ + ".wav"));
    }
  }
  // The prefixes keep the variants of one name apart, so a streamed "Sounds/click" is loaded under
  // "stream:Sounds/click" beside the decoded one.
  const std::string key = (streamed_ ? "stream:" : "") + (isFile_ ? "file:" + name_ : name_);
  return detail::AudioLoadClip(key, paths, streamed_);
}

bool AudioClip::IsValid() const { return Resolve() >= 0; }

float AudioClip::length() const {
  const int id = Resolve();
  return id < 0 ? 0.f : detail::AudioClipLength(id);
}

void AudioClip::Fields(FieldVisitor& v) { v.Field("name", name_); }

}  // namespace engine
