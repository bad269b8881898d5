/*
 * Runs the game in this process with its standard input and output swapped for in-memory buffers.
 * When the game wants input and has used up the last line, the input buffer splits the output so
 * far into replies and asks the callback for the next command. Once the callback returns nullopt
 * the game reads end of file, and the streams are put back before the replies are returned.
 */
#include "HeadlessGame.h"

#include "App.h"
#include "cli/CommandLine.h"
#include "resources/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Empty lines are kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Standard input that asks for one line at a time, after the reply to the previous one was written.
class LineSource : public std::streambuf {
public:
    // Both arguments are held by reference, so they must outlive this buffer.
    LineSource(const NextLine& next, const std::stringbuf& out) : _next(next), _out(out) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        std::optional<std::string> line = _next(SplitLines(_out.str()));
        if (!line) return traits_type::eof();
        // The read pointers point into this member, so it must stay unchanged until the line is
        // used up. The newline ends the command for a reader that takes whole lines.
        _line = *line + "\n";
        setg(_line.data(), _line.data(), _line.data() + _line.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    const NextLine& _next;
    const std::stringbuf& _out;
    std::string _line;
};

} // namespace

std::vector<std::string> RunHeadlessGame(const std::vector<OverlayFile>& overlay, const NextLine& next) {
    const fs::path data = fs::path(ProcessDir()) / "data";
    const fs::path assets = fs::path(ProcessDir()) / "overlay";
    // Both folders have the same path on every run, so files left by the previous input must go
    // first.
    fs::remove_all(data);
    fs::remove_all(assets);
    fs::create_directories(data);
    fs::create_directories(assets);
    for (const OverlayFile& f : overlay) {
        const fs::path p = assets / f.path;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << f.text;
    }

    CommandLine cl;
    cl.headless = true;
    cl.driver = true;
    cl.dataDir = data.string();
    cl.assetsOverlays = {assets.string()};
    cl.seed = 1;
    cl.now = "2026-12-23 09:00:00";

    std::stringbuf out;
    LineSource in(next, out);
    std::streambuf* oldIn = std::cin.rdbuf(&in);
    std::streambuf* oldOut = std::cout.rdbuf(&out);
    std::cin.clear();
    RunApp(cl);
    // The global streams must let go of the two local buffers before this function returns and
    // destroys them.
    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    std::cin.clear();
    // Overlays outlive a run, so without this the next one would start with this one still
    // registered.
    tn::Resources::ClearOverlays();
    std::vector<std::string> replies = SplitLines(out.str());
    if (std::getenv("TRIPLENEST_FUZZ_LOG"))
        for (const std::string& r : replies) std::fprintf(stderr, "reply: %.300s\n", r.c_str());
    return replies;
}

} // namespace fuzz
