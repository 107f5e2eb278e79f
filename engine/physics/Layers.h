#pragma once
// The physics layer table: the one place layer numbers get their names.
// A GameObject's layer (0..31) is its physics category and what cameras cull
// by; queries take a mask with bit (1 << layer) set for every layer they look
// at. Code names layers through Layer::..., stored files by name
// ("layer": "PassPoint"); no other place spells a layer number.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layer {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int PassPoint = 6;    // pass points of erase levels, small targets
inline constexpr int PassBox = 7;      // paths, erase areas, scan finds, drop targets
inline constexpr int MoveItem = 8;     // draggable items of move levels
inline constexpr int EraseStroke = 9;  // the eraser's line, seen only by the erase camera
}  // namespace Layer

struct LayerName {
  int layer;
  const char* name;
};

inline constexpr LayerName kLayerNames[] = {
    {Layer::Default, "Default"},     {Layer::UI, "UI"},
    {Layer::PassPoint, "PassPoint"}, {Layer::PassBox, "PassBox"},
    {Layer::MoveItem, "MoveItem"},   {Layer::EraseStroke, "EraseStroke"},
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
  // The mask of layer numbers (Layer::PassBox, ...).
  static constexpr int Of(std::initializer_list<int> layers) {
    unsigned mask = 0;
    for (int layer : layers) mask |= 1u << layer;
    return static_cast<int>(mask);
  }
};

}  // namespace engine
