#include "App.h"
#include "LocalTitlePlatform.h"

#include "autoplay/Autoplay.h"
#include "common/GameInfo.h"
#include "common/Uplink.h"
#include "cli/CommandLine.h"
#include "audio/Audio.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SceneManager.h"
#include "driver/AdCommands.h"
#include "driver/BusyWatch.h"
#include "driver/CoreCommands.h"
#include "driver/Driver.h"
#include "driver/LobbyCommands.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "scenes/SceneRegistry.h"
#include "templates/MetaPieceTemplate.h"
#include "storage/DataDirectory.h"
#include "storage/DataDirectoryLock.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "platform/Ads.h"
#include "platform/HouseAdService.h"
#include "platform/LocalUrlOpener.h"
#include "platform/Network.h"
#include "economy/BMManager.h"
#include "meta/MetaManager.h"
#include "services/AdManager.h"
#include "support/SoundManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <iostream>
#include <random>

using namespace tn;

namespace {

constexpr int kHeadlessDefaultFrames = 120;

// House ads draw from their own generator on the run's seed, so the game's random stream (and every
// replay) is the same whatever the ads do.
void PlugInAds(const CommandLine& cl, uint64_t seed) {
    auto ads = std::make_unique<HouseAdService>(seed);
    ads->SetFillRate(cl.adsFill);
    ads->SetLoadFailures(cl.adsFail);
    Ads::Set(std::move(ads));
}

void SetUpEnvironment(const CommandLine& cl) {
    Application::SetHeadless(cl.headless);
    Application::SetVersion(GameInfo::kVersion);
    if (!cl.dataDir.empty()) DataDirectory::Set(cl.dataDir);
    std::string data = DataDirectory::Get();
    Application::SetPersistentDataPath(data);
    PlayerPrefs::Open(Files::Join(data, "prefs.sqlite"));
    for (const auto& overlay : cl.assetsOverlays) Resources::AddOverlay(overlay);

    // Headless runs are reproducible: a fixed seed unless one is given.
    uint64_t seed = cl.seed ? *cl.seed : (cl.headless ? 1 : std::random_device{}());
    Random::InitState(seed);
    PlugInAds(cl, seed);

    // Headless time is virtual; the wall clock moves with the frames.
    Clock::SetVirtual(cl.headless);
    if (!cl.now.empty()) Clock::Set(*DateTime::Parse(cl.now));
    else if (cl.headless) Clock::Set(Clock::SystemNow());
}

bool OpenDisplay(const CommandLine& cl) {
    if (!cl.headless) {
        if (Display::OpenWindow(cl.windowWidth, cl.windowHeight, "Triplenest", cl.fullscreen)) return true;
        Log::Error("could not open a window; to play without one, run with --headless (see --help)");
        return false;
    }
    // Headless draws at the window's size: 540 x 960 unless --window asks for another.
    if (!Display::OpenOffscreen(cl.windowWidth, cl.windowHeight)) {
        Log::Warning("offscreen drawing unavailable; screenshots disabled");
        Display::OpenNull();
        return true;
    }
    // Headless frames are drawn only when a screenshot asks for one.
    Engine::render = nullptr;
    return true;
}

// The desktop's permission and update providers only log what a phone would be asked.
void PlugInStartUpProviders() { Uplink<ITitlePlatform>::Plug(&LocalTitlePlatform::Desktop()); }

// Store and web pages open in the desktop's browser from a window; headless runs only log them.
void PlugInUrlOpener(const CommandLine& cl) { LocalUrlOpener::Install(!cl.headless); }

std::string FirstScene(const CommandLine& cl) { return cl.gallery ? "Gallery" : StartSceneName(); }

int RunDriver(const CommandLine& cl) {
    Driver driver(std::cout);
    RegisterCoreCommands(driver);
    RegisterGameCommands(driver);
    RegisterAdCommands(driver);
    RegisterLobbyCommands(driver);
    if (!cl.script.empty()) {
        std::ifstream in(cl.script);
        if (!in) {
            Log::Error("cannot read script '{}'", cl.script);
            return 2;
        }
        return driver.Run(in);
    }
    return driver.Run(std::cin);
}

} // namespace

int RunApp(const CommandLine& cl) {
    if (!DataDirectoryLock::HoldForThisRun(cl.dataDir)) return 1;  // another game runs on these saves
    SetUpEnvironment(cl);
    if (!OpenDisplay(cl)) {
        PlayerPrefs::Close();
        return 1;
    }
    // Headless runs are silent; a window plays through the sound device when there is one.
    Audio::Open(cl.headless);
    Network::SetReachable(!cl.offline);
    RegisterScenes();
    // Scene-independent managers that every scene relies on (until the title start-up makes them).
    SoundManager::Instance();
    BMManager::Instance();
    AdManager::Instance();
    MetaPieceTemplate::Register();
    // The rooms are read by the title's start-up, after its version check.
    MetaManager::Instance();
    PlugInStartUpProviders();
    PlugInUrlOpener(cl);
    // In every kind of run: a busy flag left up says who holds it.
    BusyWatch::Install();

    int code = 0;
    std::string first = FirstScene(cl);
    if (cl.autoplay > 0) {
        if (cl.gallery) SceneManager::LoadSceneNow(first);
        else if (std::string error = RunStartUp(); !error.empty()) Log::Error("autoplay: {}", error);
        AutoplayOptions options;
        options.levels = cl.autoplay;
        options.build = cl.autoplayBuild;
        const AutoplayReport report = RunAutoplay(options, std::cout);
        if (cl.autoplayBuild)
            std::cout << nlohmann::ordered_json{{"played", report.played}, {"cleared", report.cleared},
                                                {"built", report.built}, {"roomsCompleted", report.roomsCompleted},
                                                {"error", report.error.empty() ? nlohmann::ordered_json(nullptr)
                                                                               : nlohmann::ordered_json(report.error)}}
                             .dump()
                      << '\n';
        if (!report.error.empty()) code = 1;
    } else if (!cl.script.empty() || cl.driver) {
        if (cl.gallery) SceneManager::LoadSceneNow(first);
        code = RunDriver(cl);
    } else {
        SceneManager::LoadSceneNow(first);
        if (cl.headless) {
            Engine::RunHeadless(cl.frames >= 0 ? cl.frames : kHeadlessDefaultFrames);
        } else if (!cl.screenshot.empty()) {
            Engine::RunFrames(cl.frames >= 0 ? cl.frames : kHeadlessDefaultFrames);
        } else {
            Display::RunWindowLoop();
        }
        if (!cl.screenshot.empty()) {
            RenderPipeline::RenderFrame();
            if (!RenderPipeline::SaveScreenshot(cl.screenshot)) {
                Log::Error("could not write screenshot '{}'", cl.screenshot);
                code = 1;
            }
        }
    }
    if (!Application::isQuitting()) Application::Quit();
    Engine::Shutdown();
    Ads::Reset();
    Audio::Close();
    Display::Close();
    PlayerPrefs::Close();
    return code;
}
