#pragma once
// The physics layer table: the one place layer numbers get their names.
// A GameObject's layer (0..31) is its physics category; queries take a mask
// with bit (1 << layer) set for every layer they look at. The touch tools
// compare numbers 6 and 7 directly, so those two must not move.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerName {
  int layer;
  const char* name;
};

inline constexpr LayerName kLayerNames[] = {
    {0, "Default"}, {5, "UI"}, {6, "PassPoint"}, {7, "PassBox"}, {8, "MoveItem"},
};

// Every layer: the default mask of the queries.
inline constexpr int kAllLayers = -1;

struct LayerMask {
  // The layer number of a name, or -1 for a name not in the table.
  static int NameToLayer(std::string_view name);
  // The name of a layer number, or "" for a number without one.
  static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name logs one error line and
  // adds nothing, so a typo can only make a query find less, never more.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
