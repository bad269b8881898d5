#pragma once
// The desktop's URL provider behind Application::OpenURL: every request is logged; a web address
// (http or https) goes to the desktop's opener ("xdg-open") only when opening is enabled, which
// the app does for window runs and never for headless ones. Anything else is refused.
#include <string>

namespace tn {

class LocalUrlOpener {
public:
    // Installs the provider as Application::urlOpener.
    static void Install(bool openForReal);
    // Starts with "http://" or "https://" (any case) and holds no control characters or spaces.
    static bool IsWebAddress(const std::string& url);
};

} // namespace tn
