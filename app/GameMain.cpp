#include "app/GameMain.h"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/res/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/core/DynamicDataManager.h"
#include "game/core/Strings.h"
#include "game/demo/DemoPlayer.h"
#include "game/levels/checker/LevelChecker.h"
#include "game/levels/format/LevelSchema.h"
#include "game/screens/DevPanelController.h"
#include "game/services/ads/mediation/TMediation_ConfigCommand.h"

namespace fs = std::filesystem;

// ---- The game's flags -----------------------------------------------------
// One function per concern, each making the hook of one flag (or a few flags
// that belong together); BuiltInGameHooks lists them in the order they act.
// For example:
//
//   GameHook LevelFlag() {
//     GameHook h{"level"};
//     h.addFlags = [](CLI::App& app, GameOptions& o) {
//       app.add_option("--level", o.level, "Start at level N")->check(CLI::PositiveNumber);
//     };
//     h.afterScene = [](const GameOptions& o) { ... };
//     return h;
//   }
namespace {

// --check-levels [N...]: plays every level (or the ones named) headless and
// prints one line each. Progress goes to a throw-away folder unless --prefs
// names one, so checking never moves a player's own progress.
GameHook CheckLevelsFlag() {
  GameHook h;
  h.name = "check-levels";
  auto raw = std::make_shared<std::vector<std::string>>();
  h.addFlags = [raw](CLI::App& app, GameOptions& o) {
    app.add_option_function<std::vector<std::string>>(
           "--check-levels",
           [raw, &o](const std::vector<std::string>& v) {
             *raw = v;
             o.checkLevels.emplace();
           },
           "Check every level (or levels N...): data, solution wins, wrong gestures do not")
        ->expected(0, -1)
        ->type_name("[N...]");
  };
  h.validate = [raw](GameOptions& o) -> std::string {
    if (!o.checkLevels) return {};
    for (const std::string& n : *raw) {
      if (n.empty()) continue;
      if (n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
        return "--check-levels: \"" + n + "\" is not a level number (1 or more)";
      o.checkLevels->push_back(std::stoi(n));
    }
    o.headless = true;
    if (o.prefs.empty()) {
      // A folder of its own that nobody else can enter or guess, gone at the end.
      std::string error;
      o.prefs = engine::MakePrivateTempFolder("touchriddles-check-", error);
      if (o.prefs.empty()) return "--check-levels: " + error;
      o.scratchFolder = o.prefs;
    }
    return {};
  };
  h.run = [](const GameOptions& o) -> std::optional<int> {
    if (!o.checkLevels) return std::nullopt;
    return LevelChecker::CheckLevels(*o.checkLevels, std::cout);
  };
  return h;
}

// --level N, --reset-progress, --dev: where play starts, and the developer
// panel (previous level, go to a number, win at once; F1 toggles it too).
GameHook FlowFlags() {
  GameHook h;
  h.name = "flow";
  h.addFlags = [](CLI::App& app, GameOptions& o) {
    // Any whole number is taken here; one outside the levels there are is
    // named with their range once the levels are counted.
    app.add_option("--level", o.level, "Open the gameplay screen at level N; the stored progress is kept")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
              const size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
              if (digits == 0 || digits > 9 ||
                  text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
                return "expected a level number such as 5";
              return {};
            },
            "N"))
        ->each([&o](const std::string&) { o.levelGiven = true; });
    app.add_flag("--reset-progress", o.resetProgress, "Forget the stored progress before starting");
    app.add_flag("--dev", o.dev, "Show the developer panel (F1 toggles it)");
  };
  h.beforeScene = [](const GameOptions& o) {
    DynamicDataManager::SetLaunchOptions({o.level, o.resetProgress, o.levelGiven});
    DevPanelController::ShowAtStart = o.dev;
  };
  return h;
}

// --window WxH: the window's size (headless: the frame's pixels), any
// portrait shape from a tablet's 3:4 to a tall phone's 9:20.
GameHook WindowFlag() {
  GameHook h;
  h.name = "window";
  auto raw = std::make_shared<std::string>();
  h.addFlags = [raw](CLI::App& app, GameOptions&) {
    app.add_option("--window", *raw, "Window size in pixels (headless too), e.g. 600x800 or 360x800")
        ->type_name("WxH");
  };
  h.validate = [raw](GameOptions&) -> std::string {
    if (raw->empty()) return {};
    int width = 0, height = 0;
    if (!ParseWindowSize(*raw, width, height))
      return "--window " + *raw + ": expected WIDTHxHEIGHT in pixels, each from 200 to 4096, such as 600x800";
    if (std::string note = WindowShapeNote(width, height); !note.empty())
      std::cerr << "touchriddles: --window " << *raw << ": " << note << "\n";
    engine::SetWindowSize(width, height);
    return {};
  };
  return h;
}

// --lang CODE: the language of this run ("en", "es"); the stored choice is
// kept for the next run.
GameHook LanguageFlag() {
  GameHook h;
  h.name = "lang";
  auto code = std::make_shared<std::string>();
  h.addFlags = [code](CLI::App& app, GameOptions&) {
    app.add_option("--lang", *code, "Language of this run: en or es (default: the stored or system language)")
        ->type_name("CODE");
  };
  h.validate = [code](GameOptions&) -> std::string {
    if (code->empty()) return {};
    if (code->size() > 8 || code->find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
      return "--lang " + *code + ": expected a language code such as en or es";
    return {};
  };
  h.beforeScene = [code](const GameOptions&) {
    Strings::Reset();
    Strings::SetRunLanguage(*code);
    Strings::EnsureReady();
    if (!code->empty() && Strings::Language() != *code)
      std::cerr << "touchriddles: --lang " << *code << ": no such language in the strings table; playing in "
                << Strings::Language() << "\n";
  };
  return h;
}

// --ads MODE: how the test ad network answers. Headless runs close their
// ads by themselves; in a window the player closes them.
GameHook AdsFlag() {
  GameHook h;
  h.name = "ads";
  h.addFlags = [](CLI::App& app, GameOptions& o) {
    app.add_option("--ads", o.ads,
                   "Test ad network: fill, nofill, flaky, fail-show, close-early, reward-after-close")
        ->type_name("MODE")
        ->check(CLI::IsMember({"fill", "nofill", "flaky", "fail-show", "close-early", "reward-after-close"}));
  };
  h.beforeScene = [](const GameOptions& o) {
    engine::AdNetworkSettings settings;
    engine::AdNetwork::ParseMode(o.ads, settings.mode);
    settings.seed = o.seed ? *o.seed : 1;
    settings.autoClose = o.headless || o.demo;  // nobody closes a demo's ads
    // The level checker plays levels back to back: an ad over the next
    // level would take its strokes.
    if (o.checkLevels) settings.mode = engine::AdMode::NoFill;
    engine::AdNetwork::Configure(settings);
    engine::Log::Info(std::string("test ad network: ") + engine::AdNetwork::ModeName(settings.mode));
  };
  return h;
}

// --demo [N]: the game plays itself, level after level, and ends the run
// after N wins; a key or a click takes over. Progress goes to a throw-away
// folder unless --prefs names one, so a demo never moves a player's own.
GameHook DemoFlag() {
  GameHook h;
  h.name = "demo";
  auto raw = std::make_shared<std::vector<std::string>>();
  auto shots = std::make_shared<std::string>();
  h.addFlags = [raw, shots](CLI::App& app, GameOptions& o) {
    app.add_option(
           "--demo-shots", *shots,
           "With --demo: write each level's start, failed attempt, reaction and solved state as PNGs to DIR")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_option_function<std::vector<std::string>>(
           "--demo",
           [raw, &o](const std::vector<std::string>& v) {
             *raw = v;
             o.demo = 0;
           },
           "Play by itself, level after level (N levels, then stop); a key or a click takes over")
        ->expected(0, 1)
        ->type_name("[N]");
  };
  h.validate = [raw, shots](GameOptions& o) -> std::string {
    if (!o.demo) return shots->empty() ? std::string() : "--demo-shots goes with --demo";
    if (!raw->empty() && !raw->front().empty()) {
      const std::string& n = raw->front();
      if (n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
        return "--demo: \"" + n + "\" is not a number of levels";
      o.demo = std::stoi(n);
    }
    if (!o.record.empty()) return "--demo plays by itself: there is nothing of a person's to --record";
    if (o.headless && o.frames == 0) o.frames = 60LL * 60 * 60;
    if (o.prefs.empty()) {
      std::string error;
      o.prefs = engine::MakePrivateTempFolder("touchriddles-demo-", error);
      if (o.prefs.empty()) return "--demo: " + error;
      o.scratchFolder = o.prefs;
    }
    return {};
  };
  h.afterScene = [shots](const GameOptions& o) {
    if (!o.demo) return;
    auto* demo = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    demo->levelsToPlay = *o.demo;
    demo->shotsFolder = *shots;
  };
  return h;
}

std::vector<GameHook> BuiltInGameHooks() {
  return {CheckLevelsFlag(), FlowFlags(), WindowFlag(), AdsFlag(), LanguageFlag(), DemoFlag()};
}

}  // namespace

std::vector<GameHook>& GameHooks() {
  static std::vector<GameHook> hooks = BuiltInGameHooks();
  return hooks;
}

bool AddGameHook(GameHook hook) {
  GameHooks().push_back(std::move(hook));
  return true;
}

// ---- The run --------------------------------------------------------------
namespace {

// What the run does around the real platform each frame: feeds scripts
// before the input phase, presses buttons after it, records, and takes the
// screenshots once their frame is drawn.
struct RunControl {
  std::vector<engine::ScriptPlayer> players;
  std::vector<ScreenshotRequest> screenshots;
  engine::InputRecorder recorder;
  int failures = 0;

  void TakeScreenshots(long long frame) {
    for (const ScreenshotRequest& s : screenshots)
      if (s.frame == frame && !engine::SaveScreenshot(s.file)) ++failures;
  }
};

class RunPlatform final : public engine::Platform {
 public:
  RunPlatform(std::unique_ptr<engine::Platform> inner, RunControl& control)
      : inner_(std::move(inner)), control_(control) {}

  bool PollEvents() override { return inner_->PollEvents(); }
  void UpdateInput() override {
    const long long frame = engine::Time::frameCount;
    for (engine::ScriptPlayer& p : control_.players) p.Feed(frame);
    inner_->UpdateInput();
    for (engine::ScriptPlayer& p : control_.players) p.RunPresses(frame);
  }
  void Render() override { inner_->Render(); }
  void Present() override {
    inner_->Present();
    lastDrawn_ = engine::Time::frameCount;
    control_.TakeScreenshots(lastDrawn_);
  }
  float FrameDelta() override { return inner_->FrameDelta(); }
  void WaitForNextFrame() override { inner_->WaitForNextFrame(); }

  long long lastDrawn() const { return lastDrawn_; }

 private:
  std::unique_ptr<engine::Platform> inner_;
  RunControl& control_;
  long long lastDrawn_ = 0;
};

// Removes a folder the run made for itself (--check-levels without --prefs)
// when the run ends, however it ends.
struct ScratchFolder {
  const std::string& folder;
  ~ScratchFolder() {
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

int BadUsage(const std::string& message) {
  std::cerr << "touchriddles: " << message << "\nRun with --help to see the options.\n";
  return kExitBadUsage;
}

int Failed(const std::string& message) {
  std::cerr << "touchriddles: " << message << "\n";
  return kExitFailed;
}

void AddEngineFlags(CLI::App& app, GameOptions& o, std::vector<std::string>& shots, std::string& logLevel,
                    std::string& seed) {
  app.add_flag("--headless", o.headless,
               "Run without a window: offscreen video, silent audio, fixed 1/60 s frames");
  app.add_option("--frames", o.frames, "Stop after N frames (headless runs default to 600)")
      ->type_name("N")
      ->check(CLI::Range(1LL, 1'000'000'000LL));
  app.add_option("--script", o.script, "Feed touches, presses and keys from a JSON-lines script")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", shots, "Write a PNG of the screen after frame N (default: the last frame)")
      ->type_name("FILE[@N]")
      ->allow_extra_args(false);
  app.add_option("--record", o.record, "Write the run's input to FILE as a script")->type_name("FILE");
  app.add_option("--replay", o.replay, "Play back input written by --record")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--prefs", o.prefs, "Keep preferences, analytics and the log in DIR")->type_name("DIR");
  app.add_option("--assets", o.assets, "Load the game's data from DIR instead of the installed Assets folder")
      ->type_name("DIR");
  app.add_option("--seed", seed,
                 "Seed of the random numbers, 0 to 18446744073709551615 (headless runs default to 1)")
      ->type_name("N");
  app.add_option("--log-level", logLevel, "Log lines to print: info, error or none")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"info", "error", "none"}));
  app.add_option("--scene", o.scene, "Scene to start: Game (default), or Demo for the widget demo")
      ->type_name("NAME");
}

// Checks the values that CLI11's own checks cannot; empty when all is well.
std::string CheckEngineOptions(GameOptions& o, const std::vector<std::string>& shots) {
  for (const std::string& value : shots) {
    ScreenshotRequest r;
    std::string error;
    if (!ParseScreenshot(value, r, error)) return "--screenshot " + value + ": " + error;
    if (o.frames > 0 && r.frame > o.frames)
      return "--screenshot " + value + ": frame " + std::to_string(r.frame) +
             " comes after the last frame (" + std::to_string(o.frames) + ")";
    const fs::path folder = fs::path(r.file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
      return "--screenshot " + value + ": folder " + folder.string() + " does not exist";
    o.screenshots.push_back(r);
  }
  const std::string& name = o.scene;
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    return "--scene " + name + ": expected a scene name such as Game or Demo";
  std::error_code ec;
  if (!o.prefs.empty() && fs::exists(o.prefs, ec) && !fs::is_directory(o.prefs, ec))
    return "--prefs " + o.prefs + ": not a folder";
  // Recording over the input being played would destroy it.
  for (const std::string& input : {o.script, o.replay})
    if (!o.record.empty() && !input.empty() && fs::equivalent(o.record, input, ec))
      return "--record " + o.record + ": that is the input file being played; record to another file";
  return {};
}

// A seed is a decimal number a 64-bit unsigned integer holds; nothing else
// (no sign, no blank, nothing that wraps).
bool ParseSeed(const std::string& text, uint64_t& seed) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return error == std::errc() && end == text.data() + text.size();
}

// Loads a script or a replay; an error is a bad-usage message.
std::string LoadInput(const std::string& file, RunControl& control) {
  engine::ScriptParse parsed = engine::LoadScriptFile(file);
  if (!parsed.ok()) return parsed.error;
  control.players.emplace_back(
      std::move(parsed.commands),
      [](const std::string& path) { return engine::EventSystem::PressPath(path); },
      [](const std::string& path) { return engine::EventSystem::IsOnScreen(path); });
  return {};
}

engine::LogLevel LevelNamed(const std::string& name) {
  if (name == "error") return engine::LogLevel::Error;
  if (name == "none") return engine::LogLevel::None;
  return engine::LogLevel::Info;
}

// Leaves the engine as a fresh process has it, so a second run in the same
// process (a test) starts clean.
void ShutDown() {
  engine::Engine::Get().Reset();
  engine::EventSystem::Reset();
  engine::Input::Clear();
  engine::Input::SetQueueObserver({});
  engine::Engine::Get().SetPlatform(nullptr);
  engine::SetWindowSize(0, 0);
  engine::Log::CloseFile();
}

}  // namespace

bool ParseWindowSize(const std::string& value, int& width, int& height) {
  const size_t x = value.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto number = [](const std::string& text, int& out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(text);
    return out >= kMinWindowSide && out <= kMaxWindowSide;
  };
  return number(value.substr(0, x), width) && number(value.substr(x + 1), height);
}

std::string WindowShapeNote(int width, int height) {
  // Width over height, compared in whole numbers: 3:4 is the widest shape
  // the screens are laid out for, 9:20 the tallest.
  const long long w = width, h = height;
  if (w * 4 > h * 3)
    return "wider than 3:4, the widest shape the game is laid out for; its screens are shown centred";
  if (w * 20 < h * 9)
    return "taller than 9:20, the tallest shape the game is laid out for; its screens are shown centred";
  return {};
}

bool ParseScreenshot(const std::string& value, ScreenshotRequest& out, std::string& error) {
  out = {};
  out.file = value;
  const size_t at = value.rfind('@');
  if (at != std::string::npos) {
    const std::string frame = value.substr(at + 1);
    // "@-1" or "@+3" is a frame meant, not part of the file name.
    const size_t digits = !frame.empty() && (frame[0] == '-' || frame[0] == '+') ? 1 : 0;
    if (frame.size() > digits && frame.find_first_not_of("0123456789", digits) == std::string::npos) {
      if (digits == 1 || frame.size() > 12 || std::stoll(frame) < 1) {
        error = "the frame must be a number from 1";
        return false;
      }
      out.frame = std::stoll(frame);
      out.file = value.substr(0, at);
    }
  }
  if (out.file.empty()) {
    error = "no file name";
    return false;
  }
  return true;
}

int GameMain(int argc, char** argv) {
  // Authoring of the ad configuration: no window, no scene.
  if (argc > 1 && std::string(argv[1]) == "mediation-config")
    return TMediation::TMediation_ConfigCommand::Run(argc - 1, argv + 1, std::cin, std::cout, std::cerr);
  GameOptions o;
  std::vector<std::string> shots;
  std::string logLevel = "info";
  std::string seed;

  CLI::App app{"Touch Riddles: a casual puzzle game of drawing, rubbing, scanning and dragging.",
               "touchriddles"};
  app.footer(
      "Ad configuration: touchriddles mediation-config show | set-max ... | set-log-data true|false | "
      "set-version V (see its --help)");
  AddEngineFlags(app, o, shots, logLevel, seed);
  bool printSchema = false;
  app.add_flag("--print-schema", printSchema, "Write the JSON Schema of level files and exit");
  for (GameHook& hook : GameHooks())
    if (hook.addFlags) hook.addFlags(app, o);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    return BadUsage(e.what());
  }
  if (printSchema) {
    std::cout << LevelSchemaText();
    return 0;
  }
  o.logLevel = LevelNamed(logLevel);
  if (app.count("--seed")) {
    uint64_t value = 0;
    if (!ParseSeed(seed, value))
      return BadUsage("--seed \"" + seed + "\": expected a whole number from 0 to 18446744073709551615");
    o.seed = value;
  }
  if (std::string error = CheckEngineOptions(o, shots); !error.empty()) return BadUsage(error);
  const ScratchFolder scratch{o.scratchFolder};
  for (GameHook& hook : GameHooks())
    if (hook.validate)
      if (std::string error = hook.validate(o); !error.empty()) return BadUsage(error);
  if (o.headless && o.frames == 0) o.frames = GameOptions::kHeadlessFrames;

  RunControl control;
  control.screenshots = o.screenshots;
  for (const std::string& file : {o.script, o.replay})
    if (!file.empty())
      if (std::string error = LoadInput(file, control); !error.empty()) return BadUsage(error);

  // The whole command line is checked before the data folder is locked, so
  // a usage error says so even while another game holds the lock.
  if (!o.record.empty()) {
    const fs::path parent = fs::path(o.record).parent_path();
    std::error_code ec;
    if (fs::is_directory(o.record, ec) || (!parent.empty() && !fs::is_directory(parent, ec)))
      return BadUsage("--record " + o.record + ": cannot be written");
  }

  engine::Log::SetLevel(o.logLevel);
  engine::Engine::Get().Reset();
  std::string folder = o.prefs;
  if (folder.empty()) {
    folder = engine::UserDataFolder();
  } else {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return BadUsage("--prefs " + folder + ": the folder cannot be made (" + ec.message() + ")");
  }
  engine::DataFolderLock folderLock;
  if (!folder.empty()) {
    std::string error;
    if (!folderLock.Acquire(folder, error)) return Failed(error);
  }
  engine::Log::OpenFile(folder);
  engine::Prefs::Open(folder);
  engine::SetPictureCacheFolder(folder.empty() ? "" : (fs::path(folder) / "picture-cache").string());
  engine::Analytics::SetFolder(folder);
  // Headless runs repeat exactly; a player gets a new game each time.
  engine::Random::Seed(o.seed ? *o.seed : o.headless ? 1 : std::random_device{}());
  if (std::string error; !engine::Resources::FindAssetsRoot(engine::ExecutableFolder(), o.assets, error)) {
    ShutDown();
    return Failed(error);
  }
  engine::InputField::useOnScreenKeypad = !o.headless;

  if (!o.record.empty()) {
    std::string error;
    if (!control.recorder.Start(o.record, error)) return BadUsage("--record " + error);
  }
  for (engine::ScriptPlayer& p : control.players)
    p.onPress = [&control](const engine::ScriptCommand& c) { control.recorder.Write(c); };

  // Headless runs are silent: SDL's dummy audio driver, unless the caller
  // picked one.
  if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::PlatformOptions platformOptions;
  platformOptions.headless = o.headless;
  std::unique_ptr<engine::Platform> platform = engine::CreatePlatform(platformOptions);
  if (!platform) {
    ShutDown();
    if (!o.headless && engine::NoDisplay())
      return Failed("no display to open a window on; run with --headless to play without one");
    return Failed(o.headless ? "the headless renderer could not start" : "the window could not be opened");
  }
  // Named once there is somewhere to play: a start without a display says
  // only how to run without one.
  engine::Log::Info("Assets: " + engine::Resources::AssetsRoot());
  auto run = std::make_unique<RunPlatform>(std::move(platform), control);
  RunPlatform* runPlatform = run.get();
  engine::Engine::Get().SetPlatform(std::move(run));

  for (GameHook& hook : GameHooks())
    if (hook.beforeScene) hook.beforeScene(o);
  if (!engine::Scene::Active().Load(o.scene)) {
    ShutDown();
    return Failed("the scene \"" + o.scene + "\" could not be loaded (Assets/Scenes/" + o.scene + ".json)");
  }
  for (GameHook& hook : GameHooks())
    if (hook.afterScene) hook.afterScene(o);
  for (GameHook& hook : GameHooks()) {
    if (!hook.run) continue;
    if (std::optional<int> code = hook.run(o)) {
      engine::Prefs::Save();
      ShutDown();
      return *code;
    }
  }

  engine::Engine::Get().Run(o.frames);

  for (const ScreenshotRequest& s : control.screenshots)
    if (s.frame == 0 && !engine::SaveScreenshot(s.file)) ++control.failures;
  if (runPlatform->lastDrawn() < o.frames)
    engine::Log::Info("the run ended at frame " + std::to_string(runPlatform->lastDrawn()));
  for (const ScreenshotRequest& s : control.screenshots)
    if (s.frame > runPlatform->lastDrawn()) {
      engine::Log::Error("screenshot " + s.file + ": the run ended before frame " + std::to_string(s.frame));
      ++control.failures;
    }
  int failedPresses = 0;
  int heldScripts = 0;
  for (const engine::ScriptPlayer& p : control.players) {
    failedPresses += p.failedPresses();
    if (!p.waitingFor().empty()) {
      engine::Log::Error("script: still waiting for \"" + p.waitingFor() + "\" when the run ended");
      ++heldScripts;
    }
  }
  engine::Prefs::Save();
  control.recorder.Stop();
  ShutDown();
  if (control.recorder.failed()) return Failed("--record " + control.recorder.error());
  if (failedPresses > 0)
    return Failed(std::to_string(failedPresses) + " scripted press(es) found no button (see the log)");
  if (heldScripts > 0)
    return Failed("the script waited for something that never came on screen (see the log)");
  if (control.failures > 0)
    return Failed(std::to_string(control.failures) + " screenshot(s) could not be written");
  return kExitOk;
}
