/*
 * Holds the current drawing surface as a non-owning pointer, null until SetCurrent is called.
 */
#include "engine/render/Graphics.h"

namespace engine {
namespace {

Graphics* gCurrent = nullptr;

}  // namespace

Graphics* Graphics::Current() { return gCurrent; }
void Graphics::SetCurrent(Graphics* g) { gCurrent = g; }

}  // namespace engine
