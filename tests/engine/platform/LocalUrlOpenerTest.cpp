// The desktop's URL provider: only web addresses pass, and a run with opening off only logs them.
#include "core/Application.h"
#include "core/Engine.h"
#include "engine/storage/LogCapture.h"
#include "platform/LocalUrlOpener.h"

#include <gtest/gtest.h>

namespace tn::test {
namespace {

TEST(LocalUrlOpener, OnlyWebAddressesPass) {
    struct Case { const char* url; bool web; };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.velmora.triplenest", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/A", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalUrlOpener::IsWebAddress(c.url), c.web) << c.url;
}

TEST(LocalUrlOpener, WithOpeningOffAPageIsOnlyLoggedAndAnythingElseRefused) {
    LocalUrlOpener::Install(false);
    ASSERT_TRUE(Application::urlOpener);
    LogCapture log;
    Application::OpenURL("https://example.org/store");
    EXPECT_TRUE(log.Problems().empty()) << "an ordinary line, not a problem";
    LocalUrlOpener::Install(true);  // would open a web page; this one is refused before that
    Application::OpenURL("file:///etc/passwd");
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("refused"), std::string::npos);
    Engine::ResetContext();
    EXPECT_FALSE(Application::urlOpener);
}

} // namespace
} // namespace tn::test
