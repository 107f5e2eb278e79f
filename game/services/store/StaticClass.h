#pragma once
// Store links and sharing: sends the player to the game's store page to rate
// it, opens the more-games link, and hands the store link to Android's share
// sheet. Stateless; the settings and rate popups call it, and the flow
// manager reads the rated flag under RATE.
#include <string>

class StaticClass {
 public:
  static inline const std::string RATE = "IsRate";         // int, 1 once sent to the store page
  static inline const std::string MORE_GAME = "MoreGame";  // string, the more-games link

  StaticClass() = default;

  // The game's app-details page on the store, for this package id.
  static std::string StoreLink();

  // Opens the store page, then stores 1 under "IsRate".
  static void RateApp();
  // Opens MoreGameLink when it is an http or https link; with no link, or a
  // link of any other kind (logged), it opens the store page as RateApp does.
  static void MoreGame();
  static std::string MoreGameLink();
  static void SetMoreGameLink(const std::string& link);

  // Android only: offers the store link through the system's share chooser.
  // Elsewhere it logs one line and makes no Java call.
  void ShareApp();

  static bool IsAndroid() { return true; }
  static bool IsIOS() { return false; }
  // The main camera's shape is a tablet's: width / height in [4/3, 1.775).
  static bool IsIpad();
  static bool IsIpadAspect(float aspect);
};
