#pragma once
// PictureFit: the level's picture as large as the window's shape allows.
// Sits on the gameplay screen; every frame (and at once for a new level) it
// scales the live level's root uniformly so its picture card fills the room
// between the question box and the progress bar, a margin from both and from
// the window's sides, and centres the card in that room. The scale never
// goes below 1: levels are laid out for 720x1280 and only ever grow. A live
// resize and the ad banner strip move the question and the bar, and the
// picture follows them on the next frame.
//
// Only the root's scale and position change; what lies below it keeps its
// numbers, and the tools measure in the level's own units through
// LevelSpace (game/levels/LevelSpace.h).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

class BaseLevelController;

class PictureFit : public engine::Component {
 public:
  static inline PictureFit* Ins = nullptr;

  engine::Handle<engine::RectTransform> question;  // the box above the picture
  engine::Handle<engine::RectTransform> bar;       // the bar below it
  engine::Handle<engine::RectTransform> area;      // the whole canvas the level sits in
  // Marks placed on the card (the win check on its corner, its burst): they
  // keep their place at the card's corner as it grows and moves. Each must sit in a
  // full-canvas parent, as the level does. When the mark would cover one of
  // the level's payoff objects (game/levels/LevelPayoff.h) they all move to
  // another corner of the card, and the screen's bursts are not drawn over them.
  std::vector<engine::Handle<engine::RectTransform>> onCard;

  // Free canvas units between the card and the question or the bar, and
  // between the card and the window's sides.
  static constexpr float kGap = 20;
  static constexpr float kSideMargin = 24;

  // Scales and places `level` for the window as it is now. False (and the
  // level left as it is) without a card or without the screen's parts.
  bool Fit(BaseLevelController& level);
  // The room the card may fill, world units, margins taken off; false
  // without the question, the bar or the area.
  bool Room(engine::Rect& out) const;
  // The corner the marks sit at now, as the mirror of their home corner
  // across the card: (1, 1) at home, (-1, 1) at the other side.
  engine::Vector2 markCorner() const { return flip_; }
  // World bounds of the live level's payoff objects now; empty without any.
  static std::vector<engine::Rect> PayoffNow();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Sets the marks at corner `flip` of the card.
  void PutMarks(engine::Vector2 flip, engine::Vector2 shift, engine::Vector2 cardCentre,
                engine::Vector2 cardSize, float scale);
  // Picks the corner whose marks cover the least of `keep` (the current
  // corner first, at no cover) and puts the marks there.
  void PlaceMarksClear(const std::vector<engine::Rect>& keep, engine::Vector2 shift,
                       engine::Vector2 cardCentre, engine::Vector2 cardSize, float scale);

  std::vector<engine::Vector2> onCardHomes_;  // where the marks sit for a level of scale 1
  engine::Vector2 flip_{1, 1};
  // While a mark shows: every place each payoff object took since, so a
  // moving reveal does not walk under the mark.
  std::vector<engine::Rect> seen_;
  const void* seenLevel_ = nullptr;
};
