// What the lobby costs per frame at the phone's full size (1080 x 1920, drawn off screen), with the
// shipped assets, the first room furnished but for its last spot, in virtual time. CPU time per
// frame, fastest of five repetitions, as a share of the 16.7 ms frame:
//   IdleHome        the home page standing still
//   Swipe           a turn from the home page to the room page and back (mean; the worst frame is
//                   the slowest frame of a turn, each frame at its fastest over every turn)
//   DissolveOne     one piece dissolving out and back in
//   DissolveAll     every piece of the room dissolving out and back in at once
//   SpotListOpen    the spot list opening over the home page
//   VariantPopup    the variant popup open, its previews popping in one after another
// Measures only: the goals are printed beside the figures.
#include "FastestRunReporter.h"
#include "common/PrefKeys.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "core/World.h"
#include "lobby/InGameEnterUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SwipeBtn.h"
#include "lobby/SwipeUI.h"
#include "meta/BuildMetaPopup.h"
#include "meta/MetaBase.h"
#include "meta/MetaManager.h"
#include "meta/MetaUI.h"
#include "meta/SelectMetaPopup.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LobbyScene.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr double kLobbyBenchFrameSeconds = 1.0 / 60.0;
constexpr int kLobbyBenchSwipeFrames = 90;     // a turn has settled
constexpr int kLobbyBenchDissolveFrames = 125; // the longer sweep (out, 2.0 s) and a little
constexpr int kLobbyBenchListFrames = 60;      // the spot list has come up
constexpr int kLobbyBenchPreviewFrames = 45;   // a preview has popped in

// The first room's build file: the first variant of each of its first eleven spots built, every
// spot unlocked (the most pieces the room stands with while it still has something to build).
std::string LobbyBenchRoomFile() {
    const int variants[] = {2, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
    std::string target;
    for (int spot = 0; spot < 12; ++spot)
        for (int v = 0; v < variants[spot]; ++v) {
            if (!target.empty()) target += ",";
            target += std::string(R"({"isBuilt":)") + (spot < 11 && v == 0 ? "true" : "false") +
                      R"(,"canBuild":true,"isListedUp":false,"isDefaultSettingObj":false})";
        }
    return R"({"isCleaned":true,"metaBuildDataList":{"target":[)" + target + "]}}";
}

double LobbyBenchThreadCpu() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct LobbyBenchScene {
    LobbyUIManager* ui = nullptr;
    SwipeUI* swipe = nullptr;
    InGameEnterUI* entry = nullptr;
    std::vector<double> swipeFrameBest;  // per frame of a turn, its fastest over every turn

    bool Build(const std::string& dir) {
        if (!Files::WriteAtomic(dir + "/RoomBuildData/Liam's room.txt", LobbyBenchRoomFile())) return false;
        if (!Files::WriteAtomic(dir + "/GameData.txt", R"({"roomIndex":1,"builtCountInRoom":11})")) return false;
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
        Util::ForgetStageCounts();
        PlayerPrefs::SetInt(PrefKeys::DailyBonusFocusedCount, 1);  // no page turn of its own
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 30);
        MetaManager::Instance()->SetDatas();
        if (!SceneManager::LoadSceneNow("Lobby")) return false;
        ui = LobbyUIManager::Instance();
        if (!ui) return false;
        ui->CloseLoadingScreenAfterInit(nullptr);
        swipe = World::FindObjectOfType<SwipeUI>();
        entry = World::FindObjectOfType<InGameEnterUI>();
        if (!swipe || !entry) return false;
        Engine::RunFrames(4 * 60);
        return Engine::RunUntil([this] { return ui->CanAct(); }, 600) && swipe->currentPage == SwipeUI::HOME_PAGE;
    }
    bool TurnTo(int page) {
        return EventSystem::current()->Click(swipe->smallContents.at(static_cast<size_t>(page))->swipeBtn->gameObject());
    }
    std::vector<MetaBase*> Pieces() const {
        std::vector<MetaBase*> out;
        for (Transform* parent : {ui->roomTrm.Get(), ui->defaultSettingRoomTrm.Get()})
            if (parent)
                for (MetaBase* m : parent->gameObject()->GetComponentsInChildren<MetaBase>())
                    if (m->gameObject()->activeInHierarchy()) out.push_back(m);
        return out;
    }
};

void LobbyBenchSetUp(const std::string& dir) {
    Log::SetLevel(LogLevel::Error);
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::Open(dir + "/prefs.sqlite");
    Clock::SetVirtual(true);
    Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 30, 15));
    Localization::SetLanguage("en");
    Network::SetReachable(true);
    if (!Display::OpenOffscreen(1080, 1920)) Display::OpenNull();
    Engine::render = [] { RenderPipeline::RenderFrame(); };
    Resources::SetRoot(TN_BENCH_ASSETS_DIR);
}

void RunIdleHome(benchmark::State& state, LobbyBenchScene&) {
    for (auto _ : state) Engine::Step();
}

// One iteration is one turn there and back; the counter divides it into frames.
void RunSwipe(benchmark::State& state, LobbyBenchScene& scene) {
    scene.swipeFrameBest.assign(2 * kLobbyBenchSwipeFrames, 1e9);
    for (auto _ : state) {
        int f = 0;
        for (int page : {SwipeUI::REBUILD_PAGE, SwipeUI::HOME_PAGE}) {
            scene.TurnTo(page);
            for (int i = 0; i < kLobbyBenchSwipeFrames; ++i, ++f) {
                const double t0 = LobbyBenchThreadCpu();
                Engine::Step();
                double& best = scene.swipeFrameBest[static_cast<size_t>(f)];
                best = std::min(best, LobbyBenchThreadCpu() - t0);
            }
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kLobbyBenchSwipeFrames);
}

// One iteration is one piece (or all of them) swept out and back in.
void RunDissolve(benchmark::State& state, LobbyBenchScene& scene, bool all) {
    std::vector<MetaBase*> pieces = scene.Pieces();
    if (pieces.empty()) {
        state.SkipWithError("the room has no pieces");
        return;
    }
    if (!all) pieces.resize(1);
    for (auto _ : state) {
        for (bool on : {false, true}) {
            for (MetaBase* m : pieces) m->Dissolve(on, false, false, nullptr);
            Engine::RunFrames(kLobbyBenchDissolveFrames);
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kLobbyBenchDissolveFrames);
}

// One iteration is the list coming up; closing it is not timed.
void RunSpotListOpen(benchmark::State& state, LobbyBenchScene& scene) {
    auto* list = scene.ui->GetUI<SelectMetaPopup>("SelectMeta");
    if (!list) {
        state.SkipWithError("no spot list");
        return;
    }
    for (auto _ : state) {
        EventSystem::current()->Click(scene.entry->selectMetaBtn->gameObject());
        Engine::RunFrames(kLobbyBenchListFrames);
        state.PauseTiming();
        list->ScreenOn(false, 0.25f);
        Engine::RunFrames(60);
        Engine::RunUntil([&scene] { return scene.ui->CanAct(); }, 300);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLobbyBenchListFrames);
}

// The variant popup of the room's last spot opened from its card; each iteration shows one
// preview after the other, each popping in.
void RunVariantPopup(benchmark::State& state, LobbyBenchScene& scene) {
    auto* list = scene.ui->GetUI<SelectMetaPopup>("SelectMeta");
    auto* popup = scene.ui->GetUI<BuildMetaPopup>("BuildMeta");
    if (!list || !popup) {
        state.SkipWithError("no spot list or variant popup");
        return;
    }
    EventSystem::current()->Click(scene.entry->selectMetaBtn->gameObject());
    Engine::RunFrames(kLobbyBenchListFrames);
    MetaUI* card = nullptr;
    for (const Ref<MetaUI>& c : list->metaUIList)
        if (MetaUI* m = c.Get(); m && m->_metaDatas.size() > 1 && (!card || m->CheckBuildable())) card = m;
    if (!card) {
        std::fprintf(stderr, "lobby_bench: %zu cards in the spot list\n", list->metaUIList.size());
        state.SkipWithError("no spot of several variants in the list");
        return;
    }
    card->OnClickBuildMetaBtn();
    Engine::RunFrames(120);
    if (!popup->IsShown()) {
        state.SkipWithError("the variant popup did not open");
        return;
    }
    const int variants = static_cast<int>(popup->_metaDatas.size());
    for (auto _ : state) {
        for (int i = 0; i < variants; ++i) {
            popup->OnClickVariant(i);
            Engine::RunFrames(kLobbyBenchPreviewFrames);
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * variants * kLobbyBenchPreviewFrames);
}

void LobbyBenchPrint(const char* key, double seconds, double goal, const char* what) {
    const double share = seconds > 0 ? seconds / kLobbyBenchFrameSeconds : -1.0;
    std::printf("%s=%.4f (goal < %.2f of a 16.7 ms frame; %s, %.1f us)\n", key, share, goal, what, seconds * 1e6);
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/lobby-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "lobby_bench: no temporary directory\n");
        return 1;
    }
    const std::string dir = made;
    std::filesystem::create_directories(dir + "/RoomBuildData");
    LobbyBenchSetUp(dir);
    LobbyBenchScene scene;
    if (!scene.Build(dir)) {
        std::fprintf(stderr, "lobby_bench: the lobby did not come up on its home page\n");
        Engine::Shutdown();
        std::filesystem::remove_all(dir);
        return 1;
    }

    struct Case {
        const char* name;
        void (*run)(benchmark::State&, LobbyBenchScene&);
        int repetitions;
    };
    const Case cases[] = {
        {"IdleHome", RunIdleHome, 5},
        {"Swipe", RunSwipe, 3},
        {"DissolveOne", [](benchmark::State& s, LobbyBenchScene& sc) { RunDissolve(s, sc, false); }, 3},
        {"DissolveAll", [](benchmark::State& s, LobbyBenchScene& sc) { RunDissolve(s, sc, true); }, 3},
        {"SpotListOpen", RunSpotListOpen, 3},
        {"VariantPopup", RunVariantPopup, 3},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.name, [&scene, run = c.run](benchmark::State& s) { run(s, scene); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(c.repetitions)
            ->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto perFrame = [&reporter](const char* name) {
        const double s = reporter.Seconds(name);
        return s > 0 ? s / reporter.Frames(name) : -1.0;
    };
    double worstSwipe = -1;
    for (double t : scene.swipeFrameBest)
        if (t < 1e9) worstSwipe = std::max(worstSwipe, t);
    LobbyBenchPrint("lobby_idle_home_frame", perFrame("IdleHome"), 0.01, "the home page standing still");
    LobbyBenchPrint("lobby_swipe_worst_frame", worstSwipe, 0.1, "the slowest frame of a page turn");
    LobbyBenchPrint("lobby_swipe_mean_frame", perFrame("Swipe"), 0.1, "a page turn there and back");
    LobbyBenchPrint("lobby_dissolve_one_frame", perFrame("DissolveOne"), 0.1, "one piece dissolving");
    LobbyBenchPrint("lobby_dissolve_all_frame", perFrame("DissolveAll"), 0.1, "every piece of the room dissolving");
    LobbyBenchPrint("lobby_spot_list_open_frame", perFrame("SpotListOpen"), 0.1, "the spot list opening");
    LobbyBenchPrint("lobby_variant_popup_frame", perFrame("VariantPopup"), 0.1, "the variant popup and its previews");
    Engine::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
