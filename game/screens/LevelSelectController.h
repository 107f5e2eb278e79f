#pragma once
// The level select screen ("LevelSelect"): a drag-scrolled grid of numbered
// tiles, one per level the flow manager knows. Levels up to the highest one
// reached are open and play through the normal level change; later ones are
// locked and refuse with a shake and a short message; the level on screen is
// marked. A solved level wears a tick, one passed with a skip a skip mark
// (the play record's solved levels, as the finale counts them). Opened
// from the gameplay screen's level badge; a popup above it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/BaseUIMenu.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine
class PopupAnimController;

class LevelSelectController : public BaseUIMenu {
 public:
  engine::Handle<PopupAnimController> Anim;
  engine::Handle<engine::Button> CloseButton;
  engine::Handle<engine::ScrollRect> List;
  engine::Handle<engine::RectTransform> Content;  // the tiles' parent, inside List
  engine::Handle<engine::Text> MessageText;       // why a tile refused
  int columns = 4;
  float tileSize = 136;    // canvas units
  float tileSpacing = 24;  // canvas units between tiles
  std::string openSprite = "ui/tile_open";
  std::string currentSprite = "ui/tile_current";
  std::string lockedSprite = "ui/tile_locked";

  enum class TileState { Open, Current, Locked };
  // What tile `level` shows when `reached` is the highest level reached and
  // `playing` the level on screen.
  static TileState StateOf(int level, int reached, int playing);

  void Init(const InitParams& initParams) override;
  void OnBackClick() override;
  void OnCloseButtonClick();
  // A tile was chosen: plays an open level, refuses a locked one.
  void OnTileClick(int level);
  void HideMessage();

  int TileCount() const { return static_cast<int>(tiles.size()); }
  engine::Button* Tile(int level) const;
  TileState StateOfTile(int level) const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void BuildTiles(int count);
  void RefreshTiles();
  void ShowRowOf(int level);
  void Refuse(int level);
  void CloseThen(std::function<void()> after);

  struct TileView {
    engine::Handle<engine::Button> button;
    TileState state = TileState::Open;
  };
  std::vector<TileView> tiles;
  bool closing = false;
};
