#pragma once
// Small string helpers beside the store links.

#include <string>

class MyAPIExtention {
 public:
  // `input` without its carriage returns ("a\r\nb" -> "a\nb"); null gives "".
  static std::string CheckCorrect(const char* input);
  static std::string CheckCorrect(const std::string& input);
};
