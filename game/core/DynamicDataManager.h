#pragma once
// DynamicDataManager keeps the player's progress: the highest level reached
// and the level to resume. It reads both from the preferences when the game
// starts, writes each change straight back, and then opens the loading
// screen. Lives on the main scene; reached through Ins.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DynamicDataManager : public engine::Component {
 public:
  static inline DynamicDataManager* Ins = nullptr;

  int totalLevelNum = 0;         // levels 1..totalLevelNum exist; 0 in the scene: counted from the files
  bool isSetStartLevel = false;  // every start overwrites the progress with startLevel
  int startLevel = 36;
  bool IsLoaded = false;   // the stored progress has been read
  engine::Event<> Loaded;  // raised once, as IsLoaded is set: the loading screen opens

  int CurLevel() const { return curLevel; }
  // Only grows, and never past the last level.
  void SetCurLevel(int value);
  int CurPlayingLevel() const { return curPlayingLevel; }
  // Past the last level wraps to 1.
  void SetCurPlayingLevel(int value);

  // Options from the command line, applied by the next start-up.
  struct LaunchOptions {
    int level = 0;               // open at this level, stored progress untouched
    bool resetProgress = false;  // forget the stored progress first
    bool levelGiven = false;     // false: level is not used
  };
  static void SetLaunchOptions(const LaunchOptions& options) { launch = options; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CheckLevelCount();
  void ReadProgress();

  int curLevel = 0;
  int curPlayingLevel = 0;
  static LaunchOptions launch;
};
