/*
 * Runs the pop animation and guards the buttons with IsAnimRuning, which Pop raises and the shared
 * done callback lowers. AcceptPress reads that flag before it plays the button sound.
 */
#include "game/ui/PopupMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/res/FieldVisitor.h"
#include "game/services/sound/SoundManager.h"
#include "game/ui/PopupAnimController.h"

void PopupMenu::Fields(engine::FieldVisitor& v) {
  BaseUIMenu::Fields(v);
  v.Field("Anim", Anim);
}

void PopupMenu::Pop(bool close) {
  IsAnimRuning = true;
  closing_ = close;
  // The callback may fire after the popup is destroyed, so it holds a handle and checks it.
  const engine::Handle<PopupMenu> self(this);
  auto done = [self, close] {
    if (!self) return;
    // Hides the popup while the busy flag is still up.
    if (close) self->Close();
    self->IsAnimRuning = false;
    self->closing_ = false;
  };
  PopupAnimController* anim = Anim.Get();
  if (!anim) {
    engine::Log::Error(std::string(TypeName()) + " on " + gameObject()->Path() +
                       ": no Anim; no pop animation");
    done();
    return;
  }
  if (close)
    anim->Close(done, 0);
  else
    anim->Open(done, 0);
}

bool PopupMenu::AcceptPress() const {
  if (IsAnimRuning) return false;
  if (SoundManager::Ins) SoundManager::Ins->PlayButtonSFX();
  return true;
}
