/*
 * Turns SDL's list of preferred locales into strings in the same order; "es" with country "MX"
 * becomes "es-MX".
 */
#include "engine/platform/Locale.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLanguages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // An entry without a language ends the array.
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("-") + l->country;
    out.push_back(code);
  }
  SDL_free(locales);
  return out;
}

}  // namespace engine
