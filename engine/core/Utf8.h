#pragma once
// Strict UTF-8 checks for text that comes from outside (tables, keys typed
// or piped in): no overlong forms, no surrogates, nothing past U+10FFFF.
#include <cstddef>
#include <string>

namespace engine::Utf8 {

// The length of the well-formed sequence that starts at text[at], or 0 when
// none does (a stray continuation byte, a cut or overlong sequence).
size_t SequenceAt(const std::string& text, size_t at);

// True when the whole text is well-formed UTF-8.
bool IsValid(const std::string& text);

// The longest length up to most that does not split a character of text.
size_t CutAt(const std::string& text, size_t most);

}  // namespace engine::Utf8
