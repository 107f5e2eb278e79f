#pragma once
// TMediation_Config: the mediation configuration file, a one-line JSON record
// with the ad SDK key and ad-unit identifiers. The running game reads it as
// the text resource "tarn_mediation_config" (Parse); the authoring side
// (touchriddles mediation-config) reads, changes and rewrites the file at
// configPath. Every write replaces the file atomically.
#include <memory>
#include <optional>
#include <string>

namespace TMediation {

class TMediation_Config {
 public:
  struct ironsourceConfig {
    std::string ironsource_key_android;
    std::string ironsource_key_ios;
    ironsourceConfig clone() const { return *this; }
  };
  struct maxConfig {
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    maxConfig clone() const { return *this; }
  };
  // The whole file. The two sections are shared records: a section handed
  // to SetMaxConfig stays linked to the configuration.
  struct config {
    std::string tmediationVersion = "v2.6";
    bool enableLogData4Game = false;
    std::shared_ptr<ironsourceConfig> ironsource = std::make_shared<ironsourceConfig>();
    std::shared_ptr<maxConfig> max = std::make_shared<maxConfig>();
    // Interstitial pacing the publisher sets; absent, every win may show one.
    // No interstitial before this level number.
    std::optional<int> interstitialFirstLevel;
    // At least this many seconds since the last full-screen ad began.
    std::optional<double> interstitialMinSeconds;
  };

  static constexpr const char* configPath = "Assets/1TarnMediationSDK/Resources/tarn_mediation_config.txt";
  // The folder configPath is taken from; empty: the folder that holds the
  // game's Assets/.
  static inline std::string projectRoot;
  static std::string ConfigFile();

  // Parses the text form. Keys that are missing (or not of their type) read
  // as empty strings and false, named in one error line; text that is not a
  // JSON object is one error line and false. `source` names it in the lines.
  // The two pacing keys are optional: absent they stay unset, a value that is
  // not a non-negative number is one error line and reads as unset.
  static bool Parse(const std::string& text, const std::string& source, config& out);
  // The compact one-line text form, without the line end; the pacing keys
  // only when they are set.
  static std::string ToText(const config& c);
  // "****" and at most the last 4 characters: how a key is shown anywhere.
  static std::string MaskKey(const std::string& key);

  // Authoring. ReadConfig returns nullptr (with one error line) when the file
  // is missing or does not parse; the file is then left untouched.
  static std::shared_ptr<config> ReadConfig();
  static std::shared_ptr<config> ValidateConfig() { return ReadConfig(); }
  static bool WriteConfig();
  static std::string GetIronsourceVersion() { return "none"; }
  static ironsourceConfig GetIronsourceConfig();
  static maxConfig GetMaxConfig();
  // The setters load the file first when nothing is loaded, then write the
  // whole file; false when it could not be read or written.
  static bool SetLogData4Game(bool enable);
  static bool SetIronsourceConfig(std::shared_ptr<ironsourceConfig> ironsource);
  static bool SetMaxConfig(std::shared_ptr<maxConfig> max);
  static bool SetSdkVersion(const std::string& version);
  static bool ConfigIronsource(const std::string& ironsource_key_android,
                               const std::string& ironsource_key_ios);
  static bool ConfigMAX(const std::string& MaxSdkKey, const std::string& InterstitialAdUnitId,
                        const std::string& RewardedAdUnitId, const std::string& RewardedInterstitialAdUnitId,
                        const std::string& BannerAdUnitId, const std::string& MRecAdUnitId);

  // The record last read or created; nullptr until the first read.
  static const std::shared_ptr<config>& Current() { return _config; }
  // Forgets the loaded record (tests, a new project root).
  static void Forget() { _config.reset(); }

 private:
  static bool EnsureLoaded();
  static inline std::shared_ptr<config> _config;
};

}  // namespace TMediation
