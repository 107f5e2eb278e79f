#include "game/screens/PictureFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIParticle.h"
#include "game/core/BaseLevelController.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelPayoff.h"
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

// The corners the marks may take, home first.
constexpr engine::Vector2 kCorners[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
// A payoff object counts this many canvas units larger for the marks: it
// may move a little between their placing and the frame's drawing.
constexpr float kPayoffPad = 12;

float CoverArea(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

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
  for (engine::UIParticle* burst : gameObject()->GetComponentsInChildren<engine::UIParticle>(true))
    burst->keepClear = &PictureFit::PayoffNow;
  // Every new level is sized for the window before anything reads its positions.
  if (GameplayManager::Ins)
    GameplayManager::Ins->LevelBuilt.Subscribe(this, [this](BaseLevelController& level) { Fit(level); });
  else
    engine::Log::Error("PictureFit: no GameplayManager; new levels are fitted a frame late");
}

std::vector<engine::Rect> PictureFit::PayoffNow() {
  const BaseLevelController* level = GameplayManager::Ins ? GameplayManager::Ins->curLevel.Get() : nullptr;
  return level ? Payoff::Bounds(*level) : std::vector<engine::Rect>{};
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
  // The marks stay clear of the payoff objects; while one shows, of every
  // place they took since.
  std::vector<engine::Rect> keep = Payoff::Bounds(level);
  bool shown = false;
  for (const auto& mark : onCard)
    if (const engine::RectTransform* m = mark.Get())
      shown = shown ||
              (m->gameObject()->activeInHierarchy() && !m->gameObject()->GetComponent<engine::UIParticle>());
  if (!shown || seenLevel_ != &level || seen_.size() != keep.size()) {
    seen_ = keep;
    seenLevel_ = &level;
  } else {
    for (size_t i = 0; i < keep.size(); ++i) seen_[i] = keep[i] = Union(seen_[i], keep[i]);
  }
  const float pad = kPayoffPad / engine::Screen::kUnitsPerWorldUnit;
  for (engine::Rect& r : keep) r = {r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
  PlaceMarksClear(keep, shift, cardCentre, cardSize, scale);
  return true;
}

void PictureFit::PutMarks(engine::Vector2 flip, engine::Vector2 shift, engine::Vector2 cardCentre,
                          engine::Vector2 cardSize, float scale) {
  // Each mark keeps its distance from the card's nearest corner in canvas
  // units: a mark that pokes out of the corner pokes out no further on a
  // grown card, so it stays clear of the question above. Another corner
  // mirrors the home across the card's centre.
  for (size_t i = 0; i < onCard.size() && i < onCardHomes_.size(); ++i)
    if (engine::RectTransform* mark = onCard[i].Get()) {
      const engine::Vector2 h = onCardHomes_[i];
      const engine::Vector2 home{cardCentre.x + (h.x - cardCentre.x) * flip.x,
                                 cardCentre.y + (h.y - cardCentre.y) * flip.y};
      const engine::Vector2 corner{cardCentre.x + std::copysign(cardSize.x / 2, home.x - cardCentre.x),
                                   cardCentre.y + std::copysign(cardSize.y / 2, home.y - cardCentre.y)};
      mark->anchoredPosition = shift + corner * scale + (home - corner);
    }
}

void PictureFit::PlaceMarksClear(const std::vector<engine::Rect>& keep, engine::Vector2 shift,
                                 engine::Vector2 cardCentre, engine::Vector2 cardSize, float scale) {
  const auto cover = [&](engine::Vector2 flip) {
    PutMarks(flip, shift, cardCentre, cardSize, scale);
    float area = 0;
    for (const auto& mark : onCard)
      if (const engine::RectTransform* m = mark.Get();
          m && !m->gameObject()->GetComponent<engine::UIParticle>())
        for (const engine::Rect& r : keep) area += CoverArea(m->WorldBounds(), r);
    return area;
  };
  if (keep.empty()) {
    flip_ = kCorners[0];
    PutMarks(flip_, shift, cardCentre, cardSize, scale);
    return;
  }
  if (cover(flip_) <= 0) return;
  engine::Vector2 best = flip_;
  float least = -1;
  for (const engine::Vector2 flip : kCorners) {
    const float area = cover(flip);
    if (least < 0 || area < least) least = area, best = flip;
    if (area <= 0) break;
  }
  flip_ = best;
  PutMarks(flip_, shift, cardCentre, cardSize, scale);
}
