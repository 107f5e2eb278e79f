#pragma once
// ScanLevelController: the root of a scan level screen. The player sweeps the
// lens (ScanTool) over the picture; the lens tool reports every frame it
// dwells on a target, with a running count. Plain scan: solved when the count
// reaches numItem. Find items: each report on one of FindItem flies that item
// into the next box of the tray (10 world units a second), and the verdict
// comes when the flight lands.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "game/core/BaseLevelController.h"
#include "game/kinds/scan/ScanVerdict.h"

namespace engine {
class CharacterAnimation;
}

class ScanLevelController : public BaseLevelController {
 public:
  // World units per second of an item's flight to its box.
  static constexpr float kFlightSpeed = 10.f;
  // Name of the object the items to find wait under until found.
  static constexpr const char* kItemsParent = "Items";

  int numItem = 0;                   // reports that solve the level (set per level)
  bool IsFindItem = false;           // find items (true) or plain scan
  bool IsNormalScanTurnOff = false;  // plain scan: hide the lens at the end
  engine::Handle<engine::GameObject> Hint;
  engine::Handle<engine::CharacterAnimation> Anim;  // may be unset
  engine::Handle<engine::GameObject> Win;           // may be unset when HideBase is unset
  engine::Handle<engine::GameObject> Base;
  engine::Handle<engine::GameObject> HideBase;     // may be unset
  engine::Handle<engine::RectTransform> ScanTool;  // the lens
  engine::Vector2 WinPos;  // plain scan: lens at the end, canvas units; (0, 0) leaves it
  std::vector<engine::Handle<engine::Transform>> FindItem;     // find items: under "Items" until found
  std::vector<engine::Handle<engine::RectTransform>> ItemBox;  // find items: the tray, in fill order

  void OnLevelStart() override;
  void OnUseHint() override;
  void OnLevelEnd() override;
  void CheckWin(const Verdict& verdict, AfterCheck afterCheck) override;
  float GetNumFillBar(const Verdict& verdict) override;

  // Flights still under way (find items).
  int pendingFlights() const { return pending; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Judge(int32_t count, const AfterCheck& afterCheck);
  // Starts item's flight into the box for report `count`; false when there is no such box.
  bool FlyToBox(engine::Transform& item, int32_t count, engine::Sequence& flight);

  // No item to find has flown into the box yet.
  bool IsEmptyBox(const engine::RectTransform* box) const;

  int pending = 0;
  bool wonByFinding = false;  // the count was reached by finds, not declared
};
