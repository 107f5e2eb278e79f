/*
 * Keeps a line of editable UTF-8 text and shows it through a Text, a placeholder and a blinking
 * caret. Typed input passes through Filter before it joins the text, and a real change raises
 * onValueChanged and then refreshes the display. The focus itself is held by EventSystem, which
 * calls OnFocusChanged on the field that loses it and then on the one that gains it; that call
 * opens or closes the keypad and raises onEndEdit. Update takes keyboard input while focused, and
 * AnimationUpdate brings the visuals up to date.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/res/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Keypad.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<InputField>(
    "InputField", {{"Focus", &InputField::Focus}, {"Unfocus", &InputField::Unfocus}});

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence that starts with c, 0 for a byte that cannot
// start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and lead bytes above 0xF4 would pass the end of
  // Unicode, so both count as broken.
  if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
  return 0;
}

// Each code point has exactly one byte that is not a continuation, so counting those gives the
// length: a two-byte letter counts once.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

}  // namespace

std::string InputField::Filter(const std::string& utf8, ContentType type, int room) {
  std::string out;
  int taken = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int len = SequenceLength(lead);
    // A sequence cut short or interrupted sets len to 0, which also ends this loop. Only its first
    // byte is then skipped, so a valid character right behind it is still read.
    for (int k = 1; k < len; ++k)
      if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) len = 0;
    if (len == 0) {  // a broken byte is dropped, never shown
      ++i;
      continue;
    }
    const bool control = len == 1 && (lead < 0x20 || lead == 0x7F);
    // Signs stay in a number field, so the number judged is the one typed
    // ("-5" is not quietly read as 5).
    const bool accepted = type == ContentType::IntegerNumber
                              ? ((lead >= '0' && lead <= '9') || lead == '-' || lead == '+')
                              : !control;
    if (accepted) {
      // Only accepted characters use up room: "a1b2" in a number field with room 1 gives "1".
      if (room >= 0 && taken >= room) break;
      out.append(utf8, i, len);
      ++taken;
    }
    i += len;
  }
  return out;
}

Image* InputField::caret() const { return caret_.Get(); }
Keypad* InputField::keypad() const { return keypad_.Get(); }

bool InputField::isFocused() const { return EventSystem::focused() == this; }

bool InputField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && !IsDestroyed() && CanvasGroup::InteractableAt(*gameObject());
}

void InputField::Focus() {
  if (!IsInteractable()) return;
  EventSystem::SetFocused(this);
}

// The check matters because OnDisable and OnDestroy call this on unfocused fields too, which must
// not take the focus from another field.
void InputField::Unfocus() {
  if (isFocused()) EventSystem::SetFocused(nullptr);
}

void InputField::SetText(const std::string& value) {
  // Filter reads a negative room as unlimited, while a characterLimit of 0 means no limit, hence
  // the conversion.
  const std::string filtered = Filter(value, contentType, characterLimit > 0 ? characterLimit : -1);
  if (filtered == text) return;
  text = filtered;
  onValueChanged.Raise(text);
  Refresh();
}

void InputField::Type(const std::string& utf8) {
  // The text can already exceed the limit, since it is a public field. With limit 3 and 5
  // characters the difference is -2, which Filter would take as no limit; max turns it into 0.
  const int room = characterLimit > 0 ? std::max(0, characterLimit - CodePoints(text)) : -1;
  const std::string added = Filter(utf8, contentType, room);
  if (added.empty()) return;
  text += added;
  onValueChanged.Raise(text);
  Refresh();
}

void InputField::Backspace(int count) {
  bool changed = false;
  // Each round removes one whole code point: first its trailing continuation bytes, then the lead
  // byte. However many are removed, onValueChanged is raised once.
  for (int i = 0; i < count && !text.empty(); ++i) {
    while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (!text.empty()) text.pop_back();
    changed = true;
  }
  if (!changed) return;
  onValueChanged.Raise(text);
  Refresh();
}

bool InputField::CaretVisible() const {
  if (!isFocused()) return false;
  if (!(caretBlinkRate > 0)) return true;
  const double period = 1.0 / caretBlinkRate;
  // At the default rate of 0.85 a blink lasts about 1.18 seconds and the caret shows for the first
  // 0.59. Counting from focusTime_ makes it appear as soon as the field is focused.
  return std::fmod(Time::timeAsDouble - focusTime_, period) < period / 2;
}

Text* InputField::ResolveText() const {
  if (Text* t = textComponent.Get()) return t;
  if (!gameObject()) return nullptr;
  // The placeholder may itself be a Text below this object, so the search must pass over it or the
  // typed text would be written into it.
  const Graphic* shownWhenEmpty = placeholder.Get();
  for (Text* t : gameObject()->GetComponentsInChildren<Text>(true))
    if (t != shownWhenEmpty) return t;
  return nullptr;
}

void InputField::Awake() {
  GameObject* caretObject = GameObject::CreateUI("Caret", transform());
  if (RectTransform* rt = caretObject->rectTransform()) rt->sizeDelta = {4, 40};
  Image* caretImage = caretObject->AddComponent<Image>();
  caretImage->raycastTarget = false;
  caretImage->color = caretColor;
  caretImage->SetEnabled(false);
  caret_.Reset(caretImage);
  Refresh();
}

void InputField::Update() {
  if (!isFocused()) return;
  // Typed text goes in before backspaces are applied, so "12" and one backspace in the same frame
  // add just "1". Return comes last, so onEndEdit carries that frame's input.
  if (!Input::typedText().empty()) Type(Input::typedText());
  if (Input::backspaces() > 0) Backspace(Input::backspaces());
  if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) Unfocus();
}

void InputField::AnimationUpdate() {
  // Code may assign the public text directly, without SetText, so the display is compared again
  // every frame.
  Refresh();
  PlaceCaret();
}

void InputField::OnDisable() { Unfocus(); }

void InputField::OnDestroy() {
  Unfocus();
  // Unfocus closes the keypad only if this field has the focus. EventSystem::Reset clears the
  // focus without calling OnFocusChanged, so a keypad can still be open here.
  if (Keypad* k = keypad_.Get()) Destroy(k->gameObject());
}

// EventSystem switches its focus handle before calling this, so isFocused, and through it
// PlaceCaret, already sees the new state.
void InputField::OnFocusChanged(bool focused) {
  if (focused) {
    focusTime_ = Time::timeAsDouble;
    const Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    Transform* root = c ? c->rootCanvas()->transform() : nullptr;
    if (useOnScreenKeypad && root && !keypad_) keypad_.Reset(Keypad::Open(*this, *root));
  } else {
    if (Keypad* k = keypad_.Get()) Destroy(k->gameObject());
    keypad_.Reset();
    // Raised after the keypad is let go, so a listener that focuses the field again can open a new
    // one.
    onEndEdit.Raise(text);
  }
  PlaceCaret();
}

void InputField::Refresh() {
  if (Text* t = ResolveText(); t && t->text != text) t->text = text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::PlaceCaret() {
  Image* caretImage = caret_.Get();
  if (!caretImage) return;
  caretImage->color = caretColor;
  const bool show = CaretVisible();
  caretImage->SetEnabled(show);
  const Text* t = ResolveText();
  RectTransform* rt = caretImage->rectTransform();
  if (!show || !t || !rt || !t->rectTransform() || !transform()) return;
  caretImage->transform()->SetAsLastSibling();

  // The caret stands just after the last character, inside the text's box.
  const Rect box = t->rectTransform()->rect();
  float width = 0;
  // Without a current Graphics the text can't be measured, and the width stays 0.
  if (Graphics* g = Graphics::Current(); g && !text.empty()) width = g->MeasureText(text, t->Style(), 0).x;
  width = std::min(width, box.width);
  float x = box.x + width;
  // Centred text ends half its width past the middle: in a box from -100 to 100, text 80 wide ends
  // at -100 + (200 + 80) / 2 = 40.
  if (t->alignment == TextAlign::Center) x = box.x + (box.width + width) / 2;
  if (t->alignment == TextAlign::Right) x = box.x + box.width;
  const float height = std::min(t->fontSize * 1.15f, std::max(box.height, 1.f));
  float y = box.y + box.height / 2;
  if (t->verticalAlignment == TextVAlign::Top) y = box.y + box.height - height / 2;
  if (t->verticalAlignment == TextVAlign::Bottom) y = box.y + height / 2;
  // The position is in the Text's space but the caret is a child of the field, so it goes through
  // world space to allow for any offset or scale between them.
  const Vector2 world = t->transform()->TransformPoint({x + 3, y});
  const Vector2 local = transform()->InverseTransformPoint(world);
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->pivot = {0.5f, 0.5f};
  rt->SetLocalPosition({local.x, local.y, 0});
  // With both anchors on one point, sizeDelta is the caret's real size. The minimum of 3 keeps it
  // visible with small fonts.
  rt->sizeDelta = {std::max(3.f, t->fontSize * 0.08f), height};
}

void InputField::Fields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("contentType", contentType);  // 0 anything, 1 digits only
  v.Field("characterLimit", characterLimit);
  v.Field("interactable", interactable);
  v.Field("textComponent", textComponent);
  v.Field("placeholder", placeholder);
  v.Field("caretColor", caretColor);
  v.Field("caretBlinkRate", caretBlinkRate);
}

}  // namespace engine
