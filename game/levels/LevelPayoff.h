#pragma once
// LevelPayoff: the objects of a level's picture the player must see when it
// is solved (the mouse reaching its cheese). The gameplay screen keeps its
// win mark and its bursts clear of them, and the level checker fails a level
// whose marks cover them at any screen shape. Names are paths from the
// picture ("Character/Mouse") or, when no path matches, the name of any
// object below the level root.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class BaseLevelController;
namespace engine {
class GameObject;
}

class LevelPayoff : public engine::Component {
 public:
  std::vector<std::string> objects;

  void Fields(engine::FieldVisitor& v) override;
};

namespace Payoff {

// The level's payoff objects found by name; the names not found go to
// `missing` when given.
std::vector<engine::GameObject*> Objects(const BaseLevelController& level,
                                         std::vector<std::string>* missing = nullptr);
// The named payoff objects of the level; empty when it names none.
std::vector<std::string> Names(const BaseLevelController& level);
// The world bounds of what an object and its active children draw (images,
// sprites); false when nothing of it is drawn.
bool DrawnBounds(const engine::GameObject& object, engine::Rect& out);
// What an object covers on screen: its drawn bounds, else its own
// rectangle (a target area that draws nothing); false with neither.
bool AreaOf(const engine::GameObject& object, engine::Rect& out);
// World bounds of each active payoff object that draws something.
std::vector<engine::Rect> Bounds(const BaseLevelController& level);
// Whether two world rectangles share more than a sliver (`slack` world
// units each way are forgiven).
bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 0);

}  // namespace Payoff
