/*
 * Plays effects and music through the groups of one mixer. Awake decides which instance lives;
 * Start then creates the music source and applies the saved switches. Effects share a pool that
 * GetAudioSource searches for an idle source before adding one. The switches change mixer volumes
 * and stop no source. Sources are held as handles, so a source that is gone shows up as null and
 * has to be checked for.
 */
#include "game/services/sound/SoundManager.h"

#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"

namespace API::Sound {

namespace {

// Initialising this constant is what registers the component; its value is not used.
const bool kRegistered = engine::RegisterComponent<SoundManager>("SoundManager");

// The switches are saved under these names; renaming one would make players' saved choice read as
// unset, and so as on.
constexpr const char* kSFXKey = "IsSFXOn";
constexpr const char* kMusicKey = "IsMusicOn";

}  // namespace

void SoundManager::Fields(engine::FieldVisitor& v) {
  v.Field("mainMix", mainMix);
  v.Field("sfxClips", sfxClips);
  v.Field("musicClips", musicClips);
  v.Field("onSFXVol", onSFXVol);
  v.Field("onMusicVol", onMusicVol);
}

void SoundManager::Awake() {
  // Only the first sound manager lives; one that comes with a later scene
  // takes its whole root object with it.
  if (Ins && Ins != this) {
    // Climbs to the topmost parent, since destroying only this object would leave the rest of the
    // duplicate's tree in the scene.
    engine::GameObject* root = gameObject();
    while (root->parentObject()) root = root->parentObject();
    engine::Destroy(root);
    return;
  }
  Ins = this;
  registered_ = true;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
  // A duplicate never became Ins, so its destruction leaves the first manager reachable.
  if (registered_ && Ins == this) Ins = nullptr;
}

// Returns nullptr without a log line when mainMix is empty: FirstGroup reports that, while
// ApplySFX and ApplyMusic just skip the volume.
engine::AudioMixer* SoundManager::mixer() const {
  if (mainMix.empty()) return nullptr;
  return mainMix == "Main" ? engine::AudioMixer::Main() : engine::AudioMixer::Load(mainMix);
}

engine::AudioMixerGroup* SoundManager::FirstGroup(const std::string& subPath) const {
  engine::AudioMixer* mix = mixer();
  if (!mix) {
    engine::Log::Error("SoundManager: no mixer set (mainMix is empty)");
    return nullptr;
  }
  const auto groups = mix->FindMatchingGroups(subPath);
  if (groups.empty()) {
    engine::Log::Error("SoundManager: mixer \"" + mainMix + "\" has no group matching \"" + subPath + "\"");
    return nullptr;
  }
  return groups.front();
}

void SoundManager::Start() {
  // Without a "Music" group no source is created, and ChangeBGM later reports that. With a group
  // but no clips, the source exists and waits for ChangeBGM.
  if (!musicSource) {
    engine::AudioMixerGroup* group = FirstGroup("Music");
    if (group) {
      engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      source->outputAudioMixerGroup = group;
      source->loop = true;
      musicSource = source;
      if (!musicClips.empty()) {
        // Music streams from its file: it starts at once instead of after
        // decoding minutes of sound.
        source->clip = musicClips[0].Streamed();
        source->Play();
      }
    }
  }
  // A switch that was never saved reads as 1, so sound starts on; any stored value other than 1 is
  // off.
  isSFXOn = engine::Prefs::GetInt(kSFXKey, 1) == 1;
  isMusicOn = engine::Prefs::GetInt(kMusicKey, 1) == 1;
  ApplySFX();
  ApplyMusic();
}

// The pool grows to the largest number of effects playing at once: three overlapping effects make
// three sources, and a later one reuses whichever has ended. A source counts as free until Play is
// called, so callers start it at once. A kept pointer may carry another effect after its own sound
// has ended.
engine::AudioSource* SoundManager::GetAudioSource() {
  for (const auto& pooled : sourcePool) {
    engine::AudioSource* source = pooled.Get();
    if (source && !source->isPlaying()) return source;
  }
  engine::AudioMixerGroup* group = FirstGroup("SFX");
  if (!group) return nullptr;
  engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->outputAudioMixerGroup = group;
  sourcePool.push_back(source);
  return source;
}

engine::AudioSource* SoundManager::PlaySFX(int sfxId, bool IsLoop) {
  // The size is cast to int so that the comparison stays signed.
  if (sfxId < 0 || sfxId >= static_cast<int>(sfxClips.size())) {
    engine::Log::Error("SoundManager.PlaySFX: no effect " + std::to_string(sfxId) + " (there are " +
                       std::to_string(sfxClips.size()) + ")");
    return nullptr;
  }
  engine::AudioSource* source = GetAudioSource();
  if (!source) return nullptr;
  source->clip = sfxClips[sfxId];
  // Set on every play, because a reused source still has the loop setting of its previous effect.
  source->loop = IsLoop;
  source->Play();
  return source;
}

bool SoundManager::IsSoundName(std::string_view name) {
  // A plain word, so a name from a level file never reaches another folder.
  if (name.empty() || name.size() > 32 ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos)
    return false;
  // With an error code the file test returns false on a file system error instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(
      engine::Resources::AssetPath("Sounds/" + std::string(name) + ".ogg"), ec);
}

engine::AudioSource* SoundManager::PlaySFX(std::string_view name, bool IsLoop) {
  if (!IsSoundName(name)) {
    // The rejected name may be of any length, so the log line shows at most 40 characters of it.
    engine::Log::Error("SoundManager.PlaySFX: no sound named \"" + std::string(name).substr(0, 40) +
                       "\" in Assets/Sounds");
    return nullptr;
  }
  engine::AudioSource* source = GetAudioSource();
  if (!source) return nullptr;
  source->clip = engine::AudioClip("Sounds/" + std::string(name));
  source->loop = IsLoop;
  source->Play();
  return source;
}

void SoundManager::PlayButtonSFX() { PlaySFX(0, false); }

// Also works while music is switched off: the new track plays at kOffVol and is heard once the
// switch is turned on. An invalid number leaves the current track playing.
void SoundManager::ChangeBGM(int musicId) {
  if (musicId < 0 || musicId >= static_cast<int>(musicClips.size())) {
    engine::Log::Error("SoundManager.ChangeBGM: no music " + std::to_string(musicId) + " (there are " +
                       std::to_string(musicClips.size()) + ")");
    return;
  }
  engine::AudioSource* source = musicSource.Get();
  if (!source) {
    engine::Log::Error("SoundManager.ChangeBGM: no music source");
    return;
  }
  source->clip = musicClips[musicId].Streamed();
  source->loop = true;
  source->Play();
}

void SoundManager::ApplySFX() {
  if (engine::AudioMixer* mix = mixer()) mix->SetFloat("SFXVol", isSFXOn ? onSFXVol : kOffVol);
}

void SoundManager::ApplyMusic() {
  if (engine::AudioMixer* mix = mixer()) mix->SetFloat("MusicVol", isMusicOn ? onMusicVol : kOffVol);
}

// Flips the switch through the overload below, so the new state is saved and applied too, and
// returns that state.
bool SoundManager::TurnOnOffSFX() {
  TurnOnOffSFX(!isSFXOn);
  return isSFXOn;
}

bool SoundManager::TurnOnOffMusic() {
  TurnOnOffMusic(!isMusicOn);
  return isMusicOn;
}

// Saves the switch as 1 or 0, the form Start reads back, then sets the volume. With no mixer the
// choice is still kept.
void SoundManager::TurnOnOffSFX(bool IsOn) {
  isSFXOn = IsOn;
  engine::Prefs::SetInt(kSFXKey, isSFXOn ? 1 : 0);
  ApplySFX();
}

void SoundManager::TurnOnOffMusic(bool IsOn) {
  isMusicOn = IsOn;
  engine::Prefs::SetInt(kMusicKey, isMusicOn ? 1 : 0);
  ApplyMusic();
}

// Null means either an index past the pool or a source that is gone; poolSize still counts the
// latter.
engine::AudioSource* SoundManager::pooledSource(size_t index) const {
  return index < sourcePool.size() ? sourcePool[index].Get() : nullptr;
}

engine::AudioSource* SoundManager::music() const { return musicSource.Get(); }

}  // namespace API::Sound
