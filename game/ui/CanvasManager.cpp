/*
 * Opens screens by name from stored prefabs, keeps each one for reuse, and tracks which are open
 * in each layer. Awake builds the layer containers that OpenUI needs as parents; Start then opens
 * the loading screen once the saved data is ready and the rate popup when it is due. OpenUI finds
 * a screen in LoadedUI or instantiates it, runs its Init and appends it to the layer's list in
 * OpenedUI. CloseUI takes one entry out again, and TopPopup reads the lists from the newest end.
 * Both stores hold handles, so a screen destroyed elsewhere reads as null.
 */
#include "game/ui/CanvasManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/GameplayManager.h"
#include "game/ui/UIConfig.h"

namespace {

const bool kRegistered = engine::RegisterComponent<CanvasManager>("CanvasManager");

// Both tables are indexed by the UILayer value, so a new layer needs an entry in each as well as a
// larger kUILayerCount.
constexpr const char* kLayerNames[kUILayerCount] = {"Menu", "Popup", "Top"};
// Popups and the top layer draw above everything of a level, whose world
// sprites and the tools' strokes sort by their own orders (up to a few dozen).
constexpr int kLayerSortingOrders[kUILayerCount] = {0, 200, 300};

// The layer a stored screen asks for, read from its root component's data
// before the screen is built, so it is created in the right container.
::UILayer StoredLayer(const engine::Prefab& prefab) {
  const nlohmann::json& root = prefab.json();
  const auto components = root.find("components");
  if (components == root.end() || !components->is_array()) return ::UILayer::Menu;
  for (const nlohmann::json& c : *components) {
    if (!c.is_object() || c.value("type", std::string()) != prefab.rootComponentType()) continue;
    const auto layer = c.find("UILayer");
    if (layer == c.end()) return ::UILayer::Menu;
    // A value that is not an integer becomes -1 and so shares the error below with out-of-range
    // ones: 3 and "Popup" are both reported and go to Menu, while a missing field gives Menu
    // silently.
    const int value = layer->is_number_integer() ? layer->get<int>() : -1;
    if (value < 0 || value >= kUILayerCount) {
      engine::Log::Error(prefab.file() + ": UILayer " + layer->dump() +
                         " is not 0..2; the screen goes to Menu");
      return ::UILayer::Menu;
    }
    return static_cast<::UILayer>(value);
  }
  return ::UILayer::Menu;
}

// Turns any layer value into a valid array index. UILayer is a public field that stored data can
// fill, so a value such as 5 falls back to 0 (Menu) instead of reading past the arrays.
int LayerIndex(::UILayer layer) {
  const int i = static_cast<int>(layer);
  return i >= 0 && i < kUILayerCount ? i : 0;
}

}  // namespace

void CanvasManager::Fields(engine::FieldVisitor& v) { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

void CanvasManager::Start() {
  // A manager that gave way to another in Awake must not open a second loading screen.
  if (Ins != this) return;
  if (DynamicDataManager* data = DynamicDataManager::Ins) {
    // The data may have been read before this runs; subscribing alone would then wait for an event
    // already raised.
    if (data->IsLoaded)
      Init(UIConfig::Loading, {}, UIConfig::UIPath);
    else
      data->Loaded.Subscribe(this, [this] { Init(UIConfig::Loading, {}, UIConfig::UIPath); });
  }
  if (GameplayManager* manager = GameplayManager::Ins)
    manager->RateDue.Subscribe(this, [this] { OpenUI(UIConfig::Rate, {}, UIConfig::kTopIndex); });
}

void CanvasManager::Awake() {
  // The containers come first, so even a manager that is about to discard
  // itself has them.
  BuildContainers();
  // With the flag the first manager stays and later ones destroy themselves, leaving registered_
  // false; without it the newest manager takes over Ins.
  if (dontDestroyOnLoad) {
    if (Ins && Ins != this) {
      engine::Destroy(gameObject());
      return;
    }
    Ins = this;
    registered_ = true;
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  Ins = this;
  registered_ = true;
}

void CanvasManager::OnDestroy() {
  // A newer manager may have taken Ins over by now, and clearing it then would lose the live one.
  if (registered_ && Ins == this) Ins = nullptr;
}

void CanvasManager::BuildContainers() {
  engine::GameObject* ui = engine::GameObject::CreateUI("UI", transform());
  SetStretchAll(ui->rectTransform());
  for (int i = 0; i < kUILayerCount; ++i) {
    engine::GameObject* layer = engine::GameObject::CreateUI(kLayerNames[i], ui->transform());
    SetStretchAll(layer->rectTransform());
    // (Only under a canvas: a container of its own would be laid out as a root.)
    if (kLayerSortingOrders[i] != 0 && gameObject()->GetComponentInParent<engine::Canvas>()) {
      auto* canvas = layer->AddComponent<engine::Canvas>();
      canvas->overrideSorting = true;
      canvas->sortingOrder = kLayerSortingOrders[i];
    }
    UILayerParents[i] = layer->transform();
    OpenedUI[i].clear();
  }
}

// Searches Top before Popup, each from the newest entry back. A screen that hides itself through
// its own Close keeps its entry in the list, so the active check is what skips it.
BaseUIMenu* CanvasManager::TopPopup() const {
  for (const ::UILayer layer : {::UILayer::Top, ::UILayer::Popup}) {
    const auto& opened = OpenedUI[LayerIndex(layer)];
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (BaseUIMenu* ui = it->Get(); ui && ui->gameObject()->activeInHierarchy()) return ui;
  }
  return nullptr;
}

void CanvasManager::SetStretchAll(engine::RectTransform* rect) {
  if (!rect) {
    engine::Log::Error("CanvasManager.SetStretchAll: no RectTransform given");
    return;
  }
  rect->SetLocalScale({1, 1, 1});
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
}

engine::Transform* CanvasManager::LayerParent(::UILayer layer) const {
  return UILayerParents[LayerIndex(layer)].Get();
}

void CanvasManager::Init(const std::string& firstOpenUI, const InitParams& initParams,
                         const std::string& uiDataPath) {
  // The folder must be set first, since OpenUI builds the resource name from it: "UI/" and
  // "Loading" give "UI/Loading". It stays in force for later opens.
  UIPath = uiDataPath;
  OpenUI(firstOpenUI, initParams, UIConfig::kTopIndex);
}

void CanvasManager::PlaceAt(engine::Transform* t, int overrideChildIndex, bool firstOpen) {
  if (overrideChildIndex == UIConfig::kTopIndex) {
    t->SetAsLastSibling();
    return;
  }
  engine::Log::Info(firstOpen ? "OverrideIndex " + std::to_string(overrideChildIndex) : "OverrideIndex");
  t->SetSiblingIndex(overrideChildIndex);
}

void CanvasManager::OpenUI(const std::string& name, const InitParams& initParams, int overrideChildIndex) {
  if (const auto it = LoadedUI.find(name); it != LoadedUI.end()) {
    if (BaseUIMenu* ui = it->second.Get()) {
      ui->gameObject()->SetActive(true);
      PlaceAt(ui->transform(), overrideChildIndex, false);
      ui->Init(initParams);
      // Every open adds an entry, even when the screen is already listed. It is added after Init,
      // so a screen that Init opens in the same layer comes earlier in the list.
      OpenedUI[LayerIndex(ui->UILayer)].push_back(ui);
      return;
    }
    // Screens are never destroyed by the game; if something did, build it anew.
    engine::Log::Error("CanvasManager: screen \"" + name + "\" was destroyed; loading it again");
    LoadedUI.erase(it);
  }

  // Checked apart from Load so that a missing screen gets its own message and a null from Load
  // means a faulty file.
  if (!engine::Resources::Exists(UIPath + name)) {
    engine::Log::Error("CanvasManager: no stored screen \"" + UIPath + name + "\"; nothing opened");
    return;
  }
  const engine::Prefab* prefab = engine::Resources::Load(UIPath + name);
  if (!prefab) return;  // the loader has said what is wrong with the file
  // The root's type is checked on the prefab, before anything is built that would have to be
  // removed again.
  if (!prefab->RootIs<BaseUIMenu>()) {
    engine::Log::Error("CanvasManager: stored screen \"" + UIPath + name +
                       "\" has no screen component at its root; nothing opened");
    return;
  }
  engine::Transform* container = LayerParent(StoredLayer(*prefab));
  if (!container) {
    engine::Log::Error("CanvasManager: layer containers are missing; \"" + name + "\" not opened");
    return;
  }
  engine::GameObject* go = engine::Resources::Instantiate(*prefab, container);
  BaseUIMenu* ui = go ? go->GetComponent<BaseUIMenu>() : nullptr;
  if (!ui) {
    engine::Log::Error("CanvasManager: stored screen \"" + UIPath + name + "\" could not be built");
    return;
  }
  // Stored before Init runs, so an Init that looks up or opens this name finds this screen instead
  // of building a second.
  LoadedUI[name] = ui;
  PlaceAt(ui->transform(), overrideChildIndex, true);
  // Init is the screen's own code and may destroy the screen; the handle tells, and ui is not
  // touched after that. The dead entry left in LoadedUI makes the next open build it anew.
  const engine::Handle<BaseUIMenu> handle(ui);
  ui->Init(initParams);
  if (!handle) return;
  // Set only after the first Init, which therefore cannot rely on it. CloseUI by name matches this
  // field.
  ui->UIID = name;
  OpenedUI[LayerIndex(ui->UILayer)].push_back(ui);
}

// Closes the screen and removes its oldest entry only: after two opens, one call leaves one entry.
// A screen that is not listed is reported and not hidden.
void CanvasManager::CloseUI(BaseUIMenu* ui) {
  if (!ui) {
    engine::Log::Error("No Opened UI Name (none)");
    return;
  }
  auto& list = OpenedUI[LayerIndex(ui->UILayer)];
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Get() != ui) continue;
    ui->Close();
    list.erase(it);
    return;
  }
  engine::Log::Error("No Opened UI Name " + ui->UIID);
}

void CanvasManager::CloseUI(const std::string& name) {
  for (auto& list : OpenedUI) {
    for (const auto& entry : list) {
      BaseUIMenu* ui = entry.Get();
      if (ui && ui->UIID == name) {
        CloseUI(ui);
        // Must leave both loops here, because the call above has erased from the list being
        // walked.
        return;
      }
    }
  }
  engine::Log::Error("No Opened UI Name " + name);
}

BaseUIMenu* CanvasManager::GetLoadedUI(const std::string& name) const {
  const auto it = LoadedUI.find(name);
  return it == LoadedUI.end() ? nullptr : it->second.Get();
}

// The null test matters because handles of destroyed screens also read null and would otherwise be
// counted for a null ui.
int CanvasManager::CountOpened(const BaseUIMenu* ui) const {
  int n = 0;
  for (const auto& list : OpenedUI)
    for (const auto& entry : list)
      if (ui && entry.Get() == ui) ++n;
  return n;
}
