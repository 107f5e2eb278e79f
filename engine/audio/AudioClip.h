#pragma once
// AudioClip: a sound by name. "Sounds/click" plays Assets/Sounds/click.ogg,
// or click.wav when there is no .ogg. A clip is a cheap value: the decoded
// sound is loaded on first use and shared by every clip of that name. A
// missing or unreadable file is one error line with its path; the clip then
// plays silent.
#include <string>

namespace engine {

class FieldVisitor;

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  // A clip loaded now, so a missing file is reported at once.
  static AudioClip Load(const std::string& name);
  // A clip from an explicit file path rather than a name under Assets/.
  static AudioClip FromFile(const std::string& path);
  // The same sound read from its file while it plays rather than decoded
  // whole before the first play: for music, which starts at once then. One
  // streamed clip sounds at a time; playing another one stops it.
  AudioClip Streamed() const;
  bool streamed() const { return streamed_; }

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  // True once the sound is found and decoded (loads it when needed).
  bool IsValid() const;
  float length() const;  // seconds; 0 when the clip cannot be played

  // Stored as {"name": "Sounds/click"}.
  void Fields(FieldVisitor& v);
  bool operator==(const AudioClip&) const = default;

  // The loaded sound's id for the sound device (loads it once), or -1.
  int Resolve() const;

 private:
  std::string name_;
  bool isFile_ = false;
  bool streamed_ = false;
};

}  // namespace engine
