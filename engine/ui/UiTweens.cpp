#include "engine/ui/UiTweens.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A tween of a 0..1 value of a UI component (a fill, an alpha): the end and
// every step stay in range, and it stops with its component. `error` is
// logged when there is no component.
template <class C>
Tween UnitValueTween(C* target, float end, float duration, float& (*value)(C&), const char* error) {
  if (!target) {
    Log::Error(error);
    return {};
  }
  Handle<C> h(target);
  return Tweens::To(
             [h, value] {
               C* c = h.Get();
               return c ? value(*c) : 0.f;
             },
             [h, value](float v) {
               if (C* c = h.Get()) value(*c) = std::clamp(v, 0.f, 1.f);
             },
             std::clamp(end, 0.f, 1.f), duration)
      .SetTarget(target);
}

}  // namespace

Tween FillTo(Image* image, float end, float duration) {
  return UnitValueTween<Image>(
      image, end, duration, [](Image& i) -> float& { return i.fillAmount; },
      "FillTo: no image to fill; nothing animates");
}

Tween FadeTo(Graphic* graphic, float endAlpha, float duration) {
  return UnitValueTween<Graphic>(
      graphic, endAlpha, duration, [](Graphic& g) -> float& { return g.color.a; },
      "FadeTo: no graphic to fade; nothing animates");
}

Tween FadeTo(CanvasGroup* group, float endAlpha, float duration) {
  return UnitValueTween<CanvasGroup>(
      group, endAlpha, duration, [](CanvasGroup& g) -> float& { return g.alpha; },
      "FadeTo: no canvas group to fade; nothing animates");
}

Tween ColorTo(Graphic* graphic, Color end, float duration) {
  if (!graphic) {
    Log::Error("ColorTo: no graphic to colour; nothing animates");
    return {};
  }
  Handle<Graphic> h(graphic);
  return Tweens::To([h] { return h ? h->color : Color::Clear(); },
                    [h](Color c) {
                      if (Graphic* g = h.Get()) g->color = c;
                    },
                    end, duration)
      .SetTarget(graphic);
}

}  // namespace engine
