#include "app/game_app.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "ads/ads_manager.h"
#include "app/engine_setup.h"
#include "app/session_recording.h"
#include "app/settings_split.h"
#include "app/trace_writer.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/path_lookup.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "engine/core/user_folders.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/control_settings.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window_loop.h"
#include "state/game_constants.h"
#include "state/settings_effects.h"
#include "state/settings_store.h"

namespace app {

namespace {
constexpr float kHeadlessStep = 1.0f / 60.0f;
// A window's frame budget for loading work: under 60 fps with the loading screen drawn too.
constexpr double kLoadSliceSeconds = 0.012;
constexpr float kDefaultHeadlessSeconds = 10.0f;
constexpr int kNoDisplayStatus = 4;
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  SettingsStore::setCurrent(nullptr);
  settings_.reset();
  kb::KeyValueStore::setCurrent(nullptr);
  kb::KeyValueStore::setCurrentSettings(nullptr);
  if (consoleSink_) kb::Log::instance().removeSink(consoleSink_);
  if (trace_) world_.removeSystem(trace_.get());
  script_.reset();
  recorder_.reset();
  controls_.reset();
  settingsFile_.reset();
  store_.reset();
  if (!replayStoreDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(replayStoreDir_, ec);
  }
}

void GameApp::setUpLog() {
  const bool verbose = options_.verbose;
  consoleSink_ = kb::Log::instance().addSink([verbose](const std::string& line) {
    if (verbose || kb::Log::isWarning(line)) std::fprintf(stderr, "%s\n", line.c_str());
  });
  logFile_.onFault([](const std::string& why) { std::fprintf(stderr, "keepblade: %s\n", why.c_str()); });
  if (std::string why; !logFile_.open(kb::LogFile::defaultPath(), why))
    std::fprintf(stderr, "keepblade: no log file: %s\n", why.c_str());
}

void GameApp::setUpInput() {
  const std::optional<std::string>& file = options_.replay ? options_.replay : options_.inputScript;
  if (!file) return;
  try {
    kb::InputScript script = kb::InputScript::load(*file);
    script.checkNames(input_->bindings());
    if (options_.replay) {
      if (script.frames.empty()) throw UsageError(*file + ": no frame lines: not a recorded session");
      replayFrames_ = script.frames;
    }
    script_ = std::make_unique<kb::InputScriptPlayer>(std::move(script), *input_);
  } catch (const kb::InputScriptError& e) {
    throw UsageError(e.what());
  }
  script_->install(world_);
}

// A replay starts as its session did: the recorded scene, level, seed and settings where the
// command line is silent, and the recorded progress in a store of its own, so the developer's
// progress is neither read nor written.
void GameApp::prepareReplay() {
  if (!options_.replay) return;
  kb::InputScript script;
  try {
    script = kb::InputScript::load(*options_.replay);
  } catch (const kb::InputScriptError& e) {
    throw UsageError(e.what());
  }
  ReplayStart start = applySession(script.session, *options_.replay, options_);
  if (options_.saveDir) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "keepblade-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw UsageError("cannot make a folder for the replay's store in " + pattern);
  replayStoreDir_ = pattern;
  options_.saveDir = pattern;
  if (!SettingsSplit::seed(pattern, start.storeInts, start.storeStrings))
    throw UsageError("cannot write the replay's store in " + pattern);
}

// Every windowed session is written down: to --record's file, else over the last one in the state
// folder. A recording that cannot be written costs one log line, never the session.
void GameApp::startRecording(const std::string& firstScene) {
  if (options_.mode != Options::Mode::Window || options_.inputScript) return;
  const std::string path = options_.record ? *options_.record : defaultRecordingPath();
  if (path.empty()) {
    kb::Log::write("recording: no state folder (" + kb::UserFolders::whyUnknown(kb::UserFolders::Kind::State) +
                   "): this session is not kept");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  recordFile_.open(path, std::ios::binary | std::ios::trunc);
  if (!recordFile_) {
    if (options_.record) throw UsageError("cannot write the recording to \"" + path + "\"");
    kb::Log::write("recording: cannot write " + path + ": this session is not kept");
    return;
  }
  recorder_ = std::make_unique<kb::InputRecorder>(
      recordFile_, sessionLines(options_, firstScene, {store_.get(), settingsFile_.get()}));
  recorder_->install(world_, *input_);
}

void GameApp::registerAllTypes() { app::registerAllTypes(); }

std::string GameApp::defaultDataDir() {
  // Beside the program (the build tree links it there), then the installed share folder found
  // relative to the program (so a moved prefix still works), else the source tree it was built from.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const auto& dir : {exe.parent_path() / "data", exe.parent_path() / KB_INSTALLED_DATA_DIR}) {
      if (std::filesystem::is_directory(dir / "scenes", ec)) return dir.lexically_normal().string();
    }
  }
  return KB_SOURCE_DATA_DIR;
}

std::string GameApp::firstScene() const {
  if (options_.scene) return *options_.scene;
  auto names = world_.scenes().source()->sceneNames();
  if (names.empty())
    throw UsageError("there is no start scene yet: give one with --scene (for example --scene Sandbox)");
  // A first scene that scenes.json names but the data folder lacks is a fault of the data.
  const std::string list = world_.assets().dataDir() + "/scenes/scenes.json";
  const std::string file = world_.assets().dataDir() + "/scenes/" + names.front() + ".json";
  const kb::PathLookup found = kb::lookUpPath(file);
  if (!found.fault.empty()) throw kb::DataError(list, "scenes[0]", kb::pathFault(file, found));
  if (!found.isFile())
    throw kb::DataError(list, "scenes[0]", "the first scene \"" + names.front() + "\" has no file " + file);
  return names.front();
}

void GameApp::watchGameValues() {
  auto& t = *trace_;
  t.watch("currentGameState",
          [] { return kb::FieldValue(std::string(gameStateName(GameConstants::currentGameState))); });
  t.watch("currentLevel", [] { return kb::FieldValue(GameConstants::currentLevel); });
  t.watch("unlockedLevel", [] { return kb::FieldValue(GameConstants::unlockedLevel); });
  t.watch("EnemyDiedCounter", [] { return kb::FieldValue(GameConstants::EnemyDiedCounter); });
  t.watch("EnemyDiedByArrowCounter", [] { return kb::FieldValue(GameConstants::EnemyDiedByArrowCounter); });
  t.watch("EnemyDiedBySurrikenCounter", [] { return kb::FieldValue(GameConstants::EnemyDiedBySurrikenCounter); });
  t.watch("isDungeonModeActivated", [] { return kb::FieldValue(GameConstants::isDungeonModeActivated); });
  t.watch("currentDungeonLevel", [] { return kb::FieldValue(GameConstants::currentDungeonLevel); });
  t.watch("isShieldVisible", [] { return kb::FieldValue(GameConstants::isShieldVisible); });
  t.watch("isLevelOpening", [] { return kb::FieldValue(GameConstants::isLevelOpening); });
  t.watch("timeScale", [this] { return kb::FieldValue(world_.timeScale()); });
  for (const char* f :
       {"currentHealth", "maxArrowContains", "maxSurrikenContains", "weaponState", "baseState", "isDied"})
    t.watchComponentField(std::string("hero.") + f, "HeroCtrl", f);
  t.watchComponentField("camera.camState", "HeroCamera", "camState");
  t.watchComponentField("hud.currentMeue", "HUD", "currentMeue");
}

void GameApp::setUp() {
  setUpLog();  // first: loading the store may already warn
  prepareReplay();
  registerAllTypes();
  // Every run starts from the record's initial values, also a second run in the same process.
  GameConstants::resetToInitialValues();
  world_.random().setSeed(options_.seed);
  if (options_.trace) {
    std::ostream* out = &std::cout;
    if (*options_.trace != "-") {
      traceFile_.open(*options_.trace, std::ios::binary | std::ios::trunc);
      if (!traceFile_) throw UsageError("cannot write the trace to \"" + *options_.trace + "\"");
      out = &traceFile_;
    }
    trace_ = std::make_unique<TraceWriter>(world_, *out);
    world_.addSystem(trace_.get());
    watchGameValues();
    world_.scenes().onSceneLoaded([this](const std::string& name) { trace_->event("scene", {{"name", name}}); });
  }
  const std::string dataDir = options_.dataDir ? *options_.dataDir : defaultDataDir();
  if (const kb::PathLookup found = kb::lookUpPath(dataDir); !found.isDirectory())
    throw UsageError(found.fault.empty() ? "the data folder \"" + dataDir + "\" does not exist"
                                         : "--data-dir: " + kb::pathFault(dataDir, found));
  EngineSetup engine;
  engine.dataDir = dataDir;
  engine.soundDevice = options_.mode == Options::Mode::Window;
  engine.masterVolume = kb::Settings::instance().getFloat("masterVolume", 1.0f);
  input_ = &installEngine(world_, engine);
  // A window builds a loading scene for as long as a frame allows and draws the loading screen
  // between; every other run takes one step a frame, the same on any machine.
  if (options_.mode == Options::Mode::Window) world_.scenes().setSliceBudget(kLoadSliceSeconds);
  setUpInput();
  openStores();
  controls_ = std::make_unique<kb::ControlSettings>(*input_, *settingsStore_);
  // The player's settings act from the first frame and on every change; the command line's --set
  // below still wins for this run.
  settings_ = std::make_unique<SettingsStore>(*settingsStore_);
  SettingsStore::setCurrent(settings_.get());
  applyAllSettingEffects(&world_, *settings_);
  settings_->onChange([this](const std::string& key) { applySettingEffect(&world_, *settings_, key); });
  // A screenshot is a picture of the game at its best, whatever renderer makes it; --set may say otherwise.
  if (options_.mode == Options::Mode::Screenshot) kb::Settings::instance().set("graphics_quality", "high");
  for (const auto& [key, value] : options_.settings) {
    kb::Settings::instance().set(key, value);
    if (key == "language") applySettingEffect(&world_, *settings_, key);  // a run in another language
  }
  // Run facts the platform stand-ins read, set last so that neither data nor --set can change
  // them: no device actions (opening addresses) in headless runs, no ads on screen.
  kb::Settings::instance().set("headless", options_.mode == Options::Mode::Window ? "false" : "true");
  if (options_.noAds) kb::Settings::instance().set("adsVisible", "false");
  GameConstants::loadSettings();
  // The stored progress is read before any scene runs, so that no scene can write over it.
  GameConstants::loadProgress(*store_);
  if (options_.level) GameConstants::currentLevel = *options_.level;
}

// The progress in the data folder, the settings in the config folder (both in --save-dir's folder
// when it is given); without a home for them the run stops rather than writing somewhere unseen.
void GameApp::openStores() {
  const auto folder = [this](kb::UserFolders::Kind kind, const char* what) {
    if (options_.saveDir) return *options_.saveDir;
    std::string f = kb::UserFolders::of(kind);
    if (f.empty())
      throw UsageError(std::string("no folder for the ") + what + ": " + kb::UserFolders::whyUnknown(kind) +
                       " (or give --save-dir DIR)");
    return f;
  };
  store_ = std::make_unique<kb::KeyValueStore>(folder(kb::UserFolders::Kind::Data, "progress"));
  kb::KeyValueStore::setCurrent(store_.get());
  settingsFile_ = SettingsSplit::open(*store_, folder(kb::UserFolders::Kind::Config, "settings"));
  settingsStore_ = settingsFile_ ? settingsFile_.get() : store_.get();
  kb::KeyValueStore::setCurrentSettings(settingsStore_);
}

void GameApp::startAsTheChainWould(const std::string& firstScene) {
  // The first scene of the chain makes the run's sound and ads managers, and they outlive every
  // later scene. A run started further on (--scene) gets them here, as if it had come that way;
  // the copies its scenes place then remove themselves. A level started directly is the scene the
  // loading screen goes back to, as when a level tile started it.
  auto names = world_.scenes().source()->sceneNames();
  if (names.empty() || firstScene == names.front()) return;
  if (firstScene == GameConstants::GAMEPLAY_SCREEN) {
    GameConstants::currentScene = GameConstants::GAMEPLAY_SCREEN;
    // The menu's first visit would have read the progress; the level is the one asked for.
    if (!GameConstants::isGamePlayVisited) {
      GameConstants::isGamePlayVisited = true;
      GameConstants::unlockedLevel = store_->getInt("unlockedLevel_ep", GameConstants::unlockedLevel);
    }
  }
  startManagers();
}

void GameApp::startManagers() {
  const std::string soundTemplate = world_.assets().dataDir() + "/templates/SoundManager.json";
  const kb::PathLookup found = kb::lookUpPath(soundTemplate);
  if (!found.fault.empty()) throw kb::DataError(kb::pathFault(soundTemplate, found));
  if (found.exists())
    if (const auto* t = world_.assets().get<kb::Template>("SoundManager"); t && t->root())
      world_.instantiate(*t->root());
  if (!AdsManager::Instance()) {
    kb::SceneObject* ads = world_.createObject("AdsManager");
    ads->addComponent<AdsManager>();
    world_.activate(*ads);
  }
}

int GameApp::runHeadless() {
  if (options_.replay) {
    for (std::size_t i = 0; i < replayFrames_.size() && !world_.quitRequested(); ++i) {
      world_.scenes().setStepsOfNextSlice(replayFrames_[i].loadSteps);
      world_.frame(replayFrames_[i].delta);
    }
    return 0;
  }
  long frames =
      options_.frames
          ? *options_.frames
          : static_cast<long>((options_.seconds ? *options_.seconds : kDefaultHeadlessSeconds) / kHeadlessStep + 0.5f);
  for (long i = 0; i < frames && !world_.quitRequested(); ++i) {
    world_.frame(kHeadlessStep);
    if (trace_ && !trace_->ok()) break;
  }
  return finishTrace();
}

int GameApp::finishTrace() {
  if (!trace_ || trace_->flush()) return 0;
  std::fprintf(stderr, "keepblade: cannot write the trace to %s\n",
               *options_.trace == "-" ? "standard output" : ("\"" + *options_.trace + "\"").c_str());
  return 2;
}

int GameApp::run() {
  if (options_.mode == Options::Mode::Window && !kb::displayAvailable()) {
    if (options_.requireDisplay) {
      std::fprintf(stderr,
                   "keepblade: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or "
                   "unreachable); without one, --headless plays and --screenshot FILE.png draws\n");
      return kNoDisplayStatus;
    }
    std::fprintf(stderr, "keepblade: no display found: running headless (--window makes this an error)\n");
    options_.mode = Options::Mode::Headless;
  }
  setUp();
  const std::string first = firstScene();
  startRecording(first);
  startAsTheChainWould(first);
  if (beforeFirstFrame_) beforeFirstFrame_(world_);
  world_.scenes().loadNow(first);
  if (options_.mode == Options::Mode::Screenshot) {
    kb::ScreenshotOptions shot;
    shot.file = options_.screenshotFile;
    shot.width = options_.width;
    shot.height = options_.height;
    shot.seconds = options_.seconds ? *options_.seconds : 0.0f;
    const int status = kb::captureScreenshot(world_, shot) ? 0 : 1;
    return finishTrace() ? 2 : status;
  }
  if (options_.mode == Options::Mode::Window) {
    kb::WindowOptions window;
    window.fullscreen = kb::Settings::instance().getBool("fullscreen", false);
    if (options_.seconds) window.maxSeconds = *options_.seconds;  // a timed window run (smoke tests)
    const int status = kb::runWindowed(world_, window);
    return finishTrace() ? 2 : status;
  }
  return runHeadless();
}

}  // namespace app
