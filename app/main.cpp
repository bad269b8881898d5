/*
 * Parses the command line, answers help and version requests on stdout itself, and otherwise hands
 * the options to RunApp, whose result becomes the exit code.
 */
#include "App.h"
#include "common/GameInfo.h"
#include "cli/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starts past argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!cl.Parse(args, error)) {
        std::fprintf(stderr, "triplenest: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s\n", GameInfo::kName, GameInfo::kVersion);
        return 0;
    }
    return RunApp(cl);
}
