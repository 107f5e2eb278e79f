/*
 * Fills the finale's box with totals from the play record and starts the game round again when it
 * is dismissed. Init writes the numbers and then pops the box in; a language change later rewrites
 * them in place. The button and the back action end in one handler, which closes the box and hands
 * over to the gameplay screen.
 */
#include "game/screens/FinaleController.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayRecord.h"
#include "game/core/Strings.h"
#include "game/screens/GameplayUIController.h"

namespace {

const bool kRegistered = engine::RegisterComponent<FinaleController>(
    "FinaleController", {{"OnPlayAgainButtonClick", &FinaleController::OnPlayAgainButtonClick}});

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace

void FinaleController::Fields(engine::FieldVisitor& v) {
  PopupMenu::Fields(v);
  v.Field("SolvedText", SolvedText);
  v.Field("HintsText", HintsText);
  v.Field("SkipsText", SkipsText);
  v.Field("TimeText", TimeText);
  v.Field("PlayAgainButton", PlayAgainButton);
}

void FinaleController::Start() {
  // The button is optional: without it, back still leaves the finale.
  if (engine::Button* b = PlayAgainButton.Get())
    b->onClick.Subscribe(this, [this] { OnPlayAgainButtonClick(); });
  // The numbers follow a change of language while the box is up.
  Strings::Changed().Subscribe(this, [this] { Refresh(); });
}

void FinaleController::Init(const InitParams&) {
  Refresh();
  Pop(false);
}

// Whole units only, rounded down: 59 gives "59 s", 60 gives "1 min", 3599 gives "59 min". 11100
// seconds are 185 minutes, so "3 h 05 min". The patterns written here are the fallbacks passed
// along with each key.
std::string FinaleController::DurationText(int seconds) {
  seconds = std::max(seconds, 0);
  if (seconds < 60) return Strings::Format("finale.time.seconds", {std::to_string(seconds)}, "{0} s");
  const int minutes = seconds / 60;
  if (minutes < 60) return Strings::Format("finale.time.minutes", {std::to_string(minutes)}, "{0} min");
  // The remainder is 0 to 59, so two digits and the terminator fit.
  char rest[8];
  std::snprintf(rest, sizeof rest, "%02d", minutes % 60);
  return Strings::Format("finale.time.hours", {std::to_string(minutes / 60), rest}, "{0} h {1} min");
}

void FinaleController::Refresh() {
  if (!PlayRecord::Ins) engine::Log::Error("FinaleController: no PlayRecord; the finale shows no numbers");
  // One reading serves all four texts, so they agree with each other.
  const PlayRecord::Totals t = PlayRecord::Ins ? PlayRecord::Ins->Read() : PlayRecord::Totals{};
  SetText(SolvedText, Strings::Format("finale.solved.value",
                                      {std::to_string(t.solved), std::to_string(t.levels)}, "{0} of {1}"));
  SetText(HintsText, std::to_string(t.hints));
  SetText(SkipsText, std::to_string(t.skips));
  SetText(TimeText, DurationText(t.seconds));
}

void FinaleController::OnBackClick() { OnPlayAgainButtonClick(); }

// A press that AcceptPress refuses changes nothing. PlayAgain is called rather than the Next
// handler, which would open this finale again while the last level still stands won.
void FinaleController::OnPlayAgainButtonClick() {
  if (!AcceptPress()) return;
  Pop(true);
  // Level 1 comes in beneath the box as it shrinks away.
  if (GameplayUIController* screen = GameplayUIController::Ins)
    screen->PlayAgain();
  else
    engine::Log::Error("FinaleController: no gameplay screen to play again on");
}
