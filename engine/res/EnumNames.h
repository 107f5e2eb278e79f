#pragma once
#include <span>

namespace engine {

// Stored names of an enum's values. An enum stored by name specialises
// EnumNames next to its declaration:
//
//   template <> struct engine::EnumNames<LevelType> {
//     static constexpr const char* kType = "LevelType";
//     static constexpr EnumName kNames[] = {{0, "Erase"}, {1, "Draw"}};
//   };
//
// Files then read "levelType": "Draw"; a name not in the list is a load error
// naming the file and JSON path. Enums without names are stored as integers.
struct EnumName {
  int value;
  const char* name;
};
template <class E>
struct EnumNames {};
template <class E>
concept NamedEnum = requires {
  EnumNames<E>::kType;
  EnumNames<E>::kNames;
};

}  // namespace engine
