#pragma once
// Small fakes that tests plug into Uplink<I> where the game plugs the subsystem above: each answers
// with the function the test gives it. One fake of each kind lives for the whole test program; its
// slot is emptied by tn::test::ResetWorld (GameStatics::ResetAll), so a finished test's function is
// never reached again.
#include "common/ISoundRequests.h"
#include "common/Uplink.h"
#include "lobby/IIconDownload.h"
#include "lobby/ITitlePlatform.h"
#include "support/ISoundListener.h"
#include "uiframework/ISceneLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tn::test {

// Hears every sound request (SoundManager::PlaySound, SoundRequest::Play while a sound manager serves).
class FakeSoundListener final : public ISoundListener {
public:
    std::function<void(const std::string&)> heard;
    void SoundRequested(const std::string& audioName) override {
        if (heard) heard(audioName);
    }
};

inline void HearSounds(std::function<void(const std::string& audioName)> heard) {
    static FakeSoundListener listener;
    listener.heard = std::move(heard);
    Uplink<ISoundListener>::Plug(&listener);
}

// Plays the sounds asked for below the sound manager (SoundRequest::Play) into `played`.
class FakeSoundRequests final : public ISoundRequests {
public:
    std::function<void(const std::string&)> played;
    void PlayRequested(const std::string& audioName) override {
        if (played) played(audioName);
    }
};

inline void HearSoundRequests(std::function<void(const std::string& audioName)> played) {
    static FakeSoundRequests requests;
    requests.played = std::move(played);
    Uplink<ISoundRequests>::Plug(&requests);
}

using SceneLoadFn = std::function<void(bool on, const std::string& key, const std::string& sceneName,
                                       std::function<void()> callback)>;

class FakeSceneLoader final : public ISceneLoader {
public:
    SceneLoadFn load;
    void LoadScene(bool on, const std::string& key, const std::string& sceneName,
                   std::function<void()> callback) override {
        if (load) load(on, key, sceneName, std::move(callback));
    }
};

// Scene changes go to `load` (null: no scene loader, as outside the game).
inline void PlugSceneLoader(SceneLoadFn load) {
    static FakeSceneLoader loader;
    loader.load = std::move(load);
    Uplink<ISceneLoader>::Plug(loader.load ? &loader : nullptr);
}

// The title's platform: asks nothing, and the remote configuration ends when `remoteDone` says so
// (null: no provider plugged).
class FakeTitlePlatform final : public ITitlePlatform {
public:
    std::function<bool()> remoteDone;
    void RequestPermission(const std::string&) override {}
    void CheckForUpdate() override {}
    bool IsRemoteConfigProcessCompleted() override { return !remoteDone || remoteDone(); }
};

inline void PlugTitlePlatform(std::function<bool()> remoteDone) {
    static FakeTitlePlatform platform;
    platform.remoteDone = std::move(remoteDone);
    Uplink<ITitlePlatform>::Plug(platform.remoteDone ? &platform : nullptr);
}

using IconDownloadFn = std::function<void(const std::string& url, std::function<void(std::shared_ptr<Sprite>)> done)>;

class FakeIconDownload final : public IIconDownload {
public:
    IconDownloadFn download;
    void DownloadIcon(const std::string& url, std::function<void(std::shared_ptr<Sprite>)> done) override {
        if (download) download(url, std::move(done));
    }
};

// The cross-promotion icon comes from `download` (null: nothing downloads icons, as in the game).
inline void PlugIconDownload(IconDownloadFn download) {
    static FakeIconDownload icons;
    icons.download = std::move(download);
    Uplink<IIconDownload>::Plug(icons.download ? &icons : nullptr);
}

} // namespace tn::test
