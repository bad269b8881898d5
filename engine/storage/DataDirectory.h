#pragma once
// Where saves and preferences live. Default: $XDG_DATA_HOME/triplenest, else
// $HOME/.local/share/triplenest (a relative XDG_DATA_HOME is ignored, as desktops do).
#include <string>

namespace tn {

class DataDirectory {
public:
    // An empty path goes back to the default.
    static void Set(const std::string& path);
    // Creates the directory the first time it is asked for (after each Set).
    static std::string Get();
};

} // namespace tn
