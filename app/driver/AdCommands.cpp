/*
 * Gives the driver its view of ads and its control over them. The `ads` command first carries out
 * its subcommand, if there is one, then answers with State, so each accepted form reports how
 * things stand afterwards. Fill rate and load failures go straight to the house provider, while
 * loading and showing go through AdManager. A separate dumper adds an open house ad to the dump's
 * popups.
 */
#include "driver/AdCommands.h"

#include "driver/Driver.h"
#include "platform/Ads.h"
#include "platform/HouseAdOverlay.h"
#include "platform/HouseAdService.h"
#include "services/AdManager.h"

#include <charconv>
#include <cmath>
#include <memory>

using namespace tn;
using Json = Driver::Json;
using Args = Driver::Args;

namespace {

constexpr const char* kUsage =
    "usage: ads | ads fill F (0..1) | ads fail on|off | ads load | ads show interstitial|reward TYPE";

// Refuses trailing characters as well as "nan", which would pass the 0 to 1 check in `ads fill`.
bool ToDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Null when another provider is in use, so callers test it. It is looked up on each call rather
// than kept, so a change of provider is noticed.
HouseAdService* House() { return dynamic_cast<HouseAdService*>(&Ads::Get()); }

Json State(int rewardsPaid) {
    Json j;
    AdManager* ads = AdManager::Instance();
    HouseAdService* house = House();
    // As given (0.3, not the float's 0.30000001192...).
    j["fill"] = house ? Json(std::round(static_cast<double>(house->fillRate()) * 1e6) / 1e6) : Json(nullptr);
    j["fail"] = house ? Json(house->loadFailures()) : Json(nullptr);
    j["interstitialReady"] = ads->IsInterstitialReady();
    j["rewardReady"] = ads->IsRewardedAdReady();
    j["adPlay"] = ads->adPlay;
    j["type"] = ads->type;
    HouseAdOverlay* overlay = house ? house->overlay() : nullptr;
    const bool showing = overlay && overlay->isOpen();
    j["showing"] = showing;
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only once no time remains.
    j["remaining"] = showing ? Json(std::ceil(overlay->remainingSeconds())) : Json(nullptr);
    j["rewardsPaid"] = rewardsPaid;  // rewards of ads this driver asked for
    return j;
}

} // namespace

void RegisterAdCommands(Driver& driver) {
    // A house ad covers every screen: it is the popup on top while it shows.
    driver.dumpers.push_back([](Json& r) {
        HouseAdService* house = House();
        const HouseAdOverlay* overlay = house ? house->overlay() : nullptr;
        if (!overlay || !overlay->isOpen()) return;
        if (!r["popups"].is_array()) r["popups"] = Json::array();
        r["popups"].push_back("HouseAd");
        // Indexing a missing member creates a null, which counts as no popups: the result is 1,
        // while an existing count of 2 becomes 3.
        r["popupCount"] = r["popupCount"].is_number_integer() ? r["popupCount"].get<int>() + 1 : 1;
    });
    // Shared by the command and by every reward callback it hands out. A callback may run after
    // the command has returned, so the counter cannot be a local of the handler; it also keeps its
    // total from one command to the next.
    auto paid = std::make_shared<int>(0);
    driver.Register("ads", [paid](const Args& a, Json& r) -> std::string {
        // A bare `ads` changes nothing and goes on to the answer below.
        if (a.empty()) {
        } else if (a[0] == "fill" && a.size() == 2) {
            double f;
            if (!ToDouble(a[1], f) || f < 0 || f > 1) return "ads fill: expected a number from 0 to 1, got '" + a[1] + "'";
            HouseAdService* house = House();
            if (!house) return "ads fill: the house-ad provider is not in use";
            house->SetFillRate(static_cast<float>(f));
        } else if (a[0] == "fail" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
            HouseAdService* house = House();
            if (!house) return "ads fail: the house-ad provider is not in use";
            house->SetLoadFailures(a[1] == "on");
        } else if (a[0] == "load" && a.size() == 1) {
            // Asks again for each kind that has no ad, as a retry would.
            AdManager* ads = AdManager::Instance();
            if (!ads->IsInterstitialReady()) ads->LoadInterstitial();
            if (!ads->IsRewardedAdReady()) ads->LoadRewardedAd();
        } else if (a[0] == "show" && a.size() == 3 && (a[1] == "interstitial" || a[1] == "reward")) {
            AdManager* ads = AdManager::Instance();
            // Only the callback counts a reward, so an ad still playing is not yet in this
            // answer's rewardsPaid; a later `ads` shows it.
            if (a[1] == "interstitial") ads->ShowInterstitial(a[2]);
            else ads->ShowReward(a[2], [paid] { ++*paid; });
        } else {
            return kUsage;
        }
        r["ads"] = State(*paid);
        return "";
    });
}
