#pragma once
// Slides a full-screen panel vertically by animating one offset (canvas
// units): the loading screen leaves the display with ClosePanel. The panel's
// RectTransform is expected to stretch over its parent. Each call owns its
// tween; overlapping calls run side by side.
#include <functional>

#include "engine/core/Component.h"

class PanelAnimController : public engine::Component {
 public:
  // Slides the panel down by EndPos canvas units in 0.5 s, then OnComplete.
  void ClosePanel(float EndPos, std::function<void()> OnComplete);
  // Slides the panel from StartPos units below its place back into place.
  void OpenPanel(float StartPos, std::function<void()> OnComplete);
};
