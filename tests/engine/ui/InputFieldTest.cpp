#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keypad.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestStage.h"

using namespace engine;

namespace {

TEST(InputFieldFilter, KeepsWhatTheContentTypeAcceptsUpToTheRoom) {
  using T = InputField::ContentType;
  struct Case {
    std::string typed;
    T type;
    int room;
    std::string kept;
  };
  const Case cases[] = {
      {"12a3-4.5", T::IntegerNumber, -1, "123-45"},  // signs stay, so "-5" is not read as 5
      {"+7", T::IntegerNumber, -1, "+7"},
      {"\xEF\xBC\x91"
       "7",
       T::IntegerNumber, -1, "7"},  // a full-width one is not a digit
      {"123456", T::IntegerNumber, 3, "123"},
      {"99", T::IntegerNumber, 0, ""},
      {"Cat \xF0\x9F\x90\xB1!", T::Standard, -1, "Cat \xF0\x9F\x90\xB1!"},
      {"\xF0\x9F\x90\xB1\xF0\x9F\x90\xB6", T::Standard, 1,
       "\xF0\x9F\x90\xB1"},  // room counts characters, not bytes
      {"a\tb\nc\x7f", T::Standard, -1, "abc"},
      {"ok\xC3(\xFF\xF0\x9F", T::Standard, -1, "ok("},  // broken UTF-8 is dropped
  };
  for (const Case& c : cases) EXPECT_EQ(InputField::Filter(c.typed, c.type, c.room), c.kept) << c.typed;
}

// A digits-only level box, centred on the canvas (x 210..510, y 590..690).
const char* const kCanvas =
    R"({"version": 1, "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "LevelInput", "rect": {"sizeDelta": [300, 100]},
     "components": [{"type": "Image", "sprite": "ui/input_box"},
                    {"type": "InputField", "contentType": 1, "characterLimit": 3, "placeholder": "#LevelInput/Hint"}],
     "children": [{"name": "Hint", "rect": {"sizeDelta": [300, 100]}, "components": [{"type": "Text", "text": "Level"}]},
                  {"name": "Value", "rect": {"sizeDelta": [300, 100]}, "components": [{"type": "Text"}]}]},
    {"name": "Elsewhere", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [200, 100]},
     "components": [{"type": "Image"}]}]})";

class InputFieldTest : public UiTestStage {
 protected:
  void SetUp() override {
    UiTestStage::SetUp();
    canvas = Build(kCanvas);
    ASSERT_NE(canvas, nullptr);
    field = canvas->Find("LevelInput")->GetComponent<InputField>();
    value = canvas->Find("LevelInput/Value")->GetComponent<Text>();
    hint = canvas->Find("LevelInput/Hint")->GetComponent<Text>();
    field->onValueChanged.Subscribe(field, [this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.Subscribe(field, [this](const std::string& t) { ended.push_back(t); });
    Step();
  }
  GameObject* canvas = nullptr;
  InputField* field = nullptr;
  Text* value = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TappingFocusesThenTypedDigitsGoInAndATapElsewhereEndsTheEdit) {
  Input::QueueText("5");  // typed before it has the focus: not for it
  Step();
  EXPECT_EQ(field->text, "");
  EXPECT_TRUE(hint->enabled());

  Tap({360, 640});
  ASSERT_TRUE(field->isFocused());
  Input::QueueText("1x2");
  Step();
  Input::QueueText("34");  // the limit is three
  Step();
  EXPECT_EQ(field->text, "123");
  EXPECT_EQ(value->text, "123");  // shown through its text
  EXPECT_FALSE(hint->enabled());  // the placeholder hides once there is text
  Input::QueueBackspace();
  Input::QueueBackspace();
  Step();
  EXPECT_EQ(field->text, "1");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123", "1"}));

  // The caret blinks while focused: visible now, hidden half a period on.
  ASSERT_NE(field->caret(), nullptr);
  field->Unfocus();
  field->Focus();
  Step();
  EXPECT_TRUE(field->caret()->enabled());
  Step(36);  // about 0.6 s: the second half of a 1/0.85 s blink
  EXPECT_FALSE(field->caret()->enabled());

  Tap({360, 240});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(field->caret()->enabled());
  EXPECT_EQ(ended, (std::vector<std::string>{"1", "1"}));
  Input::QueueText("9");
  Step();
  EXPECT_EQ(field->text, "1");
}

TEST_F(InputFieldTest, OnScreenKeypadTypesIntoTheFieldAndClosesWithDone) {
  InputField::useOnScreenKeypad = true;
  Tap({360, 640});
  ASSERT_TRUE(field->isFocused());
  Keypad* keypad = field->keypad();
  ASSERT_NE(keypad, nullptr);
  // Keys are real buttons: tap "4" where it is drawn, then press the rest.
  Vector2 corners[4];
  keypad->gameObject()->transform()->Find("Key_4")->gameObject()->rectTransform()->GetWorldCorners(corners);
  const Vector2 world = (corners[0] + corners[2]) / 2;
  Tap(world * Screen::kUnitsPerWorldUnit + Vector2{360, 640});
  EXPECT_TRUE(field->isFocused());  // a tap on the keypad keeps the focus
  keypad->PressKey("2");
  keypad->PressKey("back");
  keypad->PressKey("7");
  EXPECT_EQ(field->text, "47");
  keypad->PressKey("done");
  EXPECT_FALSE(field->isFocused());
  Step();
  EXPECT_EQ(field->keypad(), nullptr);
  EXPECT_EQ(canvas->Find("Keypad"), nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"47"});
}

TEST_F(InputFieldTest, ADisabledOrNonInteractableFieldTakesNoFocus) {
  field->interactable = false;
  Tap({360, 640});
  EXPECT_FALSE(field->isFocused());
  field->interactable = true;
  field->Focus();
  ASSERT_TRUE(field->isFocused());
  field->gameObject()->SetActive(false);  // leaving the screen ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(EventSystem::focused(), nullptr);
}

}  // namespace
