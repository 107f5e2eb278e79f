#pragma once
// The finale ("Finale"): after the last riddle, Next opens this box over the
// solved picture. It sums the whole game up from the play record (riddles
// solved, hints used, skips, time played) and offers "Play again", which
// goes back to level 1 with the progress and the record kept (the level
// select still shows every level solved, or skipped). Escape or back means
// the same.
#include <string>

#include "engine/core/Object.h"
#include "game/ui/PopupMenu.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class FinaleController : public PopupMenu {
 public:
  engine::Handle<engine::Text> SolvedText;
  engine::Handle<engine::Text> HintsText;
  engine::Handle<engine::Text> SkipsText;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Button> PlayAgainButton;

  void Init(const InitParams& initParams) override;
  void OnBackClick() override;
  void OnPlayAgainButtonClick();
  // Fills the numbers from the play record as it stands now.
  void Refresh();

  // "42 s", "12 min", "3 h 05 min" in the player's language.
  static std::string DurationText(int seconds);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
