/*
 * Drives the canvas manager with small screen files written to a temporary assets root, and checks
 * where screens are parented, when they are initialised and how opens are counted. ProbeScreen is
 * registered as a component type, so those files can name it, and it records what Init saw.
 * Resources must point at the temporary root before a screen is opened, and the previous root is
 * put back afterwards. The last test builds its managers from JSON instead, to see which one ends
 * up in the static Ins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/Resources.h"
#include "game/ui/CanvasManager.h"

namespace {

// A screen that remembers how it was opened.
class ProbeScreen : public BaseUIMenu {
 public:
  int inits = 0;
  std::string uiidDuringInit;
  // Stays -1 until an Init brings a parameter; an Init with an empty list keeps the earlier value.
  int lastParam = -1;
  void Init(const InitParams& params) override {
    ++inits;
    uiidDuringInit = UIID;
    // std::any_cast<int> throws on another type, so parameters for this screen must be plain ints.
    if (!params.empty()) lastParam = std::any_cast<int>(params[0]);
  }
};
// Runs during static initialisation, so the type name is known before a test loads a file that
// uses it.
const bool kRegistered = engine::RegisterComponent<ProbeScreen>("ProbeScreen");

// The layer is written as the enum's number, 1 being Popup. The stored UIID differs from the
// screen's name, which makes it visible when the manager replaces it.
std::string ScreenJson(const std::string& name, int layer) {
  return R"({"version": 1, "name": ")" + name +
         R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ProbeScreen", "UILayer": )" +
         std::to_string(layer) + R"(, "UIID": "as stored"}]})";
}

int CountLines(const std::string& exact) {
  const auto& lines = engine::Log::Captured();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == exact; }));
}

class CanvasManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("tr_canvas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Resources" / "UI");
    Write("Alpha", ScreenJson("Alpha", 1));
    Write("Beta", ScreenJson("Beta", 1));
    Write("Rate", ScreenJson("Rate", 1));
    // A readable file without a screen component: the second way an open can fail, next to a file
    // that does not exist.
    Write("Plain", R"({"version": 1, "name": "Plain", "rect": {}, "components": []})");
    previousRoot_ = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(root_.string());
    engine::Engine::Get().Reset();
    engine::Log::StartCapture();
    canvas_ = engine::GameObject::CreateUI("Canvas");
    // Adding the component is enough to set Ins and build the layer containers; the tests use both
    // without stepping the engine first.
    manager_ = canvas_->AddComponent<CanvasManager>();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Get().Reset();
    engine::Resources::SetAssetsRoot(previousRoot_);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(root_ / "Resources" / "UI" / (name + ".json")) << json;
  }
  // Null if nothing is loaded under the name, and also if the loaded screen is not a ProbeScreen.
  ProbeScreen* Loaded(const std::string& name) const {
    return dynamic_cast<ProbeScreen*>(manager_->GetLoadedUI(name));
  }
  engine::Transform* Popup() const { return manager_->LayerParent(UILayer::Popup); }

  std::filesystem::path root_;
  std::string previousRoot_;
  engine::GameObject* canvas_ = nullptr;
  CanvasManager* manager_ = nullptr;
};

TEST_F(CanvasManagerTest, BuildsStretchedLayerContainersInOrder) {
  EXPECT_EQ(CanvasManager::Ins, manager_);
  engine::Transform* ui = canvas_->transform()->Find("UI");
  ASSERT_NE(ui, nullptr);
  const char* names[] = {"Menu", "Popup", "Top"};
  for (int i = 0; i < 3; ++i) {
    engine::Transform* layer = ui->GetChild(i);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gameObject()->name, names[i]);
    // The child position and the enum value must agree, since LayerParent is asked by enum while
    // the sibling order decides which layer lies on top.
    EXPECT_EQ(layer, manager_->LayerParent(static_cast<UILayer>(i)));
    const engine::RectTransform* rect = layer->gameObject()->rectTransform();
    EXPECT_EQ(rect->anchorMin, engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(0, 0));
  }
}

TEST_F(CanvasManagerTest, FirstOpenBuildsInItsLayerAndNamesItAfterInit) {
  manager_->Init("Alpha", {7}, "UI/");
  ProbeScreen* alpha = Loaded("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->transform()->parent(), Popup());
  EXPECT_EQ(alpha->inits, 1);
  EXPECT_EQ(alpha->lastParam, 7);
  // The manager assigns the opened name only after Init returns, so code in a first Init still
  // sees the UIID from the file. On a reopen the name is already there.
  EXPECT_EQ(alpha->uiidDuringInit, "as stored");
  EXPECT_EQ(alpha->UIID, "Alpha");
  EXPECT_EQ(manager_->CountOpened(alpha), 1);
}

TEST_F(CanvasManagerTest, ReopenReusesTheSameScreenOnTop) {
  // An index of 99 is far beyond the number of children and puts the screen last in its layer.
  manager_->OpenUI("Alpha", {}, 99);
  manager_->OpenUI("Beta", {}, 99);
  ProbeScreen* alpha = Loaded("Alpha");
  alpha->Close();
  ASSERT_FALSE(alpha->gameObject()->activeSelf());

  manager_->OpenUI("Alpha", {2}, 99);
  EXPECT_EQ(Loaded("Alpha"), alpha);
  EXPECT_TRUE(alpha->gameObject()->activeSelf());
  EXPECT_EQ(alpha->inits, 2);
  EXPECT_EQ(alpha->uiidDuringInit, "Alpha");
  EXPECT_EQ(alpha->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(Popup()->childCount(), 2);
  // One entry for each open. The screen's own Close hid it but took no entry away, unlike CloseUI
  // on the manager.
  EXPECT_EQ(manager_->CountOpened(alpha), 2);
}

TEST_F(CanvasManagerTest, ChildIndexZeroGoesFirstAndIsLogged) {
  manager_->OpenUI("Alpha", {}, 99);
  EXPECT_EQ(CountLines("OverrideIndex 0") + CountLines("OverrideIndex"), 0);
  manager_->OpenUI("Beta", {}, 0);
  EXPECT_EQ(Loaded("Beta")->transform()->GetSiblingIndex(), 0);
  // The two paths log different texts: "OverrideIndex 0" when Beta is built, plain "OverrideIndex"
  // when the already loaded Alpha is moved. CountLines compares whole lines, so one is not counted
  // as the other.
  EXPECT_EQ(CountLines("OverrideIndex 0"), 1);
  manager_->OpenUI("Alpha", {}, 0);
  EXPECT_EQ(Loaded("Alpha")->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(CountLines("OverrideIndex"), 1);
}

TEST_F(CanvasManagerTest, CloseByNameRemovesOneEntryOrReportsIt) {
  manager_->CloseUI("Rate");
  EXPECT_EQ(engine::Log::CapturedErrors("No Opened UI Name Rate"), 1);

  manager_->OpenUI("Rate", {}, 99);
  manager_->OpenUI("Rate", {}, 99);
  ProbeScreen* rate = Loaded("Rate");
  manager_->CloseUI("Rate");
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  // Two opens of one screen gave two entries. A single close hides the shared object at once,
  // although one entry remains.
  EXPECT_EQ(manager_->CountOpened(rate), 1);
  manager_->CloseUI(rate);
  // The call before took the last entry, so this one finds none: the count stays at 0 and the
  // error total rises from 1 to 2.
  manager_->CloseUI(rate);
  EXPECT_EQ(manager_->CountOpened(rate), 0);
  EXPECT_EQ(engine::Log::CapturedErrors("No Opened UI Name Rate"), 2);
}

TEST_F(CanvasManagerTest, ScreenThatCannotBeBuiltRecordsNothing) {
  for (const char* name : {"Nowhere", "Plain"}) {
    const int before = engine::Log::CapturedErrors();
    manager_->OpenUI(name, {}, 99);
    EXPECT_GE(engine::Log::CapturedErrors(), before + 1) << name;
    EXPECT_EQ(manager_->GetLoadedUI(name), nullptr) << name;
  }
  // A failed open must not leave a half-built object behind in a layer.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager_->LayerParent(static_cast<UILayer>(i))->childCount(), 0);
}

// The flag is part of the text, so the manager already has it when it decides about Ins during the
// build.
engine::GameObject* BuildManager(const std::string& name, bool dontDestroyOnLoad) {
  return engine::Resources::BuildFromText(
      R"({"version": 1, "name": ")" + name +
          R"(", "rect": {}, "components": [{"type": "CanvasManager", "dontDestroyOnLoad": )" +
          (dontDestroyOnLoad ? "true" : "false") + "}]}",
      name, nullptr);
}

TEST_F(CanvasManagerTest, KeptManagerRefusesASecondOne) {
  // The fixture's manager holds Ins and has to go first; the step completes its destruction.
  engine::Destroy(canvas_);
  engine::Engine::Get().Step(1 / 60.f);
  ASSERT_EQ(CanvasManager::Ins, nullptr);
  engine::GameObject* kept = BuildManager("Keeper", true);
  ASSERT_NE(kept, nullptr);
  CanvasManager* keeper = CanvasManager::Ins;
  ASSERT_EQ(keeper, kept->GetComponent<CanvasManager>());

  engine::GameObject* second = BuildManager("Second", true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CanvasManager::Ins, keeper);
  EXPECT_TRUE(second->IsDestroyed());
  // It still built its containers before it discarded itself.
  EXPECT_NE(second->transform()->Find("UI/Top"), nullptr);
  // Finishing the destruction of the refused manager must not clear Ins, which belongs to the
  // keeper.
  engine::Engine::Get().Step(1 / 60.f);
  EXPECT_EQ(CanvasManager::Ins, keeper);

  engine::GameObject* plain = BuildManager("Plain", false);
  ASSERT_NE(plain, nullptr);
  // Without the flag a newcomer is not refused: it takes over Ins, even from a kept manager.
  EXPECT_EQ(CanvasManager::Ins, plain->GetComponent<CanvasManager>());
}

}  // namespace
