// stagegen: writes the stage files under assets/StageData from a seed.
//   stagegen [--seed N] [--out DIR] [--first A] [--last B] [--no-daily] [--games N]
#include "StageGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    StageGenerator::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--out" && hasValue) o.out = argv[++i];
        else if (a == "--first" && hasValue) o.firstStage = std::max(1, std::atoi(argv[++i]));
        else if (a == "--last" && hasValue) o.lastStage = std::atoi(argv[++i]);
        else if (a == "--games" && hasValue) o.games = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-daily") o.daily = false;
        else {
            std::fprintf(stderr, "usage: stagegen [--seed N] [--out DIR] [--first A] [--last B] [--no-daily] [--games N]\n");
            return 2;
        }
    }
    return StageGenerator::Run(o);
}
