/*
 * Registers the driver commands that step frames, queue touches and keys, find objects and labels,
 * switch application and network state, move the clock, read and write prefs, take screenshots,
 * dump state and stage a crash. A handler returns an error text, or an empty string for success
 * with its results in the reply. Input is only queued by a handler; the frames stepped after it
 * are what let the game act on it. The Driver's dumpers and busy checks are read when a command
 * runs, so they may be added after registration.
 */
#include "driver/CoreCommands.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "driver/BusyWatch.h"
#include "driver/Driver.h"
#include "driver/PlayerWait.h"
#include "input/Input.h"
#include "platform/Network.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"
#include "render/Graphics.h"
#include "render/RenderPipeline.h"
#include "common/PrefKeys.h"
#include "uiframework/UIManagerBase.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "core/Log.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <functional>
#include <cmath>

using namespace tn;
using Json = Driver::Json;
using Args = Driver::Args;

namespace {

// Succeeds only when the whole text is one finite number. from_chars stops at the first character
// it cannot use, so "1.5x" leaves the end pointer short and fails, while "inf" parses and is
// turned away by isfinite. A leading plus or space is refused too. `out` may have been written
// even on failure, so use it only after true.
bool ToDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}
// Decimal whole numbers only: "10.0", "+5", an empty text and values beyond long long all fail.
bool ToInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Visits every active object of the loaded scenes in hierarchy order (the order `press` searches
// in) until `visit` returns true; returns that object, or null.
GameObject* FindActive(const std::function<bool(GameObject*)>& visit) {
    for (Scene* scene : SceneManager::loadedScenes()) {
        std::vector<Transform*> stack;
        // Roots, and children further down, are pushed last to first so that the first is popped
        // first. With roots A and B, A's children land above B on the stack, so all of A's subtree
        // is visited before B.
        for (auto it = scene->GetRootGameObjects().rbegin(); it != scene->GetRootGameObjects().rend(); ++it)
            stack.push_back((*it)->transform());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* go = t->gameObject();
            // Dropping an inactive object drops its whole subtree, as nothing below it can be
            // active in the hierarchy.
            if (!go->activeInHierarchy()) continue;
            if (visit(go)) return go;
            for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
        }
    }
    return nullptr;
}

// An active object by its path from a root ("Canvas/LevelClear/continueBtn") or by the end of it
// ("LevelClear/continueBtn"); the first in hierarchy order.
GameObject* FindByPath(const std::string& path) {
    // A full path takes precedence over a match by its end, even when the latter comes earlier in
    // the hierarchy.
    if (GameObject* exact = GameObject::Find(path)) return exact;
    // The leading slash makes the match start at a whole name: "okBtn" finds "Canvas/okBtn" but
    // not "Canvas/bookBtn".
    const std::string tail = "/" + path;
    return FindActive([&tail](GameObject* go) {
        const std::string p = go->Path();
        return p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0;
    });
}

// The text of the first label below a button (depth first, active objects only), or null.
Json ButtonLabel(const GameObject* go) {
    // The search starts at the children, so a Text on the button's own object is not taken as its
    // label.
    for (Transform* child : go->transform()->children())
        if (Text* t = child->gameObject()->GetComponentInChildren<Text>()) return t->text();
    return nullptr;
}

// Whether a player can see the object at all: nothing on its way up is scaled to nothing, and
// its canvas groups do not fade it out entirely. A button that has yet to grow in or fade in
// cannot be meant for a press.
bool CoreCommandsVisible(const GameObject* go) {
    // Starts at the object itself and tests each local scale on its own, not their product.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Vector3 s = t->localScale();
        // Either axis near zero is enough to hide the object. The absolute value keeps a mirrored
        // one (scale -1) visible.
        if (std::fabs(s.x) < 1e-4f || std::fabs(s.y) < 1e-4f) return false;
    }
    return CanvasGroup::Resolve(go).alpha > 0.0f;
}

// Every active, enabled button in hierarchy order; one not yet visible reads not interactable.
Json ActiveButtons() {
    Json out = Json::array();
    FindActive([&out](GameObject* go) {
        if (auto* b = go->GetComponent<Button>(); b && b->enabled() && !b->IsDestroying()) {
            Json j;
            j["path"] = go->Path();
            j["interactable"] = b->IsInteractable() && CoreCommandsVisible(go);
            j["label"] = ButtonLabel(go);
            out.push_back(std::move(j));
        }
        // Never true, so the walk doesn't stop at the first button and covers every loaded scene.
        return false;
    });
    return out;
}

// The state `dump` reports.
void CoreCommandsDumpState(Driver& d, Json& r);

// Advances whole frames; the reply says how many ran.
void Advance(long long frames, Json& reply) {
    long long ran = 0;
    // Quitting ends the loop early, so `frames` in the reply can be lower than asked; the frame in
    // which the quit came is still counted.
    for (; ran < frames && !Application::isQuitting(); ++ran) Engine::Step();
    reply["frames"] = ran;
}

} // namespace

// The idle, quit, dump and crash-at handlers keep a reference to `d`. The crash hook carries that
// reference into the engine's late update, so the driver must outlive the frames run after
// crash-at.
void RegisterCoreCommands(Driver& d) {
    d.Register("frames", [](const Args& a, Json& r) -> std::string {
        long long n;
        // The order of the tests matters: the count is checked before a[0] is touched, and `n` is
        // read only once ToInt has set it.
        if (a.size() != 1 || !ToInt(a[0], n) || n < 0 || n > 10'000'000) return "usage: frames N";
        Advance(n, r);
        return "";
    });
    d.Register("wait", [](const Args& a, Json& r) -> std::string {
        double s;
        if (a.size() != 1 || !ToDouble(a[0], s) || s < 0 || s > 1e6) return "usage: wait SECONDS";
        // Seconds become frames at 60 to one, whatever time they really take: 1.5 gives 90 frames,
        // and 0.005 rounds to 0 and runs none.
        Advance(std::llround(s * 60.0), r);
        return "";
    });
    d.Register("idle", [&d](const Args& a, Json& r) -> std::string {
        double limit = 30;
        if (a.size() > 1 || (a.size() == 1 && (!ToDouble(a[0], limit) || limit < 0))) return "usage: idle [SECONDS]";
        auto busy = [&d] {
            for (auto& check : d.busyChecks)
                if (check()) return true;
            return false;
        };
        // The limit is a number of frames, not a wall-clock time: the default of 30 seconds allows
        // 1800.
        long long maxFrames = std::llround(limit * 60.0), ran = 0;
        // At least one frame, so work queued by the previous command gets going.
        do {
            Engine::Step();
            ++ran;
        } while (ran < maxFrames && busy() && !Application::isQuitting());
        r["frames"] = ran;
        // Asked afresh after the last frame, so running into the limit while still busy replies
        // false without failing the command.
        r["idle"] = !busy();
        // Settled although the busy flag is up: the game waits for the player (a lesson's tap).
        const std::string waiting = PlayerWait::Reason();
        r["waiting"] = waiting.empty() ? Json(nullptr) : Json(waiting);
        r["isAnyActingBy"] = BusyWatch::LastWriter();
        return "";
    });
    d.Register("tap", [](const Args& a, Json& r) -> std::string {
        double x, y;
        if (a.size() != 2 || !ToDouble(a[0], x) || !ToDouble(a[1], y)) return "usage: tap X Y";
        Input::QueueTap({static_cast<float>(x), static_cast<float>(y)});
        Advance(2, r);  // down on this frame, up on the next
        return "";
    });
    d.Register(
        "drag",
        [](const Args& a, Json& r) -> std::string {
            double x1, y1, x2, y2;
            long long steps = 10;
            // With four arguments `steps` keeps its default of 10; a fifth must lie in 1 to 6000,
            // which also keeps the division below from a zero divisor.
            if ((a.size() != 4 && a.size() != 5) || !ToDouble(a[0], x1) || !ToDouble(a[1], y1) || !ToDouble(a[2], x2) ||
                !ToDouble(a[3], y2) || (a.size() == 5 && (!ToInt(a[4], steps) || steps < 1 || steps > 6000)))
                return "usage: drag X1 Y1 X2 Y2 [FRAMES]";
            // Down on the first frame, one move a frame along the line, up at the end on the last.
            long long ran = 0;
            Input::QueuePointerDown({static_cast<float>(x1), static_cast<float>(y1)});
            // The touch down gets a frame of its own, so the game sees the press before the first
            // move.
            Engine::Step();
            ++ran;
            for (long long i = 1; i <= steps && !Application::isQuitting(); ++i) {
                // Runs from 1/steps up to exactly 1: four steps from x 0 to 100 move to 25, 50, 75
                // and 100. The last move thus already stands where the touch is lifted.
                const double t = static_cast<double>(i) / static_cast<double>(steps);
                Input::QueuePointerMove({static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)});
                Engine::Step();
                ++ran;
            }
            // Also reached when quitting cut the moves short, so the touch is still lifted, at the
            // end point.
            Input::QueuePointerUp({static_cast<float>(x2), static_cast<float>(y2)});
            Engine::Step();
            // `ran` holds the down frame and the moves; the one added is the release. Ten steps
            // reply 12.
            r["frames"] = ran + 1;
            return "";
        },
        "drag X1 Y1 X2 Y2 [FRAMES]: a touch down at (X1, Y1), moved over FRAMES frames (default 10) to "
        "(X2, Y2), up there on the next frame; window pixels, y up");
    d.Register("key", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1 || a[0] != "back") return "usage: key back";
        Input::QueueKey(KeyCode::Back);
        Advance(1, r);
        return "";
    });
    d.Register("press", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1) return "usage: press PATH";
        GameObject* go = FindByPath(a[0]);
        if (!go) return "press: no active object at '" + a[0] + "'";
        EventSystem* es = EventSystem::current();
        if (!es) return "press: no event system in this scene";
        // Through the event system, so a blocked or non-interactable button does nothing.
        r["clicked"] = es->Click(go);
        Advance(1, r);
        return "";
    });
    d.Register(
        "text",
        [](const Args& a, Json& r) -> std::string {
            if (a.size() != 1) return "usage: text PATH";
            GameObject* go = FindByPath(a[0]);
            if (!go) return "text: no active object at '" + a[0] + "'";
            // Unlike ButtonLabel, this takes a label on the object itself too. The reply's path is
            // the label's own, which may lie deeper than the path asked for.
            Text* label = go->GetComponentInChildren<Text>();
            if (!label) return "text: no label at or below '" + a[0] + "'";
            r["path"] = label->gameObject()->Path();
            r["text"] = label->text();
            return "";
        },
        "text PATH: the label at an object path (or below it), as `press` finds the object");
    d.Register("buttons", [](const Args& a, Json& r) -> std::string {
        if (!a.empty()) return "usage: buttons";
        r["buttons"] = ActiveButtons();
        return "";
    });
    d.Register("online", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: online on|off";
        Network::SetReachable(a[0] == "on");
        r["online"] = Network::IsReachable();
        return "";
    });
    d.Register("pause", [](const Args& a, Json&) -> std::string {
        if (!a.empty()) return "usage: pause";
        // No frame is stepped here, while `resume` steps one after lifting the pause.
        Application::SetPaused(true);
        return "";
    });
    d.Register("resume", [](const Args& a, Json& r) -> std::string {
        if (!a.empty()) return "usage: resume";
        Application::SetPaused(false);
        Advance(1, r);
        return "";
    });
    d.Register("quit", [&d](const Args&, Json&) -> std::string {
        Application::Quit();
        // Quit is for the game and Stop for the driver, which would otherwise go on taking
        // commands.
        d.Stop();
        return "";
    });
    d.Register("clock", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1) return "usage: clock +SECONDS | clock \"yyyy-MM-dd HH:mm:ss\"";
        const std::string& v = a[0];
        // A sign marks a move relative to the current time; anything else, an empty text included,
        // is parsed as a full date.
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            double s;
            if (!ToDouble(v[0] == '+' ? v.substr(1) : v, s)) return "clock: bad number '" + v + "'";
            if (!Clock::Advance(s)) return "clock: moving by " + v + " seconds leaves the years 1 to 9999";
        } else if (auto t = DateTime::Parse(v)) {
            Clock::Set(*t);
        } else {
            return "clock: expected +SECONDS or \"yyyy-MM-dd HH:mm:ss\", got '" + v + "'";
        }
        r["now"] = Clock::Now().ToString();
        return "";
    });
    d.Register("pref-set", [](const Args& a, Json&) -> std::string {
        if (a.size() != 3 || (a[1] != "int" && a[1] != "string")) return "usage: pref-set KEY int|string VALUE";
        if (a[1] == "int") {
            long long v;
            // Parsing into the wider type first lets 3000000000 be refused here, where the cast
            // below would change its value.
            if (!ToInt(a[2], v) || v < INT32_MIN || v > INT32_MAX) return "pref-set: '" + a[2] + "' is not an int";
            PlayerPrefs::SetInt(a[0], static_cast<int>(v));
        } else {
            PlayerPrefs::SetString(a[0], a[2]);
        }
        return "";
    });
    d.Register("pref-get", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1) return "usage: pref-get KEY";
        r["key"] = a[0];
        r["exists"] = PlayerPrefs::HasKey(a[0]);
        // A missing key is no error: the reply has `exists` false and a null value.
        if (!PlayerPrefs::HasKey(a[0])) {
            r["value"] = nullptr;
            return "";
        }
        // Ints and strings share one store; report whichever the key holds.
        const std::string sentinel = "\x01missing";
        // The key is known to exist, so getting the default back is taken to mean that it holds an
        // int. An empty default could not tell an int from a stored empty string.
        std::string s = PlayerPrefs::GetString(a[0], sentinel);
        if (s != sentinel) r["value"] = s;
        else r["value"] = PlayerPrefs::GetInt(a[0], 0);
        return "";
    });
    d.Register("screenshot", [](const Args& a, Json& r) -> std::string {
        if (a.size() != 1) return "usage: screenshot FILE";
        if (!Graphics::IsAvailable()) return "screenshot: no drawing backend";
        // Draws without stepping the engine, so the picture shows the state the previous command
        // left.
        RenderPipeline::RenderFrame();
        if (!RenderPipeline::SaveScreenshot(a[0])) return "screenshot: could not write '" + a[0] + "'";
        r["file"] = a[0];
        return "";
    });
    d.Register("dump", [&d](const Args& a, Json& r) -> std::string {
        if (!a.empty()) return "usage: dump";
        CoreCommandsDumpState(d, r);
        return "";
    });
    d.Register(
        "crash-at",
        [&d](const Args& a, Json& r) -> std::string {
            long long frame;
            if (a.size() != 2 || !ToInt(a[0], frame) || frame < 0) return "usage: crash-at FRAME FILE";
            // Copied, because the hook below runs in later frames, when this call's arguments may
            // be gone.
            const std::string file = a[1];
            // Checked after each frame's routines and tweens, the last thing a frame does to the game
            // (after the late-frame hook already there, the busy watch).
            std::function<void()> before = Engine::lateUpdate.get();
            // The hook wraps the one it replaces and calls it first, so a second crash-at wraps
            // the first and both stay armed.
            Engine::lateUpdate = [&d, frame, file, before = std::move(before)] {
                if (before) before();
                // A frame already passed still triggers: with FRAME 100 at frame 500, the game
                // ends with the next frame that runs.
                if (Time::frameCount() < frame) return;
                Json live;
                CoreCommandsDumpState(d, live);
                live["stageIndexStored"] = PlayerPrefs::GetInt(PrefKeys::StageIndex, 0);
                // What the scene's manager has queued and shown but not granted, by reward type.
                if (UIManagerBase* ui = UIManagerBase::SceneUIManager()) {
                    Json queued = Json::array();
                    for (size_t t = 0; t < GameData::kRewardTypeCount; ++t) {
                        const auto it = ui->rewardDict.find(static_cast<eRewardType>(t));
                        // A type with no entry is written as 0, so a position in the array always
                        // equals the reward type's number.
                        queued.push_back(it == ui->rewardDict.end() ? 0 : it->second);
                    }
                    live["queued"] = std::move(queued);
                    live["shownOwed"] = ui->ShownOwed();
                }
                // A failed write is only logged; the game is ended all the same.
                if (!Files::WriteAtomic(file, live.dump())) Log::Error("crash-at: could not write '{}'", file);
                Log::Warning("crash-at: ending the game at frame {} as a crash would", Time::frameCount());
                // SIGKILL cannot be caught and runs no exit handlers, so output still buffered in
                // C streams would be lost without this flush.
                std::fflush(nullptr);
                ::raise(SIGKILL);
            };
            // The command only arms the hook and returns; the game ends during a later command
            // that steps frames.
            r["frame"] = frame;
            return "";
        },
        "crash-at FRAME FILE: once frame FRAME has run, write the live state (as `dump` gives it, with the stored "
        "StageIndex as stageIndexStored and the rewards queued and shown but not granted as queued and shownOwed, "
        "by reward type) to FILE and end the game with SIGKILL, as a crash would");
}

namespace {
// Sets every common member to a default before the dumpers run, so a reply has the same keys in
// the same order whichever parts of the game exist. The JSON type keeps insertion order: a dumper
// that assigns `stage` replaces the null in place, while a new key goes to the end.
void CoreCommandsDumpState(Driver& d, Json& r) {
    std::string scene = SceneManager::activeSceneName();
    r["scene"] = scene.empty() ? Json(nullptr) : Json(scene);
    r["frame"] = Time::frameCount();
    r["now"] = Clock::Now().ToString();
    r["isAnyActing"] = nullptr;
    r["isAnyActingBy"] = nullptr;
    r["popupCount"] = 0;
    r["popups"] = Json::array();
    r["stage"] = nullptr;
    r["timer"] = nullptr;
    r["gameOver"] = nullptr;
    r["board"] = nullptr;
    r["tray"] = nullptr;
    r["putDown"] = nullptr;
    r["gameData"] = nullptr;
    r["room"] = nullptr;
    // Dumpers run in the order they were added, so when two assign the same member the later one
    // stands.
    for (auto& dumper : d.dumpers) dumper(r);
}
} // namespace
