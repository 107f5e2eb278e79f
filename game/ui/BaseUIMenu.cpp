#include "game/ui/BaseUIMenu.h"

#include "engine/core/GameObject.h"
#include "engine/res/FieldVisitor.h"

void BaseUIMenu::Init(const InitParams&) {}

void BaseUIMenu::Close() { gameObject()->SetActive(false); }

void BaseUIMenu::OnBackClick() {}

void BaseUIMenu::Fields(engine::FieldVisitor& v) {
  v.Field("UILayer", UILayer);
  v.Field("UIID", UIID);
}
