/*
 * Translates between layer names and numbers by searching kLayerNames, and builds query masks from
 * names.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
  for (const LayerName& entry : kLayerNames)
    if (name == entry.name) return entry.layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  for (const LayerName& entry : kLayerNames)
    if (entry.layer == layer) return entry.name;
  return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Must come before the shift, since shifting by -1 is undefined. PassPoint and PassBox give 64
    // | 128 = 192.
    if (layer < 0) {
      Log::Error("LayerMask: no layer named \"" + std::string(name) + "\"; left out of the mask");
      continue;
    }
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
