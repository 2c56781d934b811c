// arrowduel: parses the options, registers the content, runs the frame loop.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/sdk_manager.h"
#include "ads/the_ads_manager.h"
#include "ads/zeq/ad_data.h"
#include "ads/zeq/desktop_channel.h"
#include "ads/zeq/zeq_global.h"
#include "ads/zeq/zeq_orbel_ad_manager.h"
#include "app/options.h"
#include "bot/autoplay.h"
#include "content/consent/consent.h"
#include "content/registry.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/platform.h"
#include "engine/platform/services.h"
#include "engine/platform/storage.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/ui/dump.h"
#include "engine/ui/input.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "screens/screen_sp.h"
#include "screens/sound_players.h"

namespace {

// A step that ends the run early answers the program's exit code; none lets the start go on.
using Stop = std::optional<int>;

// The folder, the seed, and the profile printed instead of a run when asked for.
Stop ApplyRunSettings(const app::Options& options) {
  if (options.dataDir) engine::Paths::dataDir(*options.dataDir);
  // Printing the profile only reads it: no folder is made and no lock is needed.
  if (options.printProfile) return progression::PrintProfile(stdout, stderr);
  if (options.seed) engine::Random::Seed(*options.seed);
  return std::nullopt;
}

// Files named on the command line are read whole, up to a limit, before anything starts.
Stop ReadAdSettings(const app::Options& options, ZEQAdManager::DesktopChannelSettings& out) {
  if (!options.adSettings) return std::nullopt;
  engine::FileRead file = engine::ReadWholeFile(*options.adSettings, engine::ReadFrom::AnyStream);
  std::string error = file.error;
  auto parsed =
      file.text ? ZEQAdManager::ParseDesktopChannelSettings(*file.text, error) : std::nullopt;
  if (!parsed) {
    app::PrintError(engine::Str("--ad-settings '", *options.adSettings, "': ", error));
    return 2;
  }
  out = *parsed;
  return std::nullopt;
}

Stop ReadScript(const app::Options& options, std::vector<engine::ScriptEvent>& out) {
  if (!options.script) return std::nullopt;
  engine::FileRead file = engine::ReadWholeFile(*options.script, engine::ReadFrom::AnyStream);
  if (!file.text) {
    app::PrintError(engine::Str("cannot read the script '", *options.script, "': ", file.error));
    return 2;
  }
  engine::ScriptParse parsed = engine::ParseInputScript(*file.text);
  if (!parsed.events) {
    app::PrintError(engine::Str(*options.script, ": ", parsed.error));
    return 2;
  }
  out = std::move(*parsed.events);
  return std::nullopt;
}

// One game at a time on a data folder, taken before anything in it (or the trace) is written.
Stop LockDataFolder(std::unique_ptr<engine::FolderLock>& lock) {
  std::string error;
  if (engine::Paths::CreateFolders(error))
    lock = engine::FolderLock::Take(engine::Paths::dataFolder(), error);
  if (!lock) {
    app::PrintError(error);
    return 2;
  }
  lock->RemoveLeftovers({TheDataManager::kFileName, engine::Settings::kFileName});
  return std::nullopt;
}

// The trace is opened and the screenshot's place checked before the run, so neither fails
// only at its end.
Stop OpenOutputs(const app::Options& options) {
  // Nor may either be a file that the run reads or keeps.
  std::string error =
      app::OutputClash(options, {{"save", engine::DataFolder::PathOf(TheDataManager::kFileName)},
                                 {"settings", engine::Settings::filePath()}});
  if (!error.empty()) {
    app::PrintError(error);
    return 2;
  }
  if (options.trace && !engine::Trace::Open(*options.trace, &error)) {
    app::PrintError(engine::Str("cannot write the trace file '", *options.trace, "': ", error));
    return 2;
  }
  if (options.screenshot && !engine::CanWriteFile(*options.screenshot, error)) {
    app::PrintError(
        engine::Str("cannot write the screenshot '", *options.screenshot, "': ", error));
    return 2;
  }
  if (options.dumpUi && !engine::CanWriteFile(*options.dumpUi, error)) {
    app::PrintError(
        engine::Str("cannot write the interface dump '", *options.dumpUi, "': ", error));
    return 2;
  }
  return std::nullopt;
}

Stop OpenPlatform(const app::Options& options, std::vector<engine::ScriptEvent> script) {
  engine::PlatformConfig platformConfig;
  platformConfig.headless = options.headless;
  if (options.renderer) platformConfig.renderer = *engine::ParseRendererChoice(*options.renderer);
  if (options.size) std::tie(platformConfig.width, platformConfig.height) = *options.size;
  engine::Platform* platform = engine::Platform::Open(platformConfig);
  if (!platform) {
    app::PrintError(engine::Str("cannot open the game window",
                                options.headless ? "" : " (--headless runs without one)"));
    return 1;
  }
  platform->Script(std::move(script));
  return std::nullopt;
}

// Sound, content and the persistent managers, the profile set to this run's level and mode.
Stop StartGame(const app::Options& options) {
  // Headless runs stay off the sound hardware; a window run falls back to silence by itself.
  if (!options.headless) engine::Audio::Open(engine::AudioOutput::Device);
  // Headless runs draw nothing but a screenshot and sound nothing: art is painted when first
  // drawn, a sound made when first played (its length keeps the sources' timeline), if ever.
  engine::Sprites::paintWhenDrawn(options.headless);
  engine::AudioLibrary::makeWhenHeard(options.headless);
  // A content file that is refused stops the start, like a bad option.
  std::string refused;
  if (!content::RegisterAll(&refused)) {
    app::PrintError("bad content file: " + refused);
    return 2;
  }
  if (!progression::StartPersistentManagers()) return 2;
  if (TheDataManager* data = TheDataManager::Instance()) {
    std::optional<TheEnumManager::GAME_MODE> mode;
    if (options.mode) mode = TheEnumManager::FromString<TheEnumManager::GAME_MODE>(*options.mode);
    data->OverrideForRun(options.level, mode);
  }
  StartSoundPlayers();
  StartAdsFacade();
  return std::nullopt;
}

// The ad layer starts before the first scene, on the chosen channel or the build's, with
// what the channels require of the game: the consent screen and the privacy and age buttons.
void StartAdLayer(const app::Options& options,
                  const ZEQAdManager::DesktopChannelSettings& adSettings) {
  ZEQType::Channel channel = options.channel ? *ZEQType::ParseChannel(*options.channel)
                                             : ZEQAdManager::LoadAdEditor().channel;
  ZEQAdManager::ZEQInit::channel = channel;
  ZEQAdManager::DesktopChannel::Install(channel, adSettings);
  ZEQAdManager::ZEQInit::AdManageInit();
  // The channel adapter on the object the native reports reach, and the start-up request.
  StartChannelAdapter();
  content::consent::StartCompliance(channel);
}

// A link that nothing could open (no browser, no desktop): the player reads where it goes.
void ShowLinkNotice(const std::string& url) {
  constexpr std::string_view kMail = "mailto:";
  std::string text;
  if (url.size() > kMail.size() && url.compare(0, kMail.size(), kMail) == 0)
    text =
        "无法打开邮件程序，请写信至：\n" + url.substr(kMail.size(), url.find('?') - kMail.size());
  else
    text = "无法打开浏览器，请访问：\n" + url;
  ZEQAdManager::ZEQGlobal::ShowToast(text, 48);
}

void StartAutoplay(const app::Options& options) {
  if (!options.autoplay) return;
  bot::AutoplayConfig config;
  config.skill = options.skill.value_or(1.0f);
  config.seed = options.seed.value_or(0);
  // In a window the outcome stays on screen a moment before the run ends.
  config.lingerSeconds = options.headless ? 0.0f : 2.5f;
  bot::Autoplay::Start(config);
}

void OpenFirstScene(const app::Options& options) {
  engine::World& world = engine::World::Get();
  // The start-up resolution, for the whole run (on the desktop it leaves the window be).
  engine::GameObject* screen = world.CreateObject("Screen_sp");
  world.DontDestroyOnLoad(screen);
  screen->AddComponent<Screen_sp>();
  // A plain start opens the menu; --scene names another (--autoplay the battle).
  const std::string& first = options.scene;
  if (world.HasScene(first))
    world.LoadSceneNow(first);
  else
    engine::Log::Warning(engine::Str("Scene ", first, " has no content yet; running empty"));
}

// The frame loop, then the run's last trace line and its screenshot; answers the exit code.
int RunFrames(const app::Options& options) {
  engine::RunConfig config;
  config.headless = options.headless;
  config.frames = options.frames;
  long frames = engine::Runtime::Run(config);
  nlohmann::ordered_json ending = {{"frames", frames}};
  if (int sig = engine::Runtime::stopSignal()) {
    const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal";
    engine::Log::Info(engine::Str("Run stopped by ", name, "; saving as on quit"));
    ending["signal"] = name;
  }
  engine::Trace::Event("exit", ending);
  std::string error;
  int code = 0;
  // The bot's run answers the battle's outcome; none came (a frame limit): no result.
  if (options.autoplay && !engine::Runtime::stopSignal())
    code = bot::Autoplay::ExitCodeOfRun().value_or(bot::kExitNoResult);
  if (engine::Platform* platform = engine::Platform::Get();
      platform && !platform->dumpError().empty()) {
    app::PrintError(platform->dumpError());
    code = 1;
  }
  if (options.dumpUi && !engine::ui::WriteInterfaceDump(*options.dumpUi, &error)) {
    app::PrintError(
        engine::Str("cannot write the interface dump '", *options.dumpUi, "': ", error));
    code = 1;
  }
  if (options.screenshot && !engine::SaveScreenshot(*options.screenshot, &error)) {
    app::PrintError(
        engine::Str("cannot write the screenshot '", *options.screenshot, "': ", error));
    return 1;
  }
  return code;
}

// Answers the exit code: the run's own, or 1 when the trace could not be written in full.
int ShutDown(const app::Options& options, int code) {
  // Ending the run destroys the persistent managers too, so they can save.
  engine::World::Get().Clear();
  engine::Audio::Close();
  engine::JavaBridge::activity(nullptr);
  std::string error;
  if (!engine::Trace::Close(&error) && options.trace) {
    app::PrintError(engine::Str("cannot write the trace file '", *options.trace, "': ", error));
    code = 1;
  }
  engine::Platform::Close();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.options) {
    app::PrintError(parsed.error);
    return 2;
  }
  app::Options options = *parsed.options;
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (Stop stop = ApplyRunSettings(options)) return *stop;
  ZEQAdManager::DesktopChannelSettings adSettings;
  if (Stop stop = ReadAdSettings(options, adSettings)) return *stop;
  std::vector<engine::ScriptEvent> script;
  if (Stop stop = ReadScript(options, script)) return *stop;
  for (const engine::ScriptEvent& e : script)
    if (e.kind == engine::ScriptEvent::Kind::Dump) options.scriptDumps.push_back(e.name);
  std::unique_ptr<engine::FolderLock> lock;
  if (Stop stop = LockDataFolder(lock)) return *stop;
  if (Stop stop = OpenOutputs(options)) return *stop;
  engine::Runtime::StopOnSignals();
  if (Stop stop = OpenPlatform(options, std::move(script))) return *stop;
  if (Stop stop = StartGame(options)) return *stop;
  StartAdLayer(options, adSettings);
  engine::Application::cannotOpen(&ShowLinkNotice);
  StartAutoplay(options);
  OpenFirstScene(options);
  return ShutDown(options, RunFrames(options));
}
