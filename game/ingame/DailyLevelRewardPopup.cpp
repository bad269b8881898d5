/*
 * Runs the box popup from opening to close. A press goes through OnClickBox, which settles the
 * price, to UnBox, which draws the coins and records them as owed, and RefreshBoxes then brings
 * the buttons up to date. The flag isGrantedFreeReward decides both the price of a press and the
 * formula of the draw, so it may change only after the free box is drawn. Leaving runs once as a
 * routine: it shows the closed boxes, flies the coins, adds the winnings to the level's package
 * and closes after a wait.
 */
#include "ingame/DailyLevelRewardPopup.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/PackageData.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/World.h"
#include "ingame/InGameUIManager.h"
#include "support/SoundManager.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <algorithm>

using namespace tn;

InGameUIManager* DailyLevelRewardPopup::IngameUI() {
    // Looked up again whenever the cached ref is empty; the result can still be null, so callers
    // check it.
    if (!_ingameUIManager) _ingameUIManager = InGameUIManager::Instance();
    return _ingameUIManager.Get();
}

void DailyLevelRewardPopup::Awake() {
    // The exit button leaves through the closing routine, not the frame's plain close.
    Ref<Button> own = exitBtn;
    // The ref is empty while the base Awake runs, so the base finds no exit button to wire. It is
    // put back afterwards because Init and DoScreeOn need it.
    exitBtn = nullptr;
    PopupScreen::Awake();
    exitBtn = own;
}

// ---------------------------------------------------------------- opening

void DailyLevelRewardPopup::Init() {
    _ingameUIManager = InGameUIManager::Instance();
    Ref<DailyLevelRewardPopup> self = this;
    if (Button* exit = exitBtn.Get()) {
        exit->onClick += [self] {
            DailyLevelRewardPopup* p = self.Get();
            if (!p) return;
            SoundManager::PlaySound("Button");
            p->Leave();
        };
        exit->transform()->SetLocalScale({0, 0, 0});
    }
    for (size_t i = 0; i < boxUIs.size(); ++i) {
        RewardBoxUI* box = boxUIs[i].Get();
        if (!box) continue;
        // Boxes and exit button start at scale zero and stay invisible until DoScreeOn grows them.
        box->transform()->SetLocalScale({0, 0, 0});
        const int index = static_cast<int>(i);
        box->Init(openBoxCost, [self, index] {
            if (DailyLevelRewardPopup* p = self.Get()) p->OnClickBox(index);
        });
    }
}

void DailyLevelRewardPopup::OnPopup() {
    // The level's clock waits while the boxes are chosen.
    if (GameManager* gm = World::FindObjectOfType<GameManager>()) gm->isTimerRunning = false;
    RefreshBoxes();  // the labels say "Free" until the free box is taken
}

// With a fade of 0.25 s and three boxes, the boxes start growing at 0.25, 0.40 and 0.55 s, and the
// exit button grows from 0.55 to 0.85 s. With no fade time the fade is completed at once, when
// opening only after the other tweens are set up.
void DailyLevelRewardPopup::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    TweenManager::KillTarget(group, true);
    Tween& fade = FadeForScreenOn(on);
    if (!on) {
        if (fadeDuration <= 0) fade.Complete();
        return;
    }
    // The boxes come in once the fade is done, one after the other, then the exit button.
    Ref<DailyLevelRewardPopup> self = this;
    const float after = fadeDuration;
    for (size_t i = 0; i < boxUIs.size(); ++i)
        if (RewardBoxUI* box = boxUIs[i].Get())
            SpawnBox(box->transform(), after + kSpawnInterval * static_cast<float>(i), nullptr);
    if (Button* exit = exitBtn.Get()) {
        Transform* t = exit->transform();
        TweenManager::KillTarget(t);
        Tweens::Scale(t, 1.0f, kExitGrowSeconds)
            .SetDelay(after + kExitGrowDelay)
            .SetUpdate(true)
            .OnComplete([self] {
                DailyLevelRewardPopup* p = self.Get();
                if (!p) return;
                SoundManager::PlaySound("Button");
                p->isOpeningPopup = false;
                p->isFading = false;
            });
    }
    if (fadeDuration <= 0) fade.Complete();
}

void DailyLevelRewardPopup::SpawnBox(Transform* btnTrm, float interval, std::function<void()> callback) {
    if (!btnTrm) return;
    // Drops a tween still running on this transform, so two never drive its scale together.
    TweenManager::KillTarget(btnTrm);
    Tweens::Scale(btnTrm, 1.0f, kSpawnSeconds)
        .SetDelay(interval)
        .SetEase(Ease::InOutBack)
        .SetUpdate(true)
        .OnStart([] { SoundManager::PlaySound("Button"); })
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

// ---------------------------------------------------------------- boxes

void DailyLevelRewardPopup::OnClickBox(int index) {
    // isUnBoxing refuses presses while another box is still opening, and _leaving refuses them
    // once the closing routine has started.
    if (isUnBoxing || _leaving || index < 0 || index >= static_cast<int>(boxUIs.size())) return;
    RewardBoxUI* box = boxUIs[static_cast<size_t>(index)].Get();
    // An open box stays open: pressing it again buys nothing.
    if (!box || box->isGranted) return;
    InGameUIManager* ui = IngameUI();
    if (isGrantedFreeReward) {
        // A press without enough money ends here, before anything is drawn or counted in
        // openedBoxCount.
        if (!ui || !ui->gameData.HasEnoughMoney(openBoxCost)) return;
        ui->gameData.LoseCurrency(openBoxCost);
        UnBox(index);
    } else {
        UnBox(index);  // drawn as the free box
        isGrantedFreeReward = true;
        // UnBox has refreshed the boxes already, but while the flag was still false, so they need
        // a second pass.
        RefreshBoxes();  // the others show their price now
    }
    ++openedBoxCount;
}

void DailyLevelRewardPopup::UnBox(int index) {
    RewardBoxUI* box = boxUIs[static_cast<size_t>(index)].Get();
    if (!box) return;
    // Set before Open, so that the finish callback has the last word on the flag whenever it runs.
    isUnBoxing = true;
    Ref<DailyLevelRewardPopup> self = this;
    // The amount comes from a callback, so the value of isGrantedFreeReward at the moment of the
    // draw picks the formula.
    box->Open(collectedCoinByOpenBoxes, [self] { return self ? self.Get()->GetRandomBoxRewardCoinAmount() : 0; },
              [self] {
                  if (DailyLevelRewardPopup* p = self.Get()) p->isUnBoxing = false;
              });
    // An opened box is owed from now (saved with what a paid box cost); the clear screen queues it
    // with the level's reward.
    if (InGameUIManager* ui = IngameUI(); ui && box->CoinRewardAmount() > 0)
        ui->OweReward(PackageData(box->CoinRewardAmount()));
    // Runs after OnClickBox took the price, so the closed boxes are judged by what the player has
    // left.
    RefreshBoxes();
}

void DailyLevelRewardPopup::RefreshBoxes() {
    InGameUIManager* ui = IngameUI();
    // One check serves all boxes because they share one price; without a manager nothing can be
    // paid.
    const bool canPay = ui && ui->gameData.HasEnoughMoney(openBoxCost);
    for (const Ref<RewardBoxUI>& ref : boxUIs) {
        RewardBoxUI* b = ref.Get();
        if (!b) continue;
        // Until the free box is taken, whichever box is pressed first is free.
        b->ResetUI(canPay && !b->isGranted, !isGrantedFreeReward && !b->isGranted);
        // An open box has nothing left to buy.
        if (Button* btn = b->openBoxBtn.Get(); btn && b->isGranted) btn->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------- amounts

int DailyLevelRewardPopup::GetRandomBoxRewardCoinAmount() {
    // Free box: with 6 level coins the result is 12 plus 1 to 6, so 13 to 18. Without level coins,
    // or without a stage manager, it is 1.
    if (!isGrantedFreeReward) {
        const StageManager* sm = World::FindObjectOfType<StageManager>();
        const int a = sm ? sm->calculatedDailyLevelRewardPackageData.GetRewardAmount(eRewardType::Coin) : 0;
        if (a <= 0) return 1;
        return 2 * a + Random::Range(1, a + 1);
    }
    int64_t s = 0;
    if (InGameUIManager* ui = IngameUI())
        for (int32_t v : ui->gameData.dailyBonusLevelUsedCoinAmounts) s += v;
    // Paid box: the upper bound of Range is exclusive, so this gives 11 to 30. From 100 up, a
    // spend of 150 and a roll of 33 make 49.5, cut to 49; spends above 500 count as 500, which
    // limits the result to 250.
    if (s < 100) return 10 + Random::Range(1, 21);
    s = std::min<int64_t>(s, 500);
    const int r = Random::Range(30, 51);
    return static_cast<int>(static_cast<double>(r) / 100.0 * static_cast<double>(s));
}

void DailyLevelRewardPopup::AddCoinsToPackage(PackageData& package, int coins) {
    // Items and amounts are parallel lists, and only indexes present in both form a line. A new
    // coin line is appended after cutting both to that length: 3 items and 2 amounts become 2
    // lines, and the coin takes index 2 in each.
    const size_t lines = std::min(package.items.size(), package.amounts.size());
    for (size_t i = 0; i < lines; ++i)
        if (package.items[i].type == eRewardType::Coin) {
            package.SetRewardAmount(eRewardType::Coin, package.amounts[i] + coins);
            return;
        }
    // No coin tiles were collected: the box coins make the line.
    const bool shared = package.counts.SharesWith(package.amounts);
    package.items.resize(lines);
    package.amounts.Values().resize(lines);
    package.items.emplace_back(eRewardType::Coin, 0.0f, 0.0f);
    package.amounts.push_back(coins);
    // If counts shares its list with amounts, the push above has extended it already. A separate
    // list grows only when it matched the lines, so that its new entry lands on the coin's index.
    if (!shared && package.counts.size() == lines) package.counts.push_back(coins);
}

// ---------------------------------------------------------------- leaving

void DailyLevelRewardPopup::Leave() {
    // A second run of CoLeave would add the box coins to the package twice. The flag is not
    // cleared again.
    if (_leaving) return;
    _leaving = true;
    StartRoutine(CoLeave());
}

Routine DailyLevelRewardPopup::CoLeave() {
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = false;
    InGameUIManager* ui = IngameUI();
    StageManager* sm = World::FindObjectOfType<StageManager>();
    // Read before the box coins join the package, as the counter starts from here: 12 level coins
    // and 45 from boxes count up to 57.
    const int levelCoins = sm ? sm->calculatedDailyLevelRewardPackageData.GetRewardAmount(eRewardType::Coin) : 0;
    // The counter counts on with the last box the player opened.
    int lastOpened = -1;
    // Picks the highest opened index, so just one burst writes the counter and the others only fly
    // icons.
    for (size_t i = 0; i < boxUIs.size(); ++i)
        if (RewardBoxUI* b = boxUIs[i].Get(); b && b->isGranted) lastOpened = static_cast<int>(i);
    for (size_t i = 0; i < boxUIs.size(); ++i) {
        RewardBoxUI* box = boxUIs[i].Get();
        if (!box) continue;
        if (!box->isGranted) {
            // Shown, not paid.
            int shownOnly = 0;
            // Draws into a throwaway total, leaving the won coins untouched. If the player took no
            // box, the first one shown uses the free formula and the flag then moves the rest to
            // the paid one.
            box->Open(shownOnly, [this] { return GetRandomBoxRewardCoinAmount(); }, nullptr);
            isGrantedFreeReward = true;
        } else if (box->CoinRewardAmount() > 0 && ui) {
            const Vector3 at = box->transform()->position();
            ui->PlayIngameCoinAnim(levelCoins, collectedCoinByOpenBoxes, {at.x, at.y}, ui->ingameCoinUITrm.Get(),
                                   static_cast<int>(i) == lastOpened);
        }
    }
    RefreshBoxes();
    if (collectedCoinByOpenBoxes > 0 && sm) AddCoinsToPackage(sm->calculatedDailyLevelRewardPackageData, collectedCoinByOpenBoxes);
    // The coins need this time on screen: the last icon of a full burst of seven sets off only
    // 0.66 s in.
    co_await WaitForSeconds(openedBoxCount >= static_cast<int>(boxUIs.size()) ? kWaitAllOpened : kWaitSomeClosed);
    ScreenOn(false, 0.25f);
}
