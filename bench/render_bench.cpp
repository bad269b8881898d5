// Software-rendered frames at 1080 x 1920 as a fraction of the 60 Hz frame budget (goal: under 0.5).
//
// Scenes:
//   Synthetic   a full-screen background, 300 sprites of 128 x 128 px (varied SVGs), 40 text labels;
//               "SpritesOnly" is the same without the labels.
//   InGame      the real level screen: stage 50 from the game's own assets (93 tiles), the heads-up
//               bar, the tray and its slots, the backdrop.
//   InGameMoving the same with one tile swaying every frame, so each frame has something new to draw.
// Each frame is one Engine::Step (logic and drawing); "Draw" runs the drawing alone. Offscreen frames
// draw again only what changed since the last one; in "WholeFrame" the camera moves a pixel every
// frame, so the whole world is drawn again (a frame where everything moved, the worst case). Times are process CPU time (every thread counts),
// the fastest of several repetitions. After the table:
//   <scene>_over_budget=<x> (goal < 0.5)
#include "FastestRunReporter.h"
#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "ingame/InGameUIManager.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "storage/PlayerPrefs.h"
#include "templates/EffectTemplates.h"
#include "templates/TileTemplate.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr double kGoal = 0.5;
constexpr int kSprites = 300;
constexpr int kLabels = 40;
constexpr int kVariants = 12;
constexpr int kStage = 50;

std::string g_assets;
std::string g_data;

std::string TileSvg(int i) {
    static const char* fills[] = {"#e85d75", "#4fa3e0", "#6cc46a", "#f2b134", "#9b6ad6", "#3fc1b0"};
    const char* fill = fills[i % 6];
    std::string shape;
    switch (i % 4) {
    case 0: shape = "<circle cx=\"64\" cy=\"64\" r=\"34\" fill=\"" + std::string(fill) + "\"/>"; break;
    case 1: shape = "<rect x=\"32\" y=\"32\" width=\"64\" height=\"64\" rx=\"10\" fill=\"" + std::string(fill) + "\"/>"; break;
    case 2: shape = "<path d=\"M64 26 L100 96 L28 96 Z\" fill=\"" + std::string(fill) + "\"/>"; break;
    default: shape = "<path d=\"M64 28 C84 8 116 40 64 100 C12 40 44 8 64 28 Z\" fill=\"" + std::string(fill) + "\"/>"; break;
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
           "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
           "<stop offset=\"0%\" stop-color=\"#fffaf0\"/><stop offset=\"100%\" stop-color=\"#e9d6b0\"/></linearGradient></defs>"
           "<rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"20\" fill=\"url(#g)\" stroke=\"#b08850\" stroke-width=\"4\"/>" +
           shape + "</svg>";
}

void WriteAssets() {
    const auto tmp = std::filesystem::temp_directory_path();
    g_assets = (tmp / "tn-render-bench").string();
    g_data = (tmp / "tn-render-bench-data").string();
    std::filesystem::create_directories(g_assets + "/Bench");
    std::filesystem::create_directories(g_data);
    for (int i = 0; i < kVariants; ++i) std::ofstream(g_assets + "/Bench/tile" + std::to_string(i) + ".svg") << TileSvg(i);
    std::ofstream(g_assets + "/Bench/background.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 1080 1920\">"
           "<defs><linearGradient id=\"b\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
           "<stop offset=\"0%\" stop-color=\"#7fb8e6\"/><stop offset=\"100%\" stop-color=\"#f5e2c4\"/></linearGradient></defs>"
           "<rect width=\"1080\" height=\"1920\" fill=\"url(#b)\"/></svg>";
}

void BuildSynthetic(bool withLabels) {
    Resources::AddOverlay(g_assets);
    Display::OpenOffscreen(1080, 1920);
    Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 5;  // 192 px per unit
    const float ppu = 192;

    auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->sprite = Sprite::Load("Bench/background");
    bg->size = {1080 / ppu, 1920 / ppu};
    bg->sortingOrder = -100;

    uint32_t seed = 12345;
    auto next = [&] { seed = seed * 1664525u + 1013904223u; return (seed >> 8) / 16777216.0f; };
    for (int i = 0; i < kSprites; ++i) {
        auto* sr = GameObject::Create("Tile")->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load("Bench/tile" + std::to_string(i % kVariants));
        sr->size = {128 / ppu, 128 / ppu};
        sr->sortingOrder = i % 3;
        sr->transform()->SetPosition({(next() - 0.5f) * (1080 - 128) / ppu, (next() - 0.5f) * (1920 - 128) / ppu, 0});
    }

    if (!withLabels) return;
    GameObject* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
        GameObject* label = GameObject::CreateUI("Label", canvasGo->transform());
        label->rectTransform()->SetAnchoredRect({0, 0}, {290.0f + (i % 2) * 520, 80.0f + (i / 2) * 90}, {460, 80});
        Text* text = label->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetText("Level " + std::to_string(i + 1) + " coins x" + std::to_string(100 + i * 7));
        text->SetColor(Color(0.15f, 0.12f, 0.2f, 1));
    }
}

// The level screen as the game builds it, with stage 50 loaded and handed to play.
bool BuildInGame() {
    Application::SetPersistentDataPath(g_data);
    PlayerPrefs::Open(g_data + "/prefs.sqlite");
    Clock::SetVirtual(true);
    Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 30, 15));
    Random::InitState(50);
    Display::OpenOffscreen(1080, 1920);
    TileTemplate::Register();
    EffectTemplates::Register();
    InGameUIManager* ui = InGameScene::Build(false);
    StageManager* sm = StageManager::Instance();
    sm->ForceSetStageIndex(kStage);
    ui->CloseLoadingScreenAfterInit(nullptr);
    sm->LoadStage(false, nullptr);
    bool ready = Engine::RunUntil([&] { return !sm->IsLoading() && !ui->IsAnyActing(); }, 3000);
    Engine::RunFrames(120);  // drop-in animations and their last tweens have settled
    if (!ready || GameManager::Instance()->tileList.empty()) {
        Log::Error("render_bench: stage {} did not load ({})", kStage, sm->lastLoadError);
        return false;
    }
    return true;
}

void TearDown() {
    Engine::Shutdown();
    Display::Close();
    Sprite::ClearCache();
    Resources::ClearOverlays();
    PlayerPrefs::Close();
    Application::SetPersistentDataPath("");
    Clock::Reset();
}

enum class BenchScene { SpritesOnly, Synthetic, InGame, InGameMoving };
enum class Work { Step, Draw, WholeFrame };

void RunFrame(benchmark::State& state, BenchScene scene, Work work) {
    Log::SetLevel(LogLevel::Error);
    bool ok = true;
    if (scene == BenchScene::SpritesOnly || scene == BenchScene::Synthetic) BuildSynthetic(scene == BenchScene::Synthetic);
    else ok = BuildInGame();
    if (!ok) {
        state.SkipWithError("scene did not build");
        TearDown();
        return;
    }
    // The first frames rasterise every sprite at its drawn size.
    Engine::Step();
    Engine::Step();
    Transform* moving = nullptr;
    Vector3 home;
    if (scene == BenchScene::InGameMoving) {
        const auto& tiles = GameManager::Instance()->tileList;
        moving = tiles[tiles.size() / 2]->transform();
        home = moving->position();
    }
    // The camera steps one pixel to and fro: every sprite lands elsewhere, so all of the world is
    // drawn again each frame (the cost of a frame where everything changed).
    Transform* camera = work == Work::WholeFrame && Camera::main() ? Camera::main()->transform() : nullptr;
    const Vector3 cameraHome = camera ? camera->position() : Vector3{};
    const float pixel = camera ? 2.0f * Camera::main()->orthographicSize / 1920.0f : 0.0f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (moving) moving->SetPosition(home + Vector3(0.05f * std::sin(0.2f * static_cast<float>(frame)), 0, 0));
        if (camera) camera->SetPosition(cameraHome + Vector3(frame % 2 ? pixel : 0.0f, 0, 0));
        if (work == Work::Step) Engine::Step();
        else RenderPipeline::RenderFrame();
    }
    state.counters["frame_over_budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // To look at what was measured: TN_RENDER_BENCH_SHOT=/tmp/frame (one PNG per scene).
    if (const char* shot = std::getenv("TN_RENDER_BENCH_SHOT"); shot && work == Work::Step)
        RenderPipeline::SaveScreenshot(std::string(shot) + "-" + std::to_string(static_cast<int>(scene)) + ".png");
    TearDown();
}


} // namespace

int main(int argc, char** argv) {
    WriteAssets();
    struct Entry { const char* name; BenchScene scene; Work work; const char* key; };
    const Entry entries[] = {
        {"SpritesOnly/Step", BenchScene::SpritesOnly, Work::Step, "sprites_only_over_budget"},
        {"Synthetic/Step", BenchScene::Synthetic, Work::Step, "frame_over_budget"},
        {"InGame/Step", BenchScene::InGame, Work::Step, "ingame_frame_over_budget"},
        {"InGame/Draw", BenchScene::InGame, Work::Draw, "ingame_draw_over_budget"},
        {"InGameMoving/Step", BenchScene::InGameMoving, Work::Step, "ingame_moving_frame_over_budget"},
        {"Synthetic/WholeFrame", BenchScene::Synthetic, Work::WholeFrame, "synthetic_whole_frame_draw_over_budget"},
        {"InGame/WholeFrame", BenchScene::InGame, Work::WholeFrame, "ingame_whole_frame_draw_over_budget"},
    };
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& s) { RunFrame(s, e.scene, e.work); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Entry& e : entries) {
        const double s = reporter.Seconds(e.name);
        if (s < 0) continue;
        std::printf("%s=%.3f (goal < %.1f; %.2f ms of CPU time a frame)\n", e.key, s / kBudgetSeconds, kGoal, s * 1e3);
    }
    std::error_code ec;
    std::filesystem::remove_all(g_assets, ec);
    std::filesystem::remove_all(g_data, ec);
    return 0;
}
