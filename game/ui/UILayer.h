#pragma once
// The layer a screen lives in. The screen manager builds one container per
// layer in value order, so a later layer draws above every earlier one.
#include <cstdint>

enum class UILayer : int32_t {
  Menu = 0,
  Popup = 1,
  Top = 2,
};

inline constexpr int kUILayerCount = 3;
