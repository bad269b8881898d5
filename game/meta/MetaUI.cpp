/*
 * Fills a card with a spot's variants, opens or locks it by level, and carries a press through to
 * the building. A press blocks the list and pulses the card; when the pulse ends, a spot of
 * several variants opens the popup for a choice, while a single variant is built straight away.
 * The variants are held from Set until ResetData, and the pressed flag also lasts until ResetData,
 * as Set does not clear it.
 */
#include "meta/MetaUI.h"

#include "common/PrefKeys.h"
#include "core/GameObject.h"
#include "meta/BuildMetaPopup.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "meta/SelectMetaPopup.h"
#include "render/Sprite.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tweens.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

using namespace tn;

namespace {

UIManagerBase* MetaUIManager() { return MetaManager::HasInstance() ? MetaManager::Instance()->GetUIManager() : nullptr; }

} // namespace

void MetaUI::Awake() {
    if (Button* btn = buildMetaBtn.Get()) {
        // The handler goes through a Ref and not the raw pointer, so a click that finds the card
        // gone does nothing.
        Ref<MetaUI> self = this;
        btn->onClick += [self] {
            if (MetaUI* card = self.Get()) card->OnClickBuildMetaBtn();
        };
    }
}

std::string MetaUI::PicturePath(const std::string& roomName, const MetaSO& meta) {
    return "Sprites/MetaSprites/" + roomName + "/" + meta.resourceName;
}

void MetaUI::Set(const std::vector<MetaSO>& metaDatas, std::function<void()> onclickFunction) {
    gameObject()->SetActive(true);
    // The list is copied, but each copy still points at the same build flags as the caller's.
    _metaDatas = metaDatas;
    SetCurSelectedMetaUIData = std::move(onclickFunction);
    if (Image* img = metaImg.Get(); img && !_metaDatas.empty() && MetaManager::HasInstance())
        img->sprite = Sprite::Load(PicturePath(MetaManager::Instance()->GetRoomName(), _metaDatas.front()));
    CheckBuildable();
}

bool MetaUI::CheckBuildable() {
    if (_metaDatas.empty()) return false;
    const int level = _metaDatas.front().minLevel;
    // The comparison is strict: with a minLevel of 5 the card stays locked while the next level is
    // 5 and opens when it is 6.
    const bool open = level < PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault);
    if (Transform* blocker = buildBlocker.Get()) blocker->gameObject()->SetActive(!open);
    if (Image* mark = showBuildableMark.Get()) mark->gameObject()->SetActive(open);
    if (Button* btn = buildMetaBtn.Get()) btn->interactable = open;
    if (open) {
        if (Text* t = hardCostText.Get()) {
            t->gameObject()->SetActive(true);
            t->SetText(Util::GetText_Localized("public_word_build"));
        }
        if (Text* t = preConditionText.Get()) t->gameObject()->SetActive(false);
    } else {
        if (Text* t = preConditionText.Get()) {
            t->gameObject()->SetActive(true);
            t->SetText(fmt::format("{} {}", Util::GetText_Localized("public_word_level"), level));
        }
        if (Text* t = hardCostText.Get()) t->gameObject()->SetActive(false);
    }
    return open;
}

void MetaUI::ResetData() {
    _metaDatas.clear();
    SetCurSelectedMetaUIData = nullptr;
    isPressed = false;
    gameObject()->SetActive(false);
}

void MetaUI::OnClickBuildMetaBtn() {
    // The flag first: a card already leading on must not block the list a second time, or a flag
    // left over would leave the whole lobby without touches.
    if (isPressed || _metaDatas.empty()) return;
    UIManagerBase* ui = MetaUIManager();
    if (ui)
        if (auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta")) list->BlockTouchOtherMetaButton();
    SoundManager::PlaySound("Button");
    isPressed = true;
    // A spot of one variant is built by this press: kept now, shown once the card has pulsed.
    if (_metaDatas.size() == 1)
        if (auto* popup = ui ? ui->GetUI<BuildMetaPopup>("BuildMeta") : nullptr) {
            popup->Set(_metaDatas);
            popup->DiscardPreviews();
            popup->KeepBuild(_metaDatas.front());
        }
    // The first child is scaled when there is one, which leaves the card's own transform alone.
    Transform* pulsed = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    Ref<MetaUI> self = this;
    // One loop grows to 1.1 and the second comes back, so at 0.2 s a loop AfterPulse runs about
    // 0.4 s after the press.
    Tweens::Scale(pulsed, PULSE_SCALE, PULSE_SECONDS).SetLoops(2, LoopType::Yoyo).OnComplete([self] {
        if (MetaUI* card = self.Get()) card->AfterPulse();
    });
}

void MetaUI::AfterPulse() {
    UIManagerBase* ui = MetaUIManager();
    auto* popup = ui ? ui->GetUI<BuildMetaPopup>("BuildMeta") : nullptr;
    // A card reset during its pulse has no variants left, and the press ends here.
    if (!popup || _metaDatas.empty()) return;
    // Marked first, so the building moment returns this card to the pool.
    if (SetCurSelectedMetaUIData) SetCurSelectedMetaUIData();
    // A local copy, because the calls below can return this card to the pool, where ResetData
    // empties _metaDatas while the variant is still needed.
    const std::vector<MetaSO> metas = _metaDatas;
    // One variant: set up (and kept) at the press already.
    if (metas.size() > 1) popup->Set(metas);
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    if (lobby) lobby->FadeCvsBuilding(false);
    if (metas.size() > 1) {
        popup->ScreenOn(true, BuildMetaPopup::POPUP_FADE_SECONDS);
        return;
    }
    // One variant: built at once.
    if (auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta")) list->ScreenOn(false, BuildMetaPopup::POPUP_FADE_SECONDS);
    // The spot's pre-placed piece is taken away before the build, so that it does not stand there
    // together with the new one.
    MetaManager::Instance()->RemoveDefaultSettingObj(metas.front().key);
    popup->Build(metas.front());
}
