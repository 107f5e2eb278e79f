#pragma once
// Tweens of UI values, built on Tweens::To and bound to their target: they
// die with it. A null target logs an error and gives an inert tween.
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

// The image's fillAmount to `end` (0..1).
Tween FillTo(Image* image, float end, float duration);
// The graphic's colour alpha to `endAlpha` (0..1).
Tween FadeTo(Graphic* graphic, float endAlpha, float duration);
// A whole panel's alpha.
Tween FadeTo(CanvasGroup* group, float endAlpha, float duration);
// The graphic's colour, alpha included.
Tween ColorTo(Graphic* graphic, Color end, float duration);

}  // namespace engine
