#pragma once
// The skip button beside the hint: it appears after two failed attempts on
// a level (never on the first four, which teach the tools), asks the ad
// facade for a rewarded video "skip_level", and on the reward records the
// level as won; the screen shows its solution and then moves on to the next
// one. Without an ad (no facade, no video, closed early) nothing happens and
// the player stays on the level.
// Lives on an always-shown holder in the gameplay screen's bottom row and
// shows or hides its SkipButton.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class SkipLevelButton : public engine::Component {
 public:
  static constexpr int kFailuresBeforeSkip = 2;
  static constexpr int kFirstSkippableLevel = 5;

  // True when the skip is offered after `failures` on level `level`.
  static bool Offered(int level, int failures);

  engine::Handle<engine::Button> SkipButton;

  void OnSkipButtonClick();
  int failures() const { return failures_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Refresh();
  void OnRewarded();

  int failures_ = 0;
  bool asking_ = false;  // a video is on its way; a second press waits
};
