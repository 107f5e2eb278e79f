// The game's program: everything happens in GameMain.
#include "app/GameMain.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
