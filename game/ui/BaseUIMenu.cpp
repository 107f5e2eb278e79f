#include "game/ui/BaseUIMenu.h"

#include "engine/core/GameObject.h"
#include "engine/res/FieldVisitor.h"

void BaseUIMenu::Init(const InitParams&) {}

void BaseUIMenu::Close() { gameObject()->SetActive(false); }

// Escape (the back key) on the topmost popup: a popup with a closing
// animation replaces this; the base hides the screen at once.
void BaseUIMenu::OnBackClick() { Close(); }

void BaseUIMenu::Fields(engine::FieldVisitor& v) {
  v.Field("UILayer", UILayer);
  v.Field("UIID", UIID);
}
