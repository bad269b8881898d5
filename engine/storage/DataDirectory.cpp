/*
 * Decides which directory holds the saves and creates it on request. Set records a choice and
 * clears the cached result; the next Get works the path out again and caches it only once the
 * directory exists. Both share one mutex-guarded state taken from the current EngineContext.
 */
#include "storage/DataDirectory.h"

#include "core/EngineContext.h"
#include "storage/Files.h"

#include <cstdlib>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace tn {
namespace {

struct State {
    std::mutex mutex;
    std::string chosen;
    std::string resolved; // empty until the next Get
};

State& Shared() { return EngineContext::Current().Get<State>(); }

std::string DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Files::Join(xdg, "triplenest");
    const char* home = std::getenv("HOME");
    // Without a usable HOME the account database is asked; if that has no entry either, the result
    // is relative: "./.local/share/triplenest".
    if (!home || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : ".";
    }
    return Files::Join(Files::Join(home, ".local/share"), "triplenest");
}

} // namespace

void DataDirectory::Set(const std::string& path) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.chosen = path;
    state.resolved.clear();
}

std::string DataDirectory::Get() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.resolved.empty()) {
        const std::string path = state.chosen.empty() ? DefaultPath() : state.chosen;
        if (!Files::CreateDirectories(path)) return path; // logged; retried next time
        state.resolved = path;
    }
    return state.resolved;
}

} // namespace tn
