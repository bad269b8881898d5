// A process may end (a crash handler, a plain exit from a tool) without Engine::Shutdown: the
// scene then goes with the other statics, and its interface and camera objects must still come
// down without touching registries that are already gone.
#include "core/GameObject.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tn::test {
namespace {

[[noreturn]] void BuildAScreenAndExit() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* list = GameObject::CreateUI("List", canvas->transform());
    list->AddComponent<VerticalLayoutGroup>();
    GameObject::CreateUI("Row", list->transform())->AddComponent<Image>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    std::exit(0);
}

TEST(ExitWithoutShutdownTest, InterfaceAndCamerasComeDownQuietlyAtProcessExit) {
    // A fresh process for the child, so the order in which the statics were made is that of a game run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BuildAScreenAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tn::test
