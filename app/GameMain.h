#pragma once
int GameMain(int argc, char** argv);
