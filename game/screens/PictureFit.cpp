#include "game/screens/PictureFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelSpace.h"

namespace {

const bool kRegistered = engine::RegisterComponent<PictureFit>("PictureFit");

bool WorldBounds(const engine::RectTransform* rect, engine::Rect& out) {
  if (!rect) return false;
  out = rect->WorldBounds();
  return true;
}

// Changes below this are rounding: the root (and the colliders that follow
// it) is left alone.
constexpr float kSame = 1e-5f;

}  // namespace

void PictureFit::Fields(engine::FieldVisitor& v) {
  v.Field("question", question);
  v.Field("bar", bar);
  v.Field("area", area);
  v.Field("onCard", onCard);
}

void PictureFit::Awake() {
  Ins = this;
  for (const auto& mark : onCard) onCardHomes_.push_back(mark ? mark->anchoredPosition : engine::Vector2{});
}

void PictureFit::OnDestroy() {
  if (Ins == this) Ins = nullptr;
}

void PictureFit::Update() {
  if (!GameplayManager::Ins) return;
  if (BaseLevelController* level = GameplayManager::Ins->curLevel.Get()) Fit(*level);
}

bool PictureFit::Room(engine::Rect& out) const {
  // The canvas follows a new window size at the end of the frame; a level
  // made in the same frame is laid out for the new size already.
  if (const engine::RectTransform* a = area.Get())
    if (const auto* canvas = a->gameObject()->GetComponentInParent<engine::Canvas>()) {
      engine::Canvas* root = canvas->rootCanvas();
      const engine::RectTransform* rootRect = root->rectTransform();
      if (rootRect && !(rootRect->sizeDelta == engine::Screen::CanvasSize())) root->PlaceAsRoot();
    }
  engine::Rect q, b, a;
  if (!WorldBounds(question.Get(), q) || !WorldBounds(bar.Get(), b) || !WorldBounds(area.Get(), a))
    return false;
  const float unit = 1 / engine::Screen::kUnitsPerWorldUnit;  // one canvas unit in world units
  const float left = a.x + kSideMargin * unit;
  const float right = a.x + a.width - kSideMargin * unit;
  const float bottom = b.y + b.height + kGap * unit;
  const float top = q.y - kGap * unit;
  out = {left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom)};
  return true;
}

bool PictureFit::Fit(BaseLevelController& level) {
  engine::Rect room, card;
  if (!Room(room) || !LevelSpace::CardWorldRect(level, card)) return false;
  engine::Transform* root = level.transform();
  const float was = LevelSpace::Scale(level);
  // The card in level units, from the root.
  const engine::Vector2 cardSize = engine::Vector2{card.width, card.height} / was;
  const engine::Vector2 cardCentre = LevelSpace::ToLevel(level, card.Center());
  const float fits = std::min(room.width / cardSize.x, room.height / cardSize.y);
  const float scale = std::isfinite(fits) ? std::max(1.f, fits) : 1.f;
  const engine::Vector2 at = room.Center() - cardCentre * scale;
  const engine::Vector3 now = root->position();
  if (std::fabs(scale - was) > kSame) {
    const engine::Vector3 s = root->localScale();
    root->SetLocalScale({scale, scale, s.z});
  }
  if (std::fabs(at.x - now.x) > kSame || std::fabs(at.y - now.y) > kSame)
    root->SetPosition({at.x, at.y, now.z});
  // The level's root sits at the centre of a full-canvas parent, as the marks do.
  const engine::Vector2 shift = root->localPosition().xy();
  // Each mark keeps its distance from the card's nearest corner in canvas
  // units: a mark that pokes out of the corner pokes out no further on a
  // grown card, so it stays clear of the question above.
  for (size_t i = 0; i < onCard.size() && i < onCardHomes_.size(); ++i)
    if (engine::RectTransform* mark = onCard[i].Get()) {
      const engine::Vector2 home = onCardHomes_[i];
      const engine::Vector2 corner{cardCentre.x + std::copysign(cardSize.x / 2, home.x - cardCentre.x),
                                   cardCentre.y + std::copysign(cardSize.y / 2, home.y - cardCentre.y)};
      mark->anchoredPosition = shift + corner * scale + (home - corner);
    }
  return true;
}
