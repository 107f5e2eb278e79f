#pragma once
// Base of every screen (loading, gameplay, the popups). The screen manager
// creates a screen on its first open, calls Init on every open with the
// caller's parameters, and never destroys it; Close only hides it.
#include <any>
#include <string>
#include <vector>

#include "game/ui/BaseUIComp.h"
#include "game/ui/UILayer.h"

// Opening parameters: loosely typed values each screen's Init reads as it
// expects (the gameplay screen reads an int level number at [0]).
using InitParams = std::vector<std::any>;

class BaseUIMenu : public BaseUIComp {
 public:
  ::UILayer UILayer = ::UILayer::Menu;  // whose container receives the screen
  std::string UIID;                     // set by the manager to the name it was first opened with

  virtual void Init(const InitParams& initParams);
  // Hides the screen's own object.
  virtual void Close();
  // The player pressed Escape (back) while this is the topmost popup; the
  // base closes it.
  virtual void OnBackClick();

  void Fields(engine::FieldVisitor& v) override;
};
