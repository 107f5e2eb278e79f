/*
 * Drives one button through touches, direct presses and presses by path, and counts the clicks
 * that come out. Each click should reach two listeners: one subscribed in code, which raises the
 * fixture's clicks, and one stored in the canvas JSON, which raises a counter component. The
 * fixture builds the canvas afresh for every test, so both counts start at zero. Touches are sent
 * first and a frame is stepped before the result is checked, while presses made by call are
 * checked at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestStage.h"

using namespace engine;

namespace {

// Counts calls of its invocable method, for the stored click listeners.
class ButtonTestCounter : public Component {
 public:
  int count = 0;
  void Count() { ++count; }
};
// Runs during static initialisation, before a test builds the canvas. The JSON refers to the type
// and the method by these strings, so a rename here needs the same rename in kCanvas.
const bool kRegistered =
    RegisterComponent<ButtonTestCounter>("ButtonTestCounter", {{"Count", &ButtonTestCounter::Count}});

// The canvas is centred on (360, 640); the button covers x 210..510 and
// y 380..500 in canvas units.
const char* const kCanvas =
    R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Counter", "rect": {}, "components": [{"type": "ButtonTestCounter"}]},
    {"name": "Play", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [300, 120]},
     "components": [{"type": "Image", "color": "#36B24A"},
                    {"type": "Button", "onClick": [{"target": "#Counter", "method": "Count"}]}],
     "children": [{"name": "Label", "rect": {"sizeDelta": [300, 120]},
                   "components": [{"type": "Text", "text": "Play"}]}]}]})";

class ButtonTest : public UiTestStage {
 protected:
  void SetUp() override {
    UiTestStage::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so the pointers below are not used
    // unset.
    ASSERT_TRUE(kRegistered);
    canvas = Build(kCanvas);
    ASSERT_NE(canvas, nullptr);
    button = canvas->Find("Play")->GetComponent<Button>();
    counter = canvas->Find("Counter")->GetComponent<ButtonTestCounter>();
    button->onClick.Subscribe(button, [this] { ++clicks; });
    Step();
  }
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  ButtonTestCounter* counter = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOverIt) {
  struct Event {
    char kind;  // d(own), m(ove), u(p), c(ancel everything)
    Vector2 at;
  };
  using Frame = std::vector<Event>;
  // Events in one frame are all sent before a single Step: {{d, u}} is a tap within one frame,
  // {{d}, {u}} takes two.
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    int clicks;
  };
  // The button's centre is (360, 640 - 200). The second point is 5 units inside its bottom-left
  // corner, the third is 90 units past its right edge, and the last misses it on both axes.
  const Vector2 over{360, 440}, alsoOver{215, 385}, off{600, 440}, outside{100, 100};
  // A click needs the press to start on the button and never leave it: sliding off forfeits it
  // even if the finger comes back.
  const Case cases[] = {
      {"press and release over", {{{'d', over}}, {{'u', over}}}, 1},
      {"move about inside it", {{{'d', over}}, {{'m', alsoOver}}, {{'u', alsoOver}}}, 1},
      {"a tap shorter than a frame", {{{'d', over}, {'u', over}}}, 1},
      {"slide off, release off", {{{'d', over}}, {{'m', off}}, {{'u', off}}}, 0},
      {"slide off and back, release over", {{{'d', over}}, {{'m', off}}, {{'m', over}}, {{'u', over}}}, 0},
      {"press outside, release over", {{{'d', outside}}, {{'m', over}}, {{'u', over}}}, 0},
      {"focus lost while held", {{{'d', over}}, {{'c', over}}, {{'u', over}}}, 0},
  };
  for (const Case& c : cases) {
    // The cases share one button and one counter, so both counts restart here.
    clicks = 0;
    counter->count = 0;
    for (const Frame& frame : c.frames) {
      for (const Event& e : frame) {
        // The position is ignored for a cancel. The release in the next frame then belongs to no
        // held press.
        if (e.kind == 'c')
          Input::CancelAll();
        else
          Touch(e.kind == 'd'   ? TouchEvent::Kind::Down
                : e.kind == 'm' ? TouchEvent::Kind::Move
                                : TouchEvent::Kind::Up,
                e.at);
      }
      Step();
    }
    Step(2);  // any ending shows and is gone
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(counter->count, c.clicks) << c.name << " (stored listener)";
    // A press left over here would leak into the next case.
    EXPECT_FALSE(button->IsPressed()) << c.name;
  }
}

TEST_F(ButtonTest, HeldButtonTakesThePressedTintAndADisabledOneIsDimmedAndDead) {
  Graphic* face = button->gameObject()->GetComponent<Image>();
  // The label is on a child object, so this shows that the tint reaches graphics below the button,
  // not just its own image.
  Graphic* label = canvas->Find("Play/Label")->GetComponent<Text>();
  Touch(TouchEvent::Kind::Down, {360, 440});
  Step();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(face->tint(), button->pressedColor);
  EXPECT_EQ(label->tint(), button->pressedColor);
  // The tint multiplies the image's own colour instead of replacing it: #36B24A has green 178/255,
  // about 0.698, before the pressed factor.
  EXPECT_FLOAT_EQ(face->DrawColor().g, face->color.g * button->pressedColor.g);
  Touch(TouchEvent::Kind::Up, {360, 440});
  Step();
  EXPECT_EQ(face->tint(), button->normalColor);
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  Step();
  EXPECT_EQ(face->tint(), button->disabledColor);
  EXPECT_EQ(label->tint(), button->disabledColor);
  Tap({360, 440});
  // The count stays at the 1 from the earlier release: neither a tap nor a direct call gets
  // through.
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, StoredListenerWithoutSuchMethodIsAnErrorAndTheRestStillRuns) {
  // Goes in front of the working call, so a failure that stopped the list would leave the counter
  // at 0.
  button->onClickCalls.insert(button->onClickCalls.begin(),
                              ButtonCall{Handle<GameObject>(canvas->Find("Counter")), "Nope"});
  button->onClickCalls.push_back(ButtonCall{});  // a target never set
  // The list is now a missing method, Count, and an empty target. Press still returns true,
  // because the button itself could be pressed.
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(Log::CapturedErrors("method \"Nope\""), 1);
  EXPECT_EQ(Log::CapturedErrors("no live target"), 1);
}

TEST_F(ButtonTest, PressByPathFindsTheButtonOrSaysWhyNot) {
  EXPECT_TRUE(EventSystem::PressPath("Canvas/Play"));
  EXPECT_TRUE(EventSystem::PressPath("Play"));  // the end of a path is enough
  EXPECT_EQ(clicks, 2);
  // Three different refusals follow: no such object, an object without a button, and a button that
  // is inactive. They account for the three errors counted at the end.
  EXPECT_FALSE(EventSystem::PressPath("Canvas/Nope"));
  EXPECT_FALSE(EventSystem::PressPath("Canvas/Counter"));
  canvas->Find("Play")->SetActive(false);
  EXPECT_FALSE(EventSystem::PressPath("Canvas/Play"));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Log::CapturedErrors("press: "), 3);
}

}  // namespace
