/*
 * Both overloads share one erase-remove pass over a copy, so the caller's own text is left
 * unchanged.
 */
#include "game/services/store/MyAPIExtention.h"

#include <algorithm>

std::string MyAPIExtention::CheckCorrect(const char* input) {
  return input ? CheckCorrect(std::string(input)) : std::string();
}

std::string MyAPIExtention::CheckCorrect(const std::string& input) {
  std::string out = input;
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
  return out;
}
