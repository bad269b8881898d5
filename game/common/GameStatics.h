#pragma once
// game/'s own process-wide statics (hooks, cached counts, remembered instances), each with the call that
// puts it back to how a fresh run finds it, so a test or a restart resets them all in one call.
//
// A file that keeps such a static registers its reset from one function of its own,
// `void Register<Name>Statics()`, and adds that function to the list in GameStatics.cpp. The list is
// called on the first ResetAll, not at static initialisation: no order to get wrong, and every file on
// it is linked in because the list calls it.
#include <functional>
#include <string>
#include <vector>

class GameStatics {
public:
    // Registers (or replaces) the reset of the statics called `name`.
    static void Register(const std::string& name, std::function<void()> reset);
    // Every registered reset, in registration order.
    static void ResetAll();
    // The names registered so far, in registration order (the list is registered first).
    static std::vector<std::string> Names();
};
