// Draws the game's icon: rasterises an SVG at a square size and writes it
// as a PNG. Runs at build time, so the installed icon always matches the art.
//
//   make_icon icon.svg touchriddles.png 256
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_icon IN.svg OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: size %s is not from 16 to 1024\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "make_icon: %s cannot be read: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!icon) {
    std::fprintf(stderr, "make_icon: %s is not a picture: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(icon, argv[2]);
  SDL_FreeSurface(icon);
  if (saved != 0) {
    std::fprintf(stderr, "make_icon: %s cannot be written: %s\n", argv[2], IMG_GetError());
    return 1;
  }
  return 0;
}
