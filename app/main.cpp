// The game's program: everything happens in GameMain, which the tests can
// call too.
#include "app/GameMain.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
