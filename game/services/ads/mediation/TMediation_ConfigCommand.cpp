/*
 * Runs one mediation-config command: CLI11 parses the arguments into locals, the SDK key is
 * checked, and then the record is loaded, changed if asked, and printed. The arguments are judged
 * before the file is touched, so exit code 2 means that nothing was read from it or written to it.
 * File access goes through the static state of TMediation_Config, which has to be set in order:
 * project root, Forget, ReadConfig.
 */
#include "game/services/ads/mediation/TMediation_ConfigCommand.h"

#include <CLI/CLI.hpp>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/services/ads/mediation/TMediation_Config.h"

namespace TMediation {
namespace {

// An empty SDK key is printed as blank, because MaskKey would turn it into "****" and make it look
// set.
void Print(const TMediation_Config::config& c, std::ostream& out) {
  const auto& is = *c.ironsource;
  const auto& m = *c.max;
  out << "mediation configuration " << TMediation_Config::ConfigFile() << "\n"
      << "  tmediationVersion             " << c.tmediationVersion << "\n"
      << "  enableLogData4Game            " << (c.enableLogData4Game ? "true" : "false") << "\n"
      << "  ironsource_key_android        " << is.ironsource_key_android << "\n"
      << "  ironsource_key_ios            " << is.ironsource_key_ios << "\n"
      << "  MaxSdkKey                     "
      << (m.MaxSdkKey.empty() ? "" : TMediation_Config::MaskKey(m.MaxSdkKey)) << "\n"
      << "  InterstitialAdUnitId          " << m.InterstitialAdUnitId << "\n"
      << "  RewardedAdUnitId              " << m.RewardedAdUnitId << "\n"
      << "  RewardedInterstitialAdUnitId  " << m.RewardedInterstitialAdUnitId << "\n"
      << "  BannerAdUnitId                " << m.BannerAdUnitId << "\n"
      << "  MRecAdUnitId                  " << m.MRecAdUnitId << "\n";
}

// The longest SDK key taken: real ones are under a hundred characters.
constexpr size_t kMaxKeyBytes = 256;

// Reads the key from the first line of in, at most one byte more than a key
// may hold, so an endless input is never read whole.
std::string KeyLine(std::istream& in) {
  std::string key;
  // Stops at 257 bytes, so KeyFault refuses a 300-byte line instead of a shortened key being
  // stored. Trailing spaces and the '\r' of a Windows line end are dropped, so a 256-byte key
  // followed by "\r\n" still fits.
  for (char c; key.size() <= kMaxKeyBytes && in.get(c) && c != '\n';) key += c;
  while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
  return key;
}

// Why key cannot be stored, or "" when it can. The key itself is never
// part of the message.
std::string KeyFault(const std::string& key) {
  if (key.size() > kMaxKeyBytes) return "is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
  // Such a byte can come from standard input; a command-line argument ends at its first NUL.
  if (key.find('\0') != std::string::npos) return "holds a NUL byte";
  // ToText replaces invalid bytes when it writes, so such a key would be stored altered.
  if (!engine::Utf8::IsValid(key)) return "is not valid UTF-8 text";
  // An empty key has no fault: storing it clears the old one.
  return {};
}

// The optionals tell an option that was not given, which keeps the stored value, from one given as
// empty text, which clears it.
struct MaxOptions {
  std::optional<std::string> sdkKey, interstitial, rewarded, rewardedInterstitial, banner, mrec;
  bool sdkKeyFromInput = false;
};

}  // namespace

int TMediation_ConfigCommand::Run(int argc, char** argv, std::istream& in, std::ostream& out,
                                  std::ostream& err) {
  CLI::App app{"Shows or changes the mediation configuration (SDK key and ad units).",
               "touchriddles mediation-config"};
  // Exactly one command must be given, so once parsing succeeds, a run that is none of the three
  // setters is "show".
  app.require_subcommand(1);
  std::string root;
  app.add_option("--project", root, "Project folder that holds Assets/ (default: the game's own)")
      ->type_name("DIR");

  app.add_subcommand("show", "Print the configuration, the SDK key masked");
  // CLI11 writes through references to these variables during parse, so they must live until it
  // returns.
  MaxOptions max;
  CLI::App* setMax =
      app.add_subcommand("set-max", "Set MAX identifiers; the ones not given keep their value");
  setMax->add_option("--sdk-key", max.sdkKey,
                     "SDK key (visible to other users in the process list: prefer --sdk-key-stdin)");
  setMax->add_flag("--sdk-key-stdin", max.sdkKeyFromInput,
                   "Read the SDK key from the first line of standard input");
  setMax->add_option("--interstitial", max.interstitial, "Interstitial ad unit");
  setMax->add_option("--rewarded", max.rewarded, "Rewarded-video ad unit");
  setMax->add_option("--rewarded-interstitial", max.rewardedInterstitial, "Rewarded-interstitial ad unit");
  setMax->add_option("--banner", max.banner, "Banner ad unit");
  setMax->add_option("--mrec", max.mrec, "Medium-rectangle ad unit");
  bool logData = false;
  CLI::App* setLog = app.add_subcommand("set-log-data", "Set enableLogData4Game");
  setLog->add_option("value", logData, "true or false")->required();
  std::string version;
  CLI::App* setVersion = app.add_subcommand("set-version", "Set tmediationVersion");
  setVersion->add_option("version", version, "The version, such as v2.6")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a help request by throwing too, with exit code 0; exit() then prints the help
    // text to out.
    if (e.get_exit_code() == 0) return app.exit(e, out, err);  // --help, of a command too
    err << "touchriddles mediation-config: " << e.what() << "\nRun with --help to see the commands.\n";
    return 2;
  }
  if (max.sdkKey && max.sdkKeyFromInput) {
    err << "touchriddles mediation-config: give the SDK key with --sdk-key or --sdk-key-stdin, not both\n";
    return 2;
  }
  // Input is read only after the command line proved valid, so a bad one consumes nothing from it.
  if (max.sdkKeyFromInput) max.sdkKey = KeyLine(in);
  if (max.sdkKey) {
    if (const std::string fault = KeyFault(*max.sdkKey); !fault.empty()) {
      err << "touchriddles mediation-config: the SDK key " << fault << "; nothing was changed\n";
      return 2;
    }
  }

  // Assigned even when empty, so a root left by an earlier Run in the same process does not
  // linger; ConfigFile then falls back to the game's own folder.
  TMediation_Config::projectRoot = root;
  TMediation_Config::Forget();
  // Setters load through this call as well: they find the record present and do not read the file
  // again.
  if (!TMediation_Config::ReadConfig()) {
    err << "touchriddles mediation-config: " << TMediation_Config::ConfigFile()
        << " is missing or not a mediation configuration (see the line above)\n";
    return 1;
  }
  // Stays true for "show", which writes nothing.
  bool written = true;
  if (*setMax) {
    TMediation_Config::maxConfig m = TMediation_Config::GetMaxConfig();
    // Takes the given value, else the stored one. With only --banner given, ConfigMAX gets one new
    // identifier and five current ones; with no option at all, the file is rewritten with the same
    // values.
    const auto pick = [](const std::optional<std::string>& given, const std::string& now) {
      return given ? *given : now;
    };
    written = TMediation_Config::ConfigMAX(
        pick(max.sdkKey, m.MaxSdkKey), pick(max.interstitial, m.InterstitialAdUnitId),
        pick(max.rewarded, m.RewardedAdUnitId),
        pick(max.rewardedInterstitial, m.RewardedInterstitialAdUnitId), pick(max.banner, m.BannerAdUnitId),
        pick(max.mrec, m.MRecAdUnitId));
  } else if (*setLog) {
    written = TMediation_Config::SetLogData4Game(logData);
  } else if (*setVersion) {
    written = TMediation_Config::SetSdkVersion(version);
  }
  if (!written) {
    err << "touchriddles mediation-config: the configuration could not be written; the file is unchanged\n";
    return 1;
  }
  // Prints the record as it stands after the change; it is non-null because ReadConfig succeeded
  // above.
  Print(*TMediation_Config::Current(), out);
  return 0;
}

}  // namespace TMediation
