/*
 * Keeps one table of the scene's popups, pairing each name and layer with the function that builds
 * it, and publishes it in two ways. Register walks the table and hands the template registry a
 * builder per row under "Popup/" plus the name; Entries gives out the same names and layers
 * without the builders. Popups with a layout of their own are built by other template classes,
 * while the plain ones share a generic builder here that differs only in component type and text
 * key. Register also passes the house ad its look.
 */
#include "templates/popups/PopupTemplates.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "economy/CurrencyPackagePopup.h"
#include "economy/EndlessGiftPopup.h"
#include "economy/NoAdsPopup.h"
#include "economy/PiggyBankPopup.h"
#include "economy/RoulettePopup.h"
#include "economy/ShopPopup.h"
#include "economy/StarterPackPopup.h"
#include "levelend/LevelClearPopup.h"
#include "platform/HouseAdOverlay.h"
#include "resources/Templates.h"
#include "support/Util.h"
#include "templates/popups/DailyLevelRewardTemplate.h"
#include "templates/popups/HeartPayTemplate.h"
#include "templates/popups/InterruptionTemplate.h"
#include "templates/popups/LevelClearTemplate.h"
#include "templates/popups/LevelFailTemplates.h"
#include "templates/popups/MetaPopupTemplates.h"
#include "templates/popups/PopupLook.h"
#include "templates/Theme.h"
#include "ui/Text.h"
#include "uiframework/ConfirmPopup.h"
#include "uiframework/CrossPromotionPopup.h"
#include "uiframework/NoticePopup.h"
#include "uiframework/ReviewPopup.h"

#include <cctype>
#include <functional>
#include <map>

using namespace tn;

namespace {

// Layers: screens of a scene at the bottom, offers and questions opened from them above, and the
// confirmation (the network notice can follow any of them) on top.
constexpr int kScreenLayer = 0;
// Rows add at most 1 to a base layer, so screens use 0 and 1, offers 2 and 3. An offer at +2 would
// tie with the engagement popups at 4.
constexpr int kOfferLayer = 2;
constexpr int kEngagementLayer = 4;
constexpr int kConfirmLayer = 9;

// BuildPlain takes its margins off this size: the text box comes to 900 - 140 = 760 by 480 - 200 =
// 280.
constexpr Vector2 kPlaceholderPanel{900, 480};
constexpr Vector2 kConfirmPanel{900, 700};

// T decides only which component Setup puts on the popup; the text comes from the name. Each
// instantiation has the Builder signature, so the table can hold it as a plain function pointer.
template <typename T> GameObject* BuildPlain(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    PopupLook::Frame f = PopupLook::Setup<T>(name, layer, parent, kPlaceholderPanel).frame;
    Text* line = PopupLook::AddBody(f.container, "descText", {0, -30},
                                    {kPlaceholderPanel.x - 140, kPlaceholderPanel.y - 200});
    // The row's name picks the text: "Shop" reads the key "popup_shop_line".
    line->SetText(Util::GetText_Localized(PopupTemplates::LineKey(name)));
    return f.root;
}

GameObject* BuildConfirm(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // Unlike BuildPlain, this needs the component as well as the frame, because the popup's fields
    // have to point at the widgets made here.
    auto [f, popup] = PopupLook::Setup<ConfirmPopup>(name, layer, parent, kConfirmPanel);
    popup->titleText = f.title;
    popup->descText = PopupLook::AddBody(f.container, "descText", {0, 50}, {kConfirmPanel.x - 140, 280});
    // Filled in by AddButton through the pointer passed to it, then stored in the popup.
    Text* label = nullptr;
    popup->confirmBtn = PopupLook::AddButton(f.container, "confirmBtn", PopupLook::ButtonColor::Green,
                                             PopupLook::BottomButtonPosition(kConfirmPanel),
                                             PopupLook::BottomButtonSize(kConfirmPanel), &label, "confirmText");
    // The last of the four fields to be wired; Set runs only after all of them are in place.
    popup->confirmText = label;
    // Until Set chooses the question, the network notice.
    popup->Set(eConfirmRequiredType::Network, nullptr);
    return f.root;
}

using Builder = GameObject* (*)(const std::string& name, int layer, Transform* parent);

// Only the entry half leaves this file, through Entries; the builder is reached through the
// registered template.
struct Row {
    PopupTemplates::Entry entry;
    Builder build;
};

// Built on the first call and kept for the life of the program, so the references handed out stay
// valid. Nothing sorts the rows: a new one must be put at its alphabetical place to keep the order
// the header promises.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {{"BuildMeta", kScreenLayer}, &MetaPopupTemplates::BuildBuildMeta},
        {{"Confirm", kConfirmLayer}, &BuildConfirm},
        {{"CrossPromotion", kEngagementLayer}, &BuildPlain<CrossPromotionPopup>},
        {{"CurrencyPack", kOfferLayer + 1}, &BuildPlain<CurrencyPackagePopup>},
        {{"DailyLevelReward", kScreenLayer}, &DailyLevelRewardTemplate::Build},
        {{"EndlessGift", kOfferLayer}, &BuildPlain<EndlessGiftPopup>},
        {{"HeartPay", kOfferLayer}, &HeartPayTemplate::Build},
        {{"Interruption", kEngagementLayer}, &InterruptionTemplate::Build},
        {{"LevelClear", kScreenLayer}, &LevelClearTemplate::Build},
        {{"LevelFail", kScreenLayer}, &LevelFailTemplates::BuildLevelFail},
        {{"NoAds", kOfferLayer}, &BuildPlain<NoAdsPopup>},
        {{"Notice", kEngagementLayer}, &BuildPlain<NoticePopup>},
        {{"PiggyBank", kOfferLayer}, &BuildPlain<PiggyBankPopup>},
        {{"Review", kEngagementLayer}, &BuildPlain<ReviewPopup>},
        {{"Roulette", kScreenLayer + 1}, &BuildPlain<RoulettePopup>},
        {{"SelectMeta", kScreenLayer + 1}, &MetaPopupTemplates::BuildSelectMeta},
        // Above every screen and offer that sends a player short of coins to it.
        {{"Shop", kOfferLayer + 1}, &BuildPlain<ShopPopup>},
        {{"StarterPack", kOfferLayer}, &BuildPlain<StarterPackPopup>},
        {{"TemptAddMove", kScreenLayer + 1}, &LevelFailTemplates::BuildTemptAddMove},
    };
    return rows;
}

// An empty name comes back unchanged. The cast to unsigned char matters because tolower is
// undefined for negative values other than EOF.
std::string LowerFirst(const std::string& name) {
    std::string s = name;
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

} // namespace

const std::vector<PopupTemplates::Entry>& PopupTemplates::Entries() {
    // The lambda runs once, on the first call, and copies the entries in table order. The copied
    // name pointers stay good because they point at string literals.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (const Row& row : Rows()) out.push_back(row.entry);
        return out;
    }();
    return entries;
}

void PopupTemplates::Register() {
    // The house ad is drawn in the popups' frame, dim, face and colours.
    HouseAdOverlay::Look ad;
    ad.dim = Theme::Dim;
    ad.cardSprite = "Sprites/Popup/Panel";
    ad.cardBorder = {64, 64};
    ad.ribbonSprite = "Sprites/Popup/Ribbon";
    ad.ribbonBorder = {60, 30};
    ad.displayFace = true;
    ad.ink = Theme::Ink;
    ad.hintInk = Theme::White;
    ad.titleShade = Theme::WoodDark;
    ad.badgeShade = Theme::BlueDark;
    ad.buttonBorder = {56, 40};
    ad.buttonSprites[0] = "Sprites/Ads/ButtonGrey";  // not yet available
    ad.buttonSprites[1] = "Sprites/Popup/ButtonBlue";
    ad.buttonSprites[2] = "Sprites/Popup/ButtonRed";
    ad.buttonSprites[3] = "Sprites/Popup/ButtonGreen";
    // Shades pair with the sprites above by index, so slot 2 is the red button with its dark stop
    // shade. Change both arrays together.
    ad.buttonShades[0] = Theme::GreyDark;
    ad.buttonShades[1] = Theme::BlueDark;
    ad.buttonShades[2] = Theme::StopDark;
    ad.buttonShades[3] = Theme::GreenDark;
    HouseAdOverlay::SetLook(ad);

    for (const Row& row : Rows()) {
        // A std::string rather than the entry's pointer, so that "Popup/" + name concatenates and
        // the lambda owns its copy.
        const std::string name = row.entry.name;
        const int layer = row.entry.layer;
        const Builder build = row.build;
        // Captured by value, since the function can be called after this loop's locals are gone.
        // The parent is supplied at that call; name and layer are fixed here.
        Templates::Register("Popup/" + name, [name, layer, build](Transform* parent) { return build(name, layer, parent); });
    }
}

// Only the first letter changes, so inner capitals survive: "NoAds" gives "popup_noAds_title".
// Renaming a row therefore changes its text keys along with its template path.
std::string PopupTemplates::TitleKey(const std::string& name) { return "popup_" + LowerFirst(name) + "_title"; }

std::string PopupTemplates::LineKey(const std::string& name) { return "popup_" + LowerFirst(name) + "_line"; }
