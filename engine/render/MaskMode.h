#pragma once
// MaskMode: how a mask texture hides a picture drawn through it.

namespace engine {

enum class MaskMode {
  None = 0,
  HideWhereCovered = 1,  // the picture disappears under the mask's strokes (erasing)
  ShowWhereCovered = 2,  // the picture shows only under the mask's strokes
};

}  // namespace engine
