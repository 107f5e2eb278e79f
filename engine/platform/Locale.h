#pragma once
// The languages the player's system prefers, most preferred first, as
// language codes with an optional region ("es", "es-MX", "en-GB"). Empty
// when the system says nothing.
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> PreferredLanguages();

}  // namespace engine
