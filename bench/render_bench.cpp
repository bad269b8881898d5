// One software-rendered frame at 1080 x 1920: a full-screen background, 300 sprites of 128 x 128 px
// (varied SVGs) and 40 text labels, as a fraction of the 60 Hz frame budget (goal: under 0.5).
// Printed as "frame_over_budget=<x>"; the sprites-only figure is printed too.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tn;

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr int kSprites = 300;
constexpr int kLabels = 40;
constexpr int kVariants = 12;

std::string g_assets;
double g_overBudget[2] = {0, 0};  // [sprites only, sprites + labels]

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
    g_assets = (std::filesystem::temp_directory_path() / "tn-render-bench").string();
    std::filesystem::create_directories(g_assets + "/Bench");
    for (int i = 0; i < kVariants; ++i) std::ofstream(g_assets + "/Bench/tile" + std::to_string(i) + ".svg") << TileSvg(i);
    std::ofstream(g_assets + "/Bench/background.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 1080 1920\">"
           "<defs><linearGradient id=\"b\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
           "<stop offset=\"0%\" stop-color=\"#7fb8e6\"/><stop offset=\"100%\" stop-color=\"#f5e2c4\"/></linearGradient></defs>"
           "<rect width=\"1080\" height=\"1920\" fill=\"url(#b)\"/></svg>";
}

void BuildScene(bool withLabels) {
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

void TearDownScene() {
    Engine::Shutdown();
    Display::Close();
    Sprite::ClearCache();
    Resources::ClearOverlays();
}

void BM_SoftwareFrame(benchmark::State& state) {
    const bool labels = state.range(0) != 0;
    BuildScene(labels);
    Engine::Step();  // first frame rasterises every sprite at its drawn size
    Engine::Step();
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double ratio = seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
    g_overBudget[labels ? 1 : 0] = ratio;
    // To look at what was measured: TN_RENDER_BENCH_SHOT=/tmp/frame.png
    if (const char* shot = std::getenv("TN_RENDER_BENCH_SHOT"); shot && labels) RenderPipeline::SaveScreenshot(shot);
    state.counters["frame_over_budget"] = ratio;
    TearDownScene();
}
BENCHMARK(BM_SoftwareFrame)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    WriteAssets();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("sprites_only_over_budget=%.3f\n", g_overBudget[0]);
    std::printf("frame_over_budget=%.3f\n", g_overBudget[1]);
    std::error_code ec;
    std::filesystem::remove_all(g_assets, ec);
    return 0;
}
