#pragma once
// Command-line options of the triplenest executable.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool offline = false;
    std::string dataDir;
    std::vector<std::string> assetsOverlays;
    std::optional<unsigned long long> seed;
    std::string now;       // "yyyy-MM-dd HH:mm:ss"
    int frames = -1;       // headless: stop after this many frames
    std::string script;    // driver commands from a file
    bool driver = false;   // driver commands from standard input
    std::string screenshot;
    bool gallery = false;  // developer: the widget gallery scene
    int autoplay = 0;      // headless: a bot plays this many levels
    bool autoplayBuild = false;  // and builds the room's pieces on the way
    float adsFill = 1;     // house ads: share of loads that get an ad, 0..1
    bool adsFail = false;  // house ads: every load fails
    // The window's size in window points, or headless the size of the drawing surface.
    int windowWidth = kDefaultWindowWidth;
    int windowHeight = kDefaultWindowHeight;
    bool windowGiven = false;   // --window was on the line
    bool fullscreen = false;    // the window covers the desktop

    static constexpr int kDefaultWindowWidth = 540;
    static constexpr int kDefaultWindowHeight = 960;
    static constexpr int kMinWindowSide = 90;
    static constexpr int kMaxWindowSide = 8192;

    // "WxH" (also "WXH"), each side a whole number from kMinWindowSide to kMaxWindowSide.
    static bool ParseWindowSize(const std::string& text, int& width, int& height);

    // Parses argv; on failure returns false and sets `error`.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static std::string HelpText();
};
