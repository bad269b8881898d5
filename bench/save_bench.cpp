// What saving the player record costs next to a frame: every grant (and every reward queued or
// shown) saves the record at once, in the frame it lands in, so a save must stay small beside the
// frame it is added to. Both are measured in the real level scene at a clear, with the clear
// screen's animations running (reward row, coin showers, progress box), in wall-clock time (a
// save waits for the disk), fastest of five repetitions:
//   ClearFrame   one frame of the level scene while the clear screen plays, drawn off screen at
//                the desktop window's size
//   SaveRecord   one UIManagerBase::SaveData of the live record: its JSON and the atomic file
//                replaces of the record, its backup and the current room's build file, each
//                synced to the disk
// and prints the ratio of the two after the Google Benchmark table.
#include "FastestRunReporter.h"
#include "board/IStageTutorial.h"
#include "board/StageManager.h"
#include "common/Uplink.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "ingame/InGameUIManager.h"
#include "levelend/LevelClearPopup.h"
#include "meta/MetaManager.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "storage/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tn;

namespace {

constexpr double kSaveBenchFrameSeconds = 1.0 / 60.0;
constexpr int kSaveBenchClearFrames = 180;  // the clear screen's animations take about three seconds

// The level scene on the shipped first stage, the clear screen just opened.
struct SaveBenchScene {
    InGameUIManager* ui = nullptr;
    PopupScreen* clear = nullptr;
    int framesSinceOpen = 0;

    SaveBenchScene() {
        // The room catalogue as the title loads it: every record save also writes the room's build file.
        MetaManager::Instance()->SetDatas();
        InGameScene::Register();
        ui = InGameScene::Build(false);
        ui->CloseLoadingScreenAfterInit(nullptr);
        Uplink<IStageTutorial>::Plug(nullptr);
        if (StageManager* sm = StageManager::Instance()) sm->LoadStage(false, nullptr);
        Engine::RunFrames(240);  // the board has dropped in
        clear = ui->GetUI(LevelClearPopup::NAME);
        Reopen();
    }
    void Reopen() {
        if (!clear) return;
        clear->ScreenOn(false, 0);
        Engine::RunFrames(2);
        clear->ScreenOn(true, 0.25f);
        Engine::Step();
        framesSinceOpen = 0;
    }
};

void SaveBenchSetUp(const std::string& dir) {
    Log::SetLevel(LogLevel::Error);
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::Open(dir + "/prefs.sqlite");
    Clock::SetVirtual(true);
    Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 30, 15));
    // The desktop window's size, drawn off screen: a frame pays for its drawing as in play.
    if (!Display::OpenOffscreen(540, 960)) Display::OpenNull();
    Engine::render = [] { RenderPipeline::RenderFrame(); };
    Resources::SetRoot(TN_BENCH_ASSETS_DIR);
}

void RunClearFrame(benchmark::State& state, SaveBenchScene& scene) {
    for (auto _ : state) {
        if (scene.framesSinceOpen >= kSaveBenchClearFrames) {
            state.PauseTiming();
            scene.Reopen();
            state.ResumeTiming();
        }
        Engine::Step();
        ++scene.framesSinceOpen;
    }
}

void RunSaveRecord(benchmark::State& state, SaveBenchScene& scene) {
    for (auto _ : state) scene.ui->SaveData();
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/save-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "save_bench: no temporary directory\n");
        return 1;
    }
    const std::string dir = made;
    SaveBenchSetUp(dir);
    SaveBenchScene scene;
    if (!scene.clear) {
        std::fprintf(stderr, "save_bench: the level scene has no clear screen\n");
        return 1;
    }

    for (const char* name : {"ClearFrame", "SaveRecord"})
        benchmark::RegisterBenchmark(name,
                                     [&scene, name](benchmark::State& s) {
                                         if (std::string(name) == "ClearFrame") RunClearFrame(s, scene);
                                         else RunSaveRecord(s, scene);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double frame = reporter.Seconds("ClearFrame");
    const double save = reporter.Seconds("SaveRecord");
    std::printf("save_over_clear_frame_ratio=%.3f (goal < 0.5: the frame a grant lands in stays under one and a "
                "half frames; save %.1f us, frame %.1f us)\n",
                Ratio(save, frame), save * 1e6, frame * 1e6);
    std::printf("save_frame_budget_fraction=%.4f (goal < 0.1 of a 16.7 ms frame; reference)\n",
                save > 0 ? save / kSaveBenchFrameSeconds : -1.0);
    Engine::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
