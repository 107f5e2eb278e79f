#include "engine/ui/UiTweens.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

Tween FillTo(Image* image, float end, float duration) {
  if (!image) {
    Log::Error("FillTo: no image to fill; nothing animates");
    return {};
  }
  Handle<Image> h(image);
  return Tweens::To([h] { return h ? h->fillAmount : 0.f; },
                    [h](float v) {
                      if (Image* i = h.Get()) i->fillAmount = std::clamp(v, 0.f, 1.f);
                    },
                    std::clamp(end, 0.f, 1.f), duration)
      .SetTarget(image);
}

Tween FadeTo(Graphic* graphic, float endAlpha, float duration) {
  if (!graphic) {
    Log::Error("FadeTo: no graphic to fade; nothing animates");
    return {};
  }
  Handle<Graphic> h(graphic);
  return Tweens::To([h] { return h ? h->color.a : 0.f; },
                    [h](float v) {
                      if (Graphic* g = h.Get()) g->color.a = std::clamp(v, 0.f, 1.f);
                    },
                    std::clamp(endAlpha, 0.f, 1.f), duration)
      .SetTarget(graphic);
}

Tween FadeTo(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) {
    Log::Error("FadeTo: no canvas group to fade; nothing animates");
    return {};
  }
  Handle<CanvasGroup> h(group);
  return Tweens::To([h] { return h ? h->alpha : 0.f; },
                    [h](float v) {
                      if (CanvasGroup* g = h.Get()) g->alpha = std::clamp(v, 0.f, 1.f);
                    },
                    std::clamp(endAlpha, 0.f, 1.f), duration)
      .SetTarget(group);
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
