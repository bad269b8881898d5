#pragma once
// The only scene change, asked for from below the loader (the UI manager's cloud restore, the level's
// screens): the loader's overlay is shown (`on`, with the loading text of `key`), `sceneName` is
// loaded and `callback` runs once it is up. Without a loader plugged the caller stays where it is.
#include <functional>
#include <string>

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual void LoadScene(bool on, const std::string& key, const std::string& sceneName,
                           std::function<void()> callback) = 0;
};
