/*
 * Shows a scrolling grid with one tile per level and turns a tap into either a level change or a
 * refusal. Init is the way in: it rebuilds the tiles if their number differs from the level count,
 * updates their looks from the saved progress, scrolls to the level being played and starts the
 * opening animation. Taps go through OnTileClick, which trusts the state RefreshTiles stored in
 * `tiles`, so a refresh has to follow a build. The `closing` flag, shared by the tap and close
 * handlers, holds off further input while the closing animation runs.
 */
#include "game/screens/LevelSelectController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/res/FieldVisitor.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/PlayRecord.h"
#include "game/core/Strings.h"
#include "game/screens/GameplayUIController.h"
#include "game/services/sound/SoundManager.h"
#include "game/ui/PopupAnimController.h"
#include "game/ui/ShapeMark.h"

namespace {

const bool kRegistered = engine::RegisterComponent<LevelSelectController>(
    "LevelSelectController", {{"OnCloseButtonClick", &LevelSelectController::OnCloseButtonClick},
                              {"HideMessage", &LevelSelectController::HideMessage}});

constexpr float kListPadding = 28;  // canvas units above the first row and below the last
constexpr float kMessageSeconds = 2.2f;
constexpr float kShakeStep = 0.05f;
constexpr float kShakeUnits = 16;

void PlayClick() {
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
}

// A square picture of side `size` on the tile's corner `anchor`, taking no touches.
engine::GameObject* CornerMark(engine::GameObject& tile, const char* name, const char* sprite,
                               engine::Vector2 anchor, float size, engine::Vector2 at) {
  engine::GameObject* mark = engine::GameObject::CreateUI(name, tile.transform());
  engine::RectTransform* rt = mark->rectTransform();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = {size, size};
  rt->anchoredPosition = at;
  auto* image = mark->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return mark;
}

}  // namespace

void LevelSelectController::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("Anim", Anim);
  v.Field("CloseButton", CloseButton);
  v.Field("List", List);
  v.Field("Content", Content);
  v.Field("MessageText", MessageText);
  v.Field("columns", columns);
  v.Field("tileSize", tileSize);        // canvas units
  v.Field("tileSpacing", tileSpacing);  // canvas units
  v.Field("openSprite", openSprite);
  v.Field("currentSprite", currentSprite);
  v.Field("lockedSprite", lockedSprite);
}

// The level being played is tested first, so it is Current even when it lies beyond `reached`.
// Raising `reached` to at least 1 keeps level 1 open with no progress. With reached 5 and playing
// 3, tile 3 is Current, 5 is Open and 6 is Locked.
LevelSelectController::TileState LevelSelectController::StateOf(int level, int reached, int playing) {
  if (level == playing) return TileState::Current;
  return level <= std::max(reached, 1) ? TileState::Open : TileState::Locked;
}

void LevelSelectController::Start() {
  if (engine::Button* b = CloseButton.Get()) b->onClick.Subscribe(this, [this] { OnCloseButtonClick(); });
}

void LevelSelectController::Init(const InitParams&) {
  closing = false;
  HideMessage();
  const int count = GameplayManager::Ins ? GameplayManager::Ins->LevelCount() : 0;
  if (count < 1) engine::Log::Error("LevelSelect: the flow manager knows no levels; the grid is empty");
  // Tiles are kept between openings while the level count stays the same. The steps below depend
  // on this one: RefreshTiles walks the tiles, and ShowRowOf ignores a level above TileCount().
  if (count != TileCount()) BuildTiles(std::max(count, 0));
  RefreshTiles();
  ShowRowOf(GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 1);
  if (PopupAnimController* anim = Anim.Get()) anim->Open({}, 0);
}

// Opens with the level on screen in view, its row whole with the padding
// below it (the last row: the list's end). Worked out in the grid's own
// canvas units: the box may still be at scale 0 from its last closing,
// when world sizes say nothing.
void LevelSelectController::ShowRowOf(int level) {
  engine::ScrollRect* list = List.Get();
  if (!list) return;
  // Set before the checks, so a level without a tile leaves the list at offset 0 and not where it
  // was last scrolled.
  list->SetOffset(0);
  const engine::RectTransform* view = list->gameObject()->rectTransform();
  if (!view || level < 1 || level > TileCount()) return;
  const int row = (level - 1) / std::max(columns, 1);
  const float rowBottom = kListPadding + row * (tileSize + tileSpacing) + tileSize;
  // With the default sizes and 4 columns, level 10 is in row 2, whose bottom is at 28 + 2 * 160 +
  // 136 = 484; a view 400 high then gets offset 484 + 28 - 400 = 112. For the first rows the
  // result can be negative.
  list->SetOffset(rowBottom + kListPadding - view->rect().height);
}

engine::Button* LevelSelectController::Tile(int level) const {
  if (level < 1 || level > TileCount()) return nullptr;
  return tiles[level - 1].button.Get();
}

// A level outside the grid counts as Locked, so a tap handler given such a number refuses it and
// never plays it.
LevelSelectController::TileState LevelSelectController::StateOfTile(int level) const {
  if (level < 1 || level > TileCount()) return TileState::Locked;
  return tiles[level - 1].state;
}

void LevelSelectController::BuildTiles(int count) {
  engine::RectTransform* content = Content.Get();
  if (!content) {
    engine::Log::Error("LevelSelect: no Content to put the tiles in");
    return;
  }
  for (const TileView& t : tiles)
    if (engine::Button* b = t.button.Get()) engine::Destroy(b->gameObject());
  tiles.clear();

  const int cols = std::max(columns, 1);
  // Rounds up so a part-filled last row still gets its height: 10 levels in 4 columns give 13 / 4
  // = 3 rows, and 0 levels give 0.
  const int rows = (count + cols - 1) / cols;
  const float pitch = tileSize + tileSpacing;
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  // The anchors span the parent's width, so 0 here means exactly that width. The height has one
  // gap fewer than rows: 3 rows take 56 + 408 + 48 = 512.
  content->sizeDelta = {0, 2 * kListPadding + rows * tileSize + std::max(rows - 1, 0) * tileSpacing};

  for (int level = 1; level <= count; ++level) {
    const int col = (level - 1) % cols, row = (level - 1) / cols;
    engine::GameObject* go = engine::GameObject::CreateUI("Tile" + std::to_string(level), content);
    engine::RectTransform* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {tileSize, tileSize};
    // Columns are centred on the content's middle: four of them at pitch 160 land at -240, -80, 80
    // and 240. Y is negative because the anchor is the top edge, so row 0 is at -(28 + 68) = -96.
    // Refuse repeats the x formula, and the two must change together.
    rt->anchoredPosition = {(col - (cols - 1) / 2.f) * pitch, -(kListPadding + tileSize / 2 + row * pitch)};
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    // `level` is captured by value, so each tile keeps its own number after the loop has moved on.
    button->onClick.Subscribe(this, [this, level] { OnTileClick(level); });

    engine::GameObject* number = engine::GameObject::CreateUI("Number", go->transform());
    engine::RectTransform* nrt = number->rectTransform();
    nrt->anchorMin = {0, 0};
    nrt->anchorMax = {1, 1};
    // With anchors stretched over the tile, a negative size delta makes the label's box 24 units
    // smaller than the tile in both directions.
    nrt->sizeDelta = {-24, -24};
    nrt->anchoredPosition = {0, 6};
    auto* label = number->AddComponent<engine::Text>();
    label->text = std::to_string(level);
    label->fontSize = tileSize * 0.42f;
    label->color = engine::Color::White();
    label->wrap = false;

    CornerMark(*go, "Lock", "emoji:🔒", {1, 0}, tileSize * 0.36f, {-tileSize * 0.16f, tileSize * 0.16f});

    // A solved level wears a tick in its top corner, apart from the open
    // one; a level passed with a skip wears a skip mark there instead: it is
    // open, but not solved.
    const engine::Vector2 markAt{-tileSize * 0.12f, -tileSize * 0.12f};
    engine::GameObject* solved = CornerMark(*go, "Solved", "ui/check", {1, 1}, tileSize * 0.4f, markAt);
    solved->AddComponent<ShapeMark>()->shapeSprite = "ui/check_shape";
    solved->SetActive(false);
    engine::GameObject* skipped = CornerMark(*go, "Skipped", "ui/skipped", {1, 1}, tileSize * 0.4f, markAt);
    skipped->AddComponent<ShapeMark>()->shapeSprite = "ui/skipped_shape";
    skipped->SetActive(false);

    // Open is only a starting value; RefreshTiles works out the real state.
    tiles.push_back({engine::Handle<engine::Button>(button), TileState::Open});
  }
}

void LevelSelectController::RefreshTiles() {
  const int reached = DynamicDataManager::Ins ? DynamicDataManager::Ins->CurLevel() : 1;
  // The fallback 0 matches no tile, since levels count from 1, so nothing is marked as Current
  // without a gameplay manager.
  const int playing = GameplayManager::Ins ? GameplayManager::Ins->curLevelIndex : 0;
  // The play record knows which levels were solved; without it every level
  // passed counts as solved.
  std::set<int> solvedLevels;
  if (PlayRecord::Ins)
    solvedLevels = PlayRecord::Ins->SolvedLevels();
  else
    engine::Log::Error("LevelSelect: no PlayRecord; every level passed shows as solved");
  for (int level = 1; level <= TileCount(); ++level) {
    TileView& tile = tiles[level - 1];
    engine::Button* button = tile.button.Get();
    if (!button) continue;
    tile.state = StateOf(level, reached, playing);
    engine::GameObject* go = button->gameObject();
    if (auto* image = go->GetComponent<engine::Image>())
      image->sprite = tile.state == TileState::Locked    ? lockedSprite
                      : tile.state == TileState::Current ? currentSprite
                                                         : openSprite;
    // The children are looked up by the names BuildTiles gave them; a renamed child would be
    // skipped here without any message.
    if (engine::GameObject* lock = go->Find("Lock")) lock->SetActive(tile.state == TileState::Locked);
    const bool passed = tile.state != TileState::Locked && level < reached;
    // The tick and the skip mark never show together. With reached 6 and level 4 absent from the
    // solved set, tile 4 gets the skip mark; tile 6 gets neither until it is in the set, as it is
    // not yet passed.
    const bool solved = tile.state != TileState::Locked &&
                        (PlayRecord::Ins ? solvedLevels.count(level) > 0 : level < reached);
    if (engine::GameObject* tick = go->Find("Solved")) tick->SetActive(solved);
    if (engine::GameObject* skip = go->Find("Skipped")) skip->SetActive(passed && !solved);
    if (engine::GameObject* number = go->Find("Number"))
      if (auto* label = number->GetComponent<engine::Text>())
        label->color =
            tile.state == TileState::Locked ? engine::Color::Hex(0x8A84A3) : engine::Color::White();
  }
}

void LevelSelectController::OnTileClick(int level) {
  if (closing) return;
  // Only Locked is turned away, so tapping the level already on screen plays it too.
  if (StateOfTile(level) == TileState::Locked) {
    Refuse(level);
    return;
  }
  PlayClick();
  GameplayUIController* screen = GameplayUIController::Ins;
  if (!screen) {
    engine::Log::Error("LevelSelect: no gameplay screen to play level " + std::to_string(level) + " on");
    return;
  }
  // Closing is started first, and the level change does not wait for the animation to end.
  CloseThen({});
  screen->PlayLevel(level);
}

void LevelSelectController::Refuse(int level) {
  const int reached = DynamicDataManager::Ins ? DynamicDataManager::Ins->CurLevel() : 1;
  if (engine::Text* message = MessageText.Get()) {
    message->text = Strings::Format("levelselect.locked", {std::to_string(level), std::to_string(reached)},
                                    "Level {0} is locked. Solve level {1} to move on!");
    message->gameObject()->SetActive(true);
    // Drops the hide left pending by an earlier refusal, which would otherwise cut the new message
    // short of its 2.2 seconds.
    engine::CancelInvoke(this, "HideMessage");
    engine::Invoke(this, "HideMessage", kMessageSeconds);
  }
  engine::Button* tile = Tile(level);
  if (!tile || engine::Accessibility::reducedMotion) return;
  engine::RectTransform* rt = tile->gameObject()->rectTransform();
  // Worked out from the grid and not read from the tile, which may be in mid-shake: a second tap
  // would then take a shifted place as home. Level 6 in 4 columns gives (1 - 1.5) * 160 = -80.
  const float home =
      (((level - 1) % std::max(columns, 1)) - (std::max(columns, 1) - 1) / 2.f) * (tileSize + tileSpacing);
  engine::Tweens::KillTarget(rt);
  rt->anchoredPosition.x = home;
  // The middle legs cross from one side to the other and so get double time. The whole shake lasts
  // 0.05 + 0.1 + 0.1 + 0.05 = 0.3 seconds and ends at home.
  engine::Tweens::MakeSequence()
      .Append(engine::Tweens::AnchorPosX(rt, home + kShakeUnits, kShakeStep))
      .Append(engine::Tweens::AnchorPosX(rt, home - kShakeUnits, kShakeStep * 2))
      .Append(engine::Tweens::AnchorPosX(rt, home + kShakeUnits / 2, kShakeStep * 2))
      .Append(engine::Tweens::AnchorPosX(rt, home, kShakeStep));
}

void LevelSelectController::HideMessage() {
  if (engine::Text* message = MessageText.Get()) message->gameObject()->SetActive(false);
}

void LevelSelectController::OnBackClick() { OnCloseButtonClick(); }

void LevelSelectController::OnCloseButtonClick() {
  if (closing) return;
  PlayClick();
  CloseThen({});
}

// Closes the menu and then runs `after`, which may be empty. Without an animation both happen
// before this returns and `closing` is never set; with one they happen in its callback.
void LevelSelectController::CloseThen(std::function<void()> after) {
  PopupAnimController* anim = Anim.Get();
  if (!anim) {
    Close();
    if (after) after();
    return;
  }
  closing = true;
  // The callback can outlive this screen, so it holds a handle and checks it first; if the screen
  // is gone, `after` is not run either.
  const engine::Handle<LevelSelectController> self(this);
  anim->Close(
      [self, after] {
        if (!self) return;
        self->closing = false;
        self->Close();
        if (after) after();
      },
      0);
}
