#pragma once
// CanvasManager loads the game's screens on demand from the resources, puts
// each in the container of its layer (Menu, Popup, Top, built under its own
// transform on creation), keeps every screen for reuse and hands it its
// opening parameters. Lives on the main scene's UI canvas; reached through Ins.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/BaseUIMenu.h"
#include "game/ui/UILayer.h"

class CanvasManager : public engine::Component {
 public:
  static inline CanvasManager* Ins = nullptr;

  // Survive scene loads and refuse a second manager.
  bool dontDestroyOnLoad = false;

  // Sets the screen folder, then opens the first screen on top of its layer.
  void Init(const std::string& firstOpenUI, const InitParams& initParams, const std::string& uiDataPath);
  // Shows screen `name`, creating it on its first open. overrideChildIndex 99
  // puts it last in its layer; any other value is the sibling position.
  void OpenUI(const std::string& name, const InitParams& initParams, int overrideChildIndex);
  void CloseUI(BaseUIMenu* ui);
  void CloseUI(const std::string& name);

  // The topmost shown screen of the Popup and Top layers (the last opened
  // that is still active), or nullptr when no popup is up.
  BaseUIMenu* TopPopup() const;

  // Stretches rect over its parent: scale 1, anchors 0..1, offsets 0.
  static void SetStretchAll(engine::RectTransform* rect);

  // The screen first opened as `name`, or nullptr (tests, the dev panel).
  BaseUIMenu* GetLoadedUI(const std::string& name) const;
  // How many entries of the opened list of `layer` hold `ui`.
  int CountOpened(const BaseUIMenu* ui) const;
  engine::Transform* LayerParent(::UILayer layer) const;
  const std::string& uiPath() const { return UIPath; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  // Answers the flow's requests for screens: the loading screen once the
  // progress is read, the rate popup when it is due.
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildContainers();
  void PlaceAt(engine::Transform* t, int overrideChildIndex, bool firstOpen);

  std::map<std::string, engine::Handle<BaseUIMenu>> LoadedUI;
  std::array<std::vector<engine::Handle<BaseUIMenu>>, kUILayerCount> OpenedUI;
  std::array<engine::Handle<engine::Transform>, kUILayerCount> UILayerParents;
  std::string UIPath = "UI/";
  bool registered_ = false;
};
