/*
 * Drives the level's heads-up bars, progress line, countdown and pause entry from stage events,
 * button presses and a per-frame timer read. A stage load starts the bar motion first, then sets
 * the timer's visibility and lays out the progress line; the fill waits until the bar sequence
 * completes. The bars' shown and hidden positions are taken once, in Awake, and every later slide
 * moves between them. Callbacks hold a Ref to the controller and do nothing once it no longer
 * resolves.
 */
#include "ingame/IngameUIController.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/CachedLookup.h"
#include "ingame/InGameUIManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace tn;

namespace {
constexpr float kIngameUIBarTravel = 3.0f;  // hidden bars sit three of their heights off their place

Vector2 IngameUIXY(Vector3 v) { return {v.x, v.y}; }
} // namespace

StageManager* IngameUIController::SM() { return CachedInstance(sm); }

GameManager* IngameUIController::GM() { return CachedInstance(gm); }

// The bars must still stand at their authored places here, because these are read as the shown
// positions before the bars are moved out. A top bar 100 high at y = -50 hides at y = 250; the
// bottom bar goes the same distance downward.
void IngameUIController::Awake() {
    if (RectTransform* top = topUI.Get()) {
        const Vector2 at = top->anchoredPosition();
        topUIEnabledPos = {at.x, at.y, 0};
        topUIDisabledPos = {at.x, at.y + kIngameUIBarTravel * top->size().y, 0};
        top->SetAnchoredPosition(IngameUIXY(topUIDisabledPos));
    }
    if (RectTransform* bottom = bottomUI.Get()) {
        const Vector2 at = bottom->anchoredPosition();
        bottomUIEnabledPos = {at.x, at.y, 0};
        bottomUIDisabledPos = {at.x, at.y - kIngameUIBarTravel * bottom->size().y, 0};
        bottom->SetAnchoredPosition(IngameUIXY(bottomUIDisabledPos));
    }
    Ref<IngameUIController> self = this;
    if (StageManager* stage = SM()) {
        _onInitStageUI = stage->InitStageUI.Subscribe([self] {
            if (IngameUIController* c = self.Get()) c->SetUIByStageType();
        });
        _onLoadStage = stage->OnLoadStage.Subscribe([self] {
            IngameUIController* c = self.Get();
            if (!c) return;
            c->PlayUIAnimation();
            c->SetUIByStageType();
            c->SetLineImage();
        });
    }
}

void IngameUIController::Start() {
    Ref<IngameUIController> self = this;
    if (Button* b = optionBtn.Get())
        _onClick = b->onClick.Subscribe([self] {
            if (IngameUIController* c = self.Get()) c->OnClickOption();
        });
    // The back key pauses the level under the same rule as the button.
    if (InGameUIManager* ui = InGameUIManager::Instance())
        _onBackKey = ui->OnBackKey.Subscribe([self] {
            if (IngameUIController* c = self.Get()) c->OnClickOption();
        });
}

void IngameUIController::Update() {
    GameManager* board = GM();
    // Once the game is over the label keeps the last time written.
    if (!board || board->isGameOvered) return;
    if (Text* t = timerText.Get()) t->SetText(FormatTimer(board->timer));
}

bool IngameUIController::IsAnimating() const {
    // The bar sequence has this controller as its target, so this check also covers the pause
    // between hiding and showing, when neither bar moves. The fills start after that sequence and
    // are looked up by image.
    if (TweenManager::IsTweening(this)) return true;
    if (TweenManager::IsTweening(topUI.Get()) || TweenManager::IsTweening(bottomUI.Get())) return true;
    for (const auto& fill : fillImages)
        if (TweenManager::IsTweening(fill.Get())) return true;
    return false;
}

std::string IngameUIController::FormatTimer(float seconds) {
    // Negative time shows as 00:00. Fractions are cut, not rounded, so 65.9 gives 01:05, and
    // minutes run past an hour: 3600 gives 60:00.
    const float s = std::max(0.0f, seconds);
    const int minutes = static_cast<int>(s / 60.0f);
    const int rest = static_cast<int>(std::fmod(s, 60.0f));
    return fmt::format("{:02d}:{:02d}", minutes, rest);
}

bool IngameUIController::OnClickOption() {
    GameManager* board = GM();
    // Not once the level is decided: lost, or won by its last tap while its triples still pop.
    if (board && board->IsLevelOver()) return false;
    if (Util::PopupCount() != 0) return false;
    InGameUIManager* ui = InGameUIManager::Instance();
    // Without a UI manager the busy state cannot be checked, so the press is refused.
    if (!ui || ui->IsAnyActing()) return false;
    PopupScreen* pause = ui->GetUI(PAUSE_POPUP);
    if (!pause) return false;
    SoundManager::PlaySound("Button");
    pause->ScreenOn(true, PAUSE_FADE);
    return true;
}

void IngameUIController::SetUIByStageType() {
    StageManager* stage = SM();
    if (!stage) return;
    GameObject* group = levelUI.Get();
    if (stage->stageType != eStageType::Normal) {
        if (group) group->SetActive(true);
        return;
    }
    if (GameManager* board = GM())
        if (Text* t = timerText.Get()) t->SetText(FormatTimer(board->timer));
    if (group) group->SetActive(false);
}

void IngameUIController::PlayUIAnimation() {
    RectTransform* top = topUI.Get();
    RectTransform* bottom = bottomUI.Get();
    // A stage loaded while the bars still move starts them over from where they are.
    if (top) TweenManager::KillTarget(top);
    if (bottom) TweenManager::KillTarget(bottom);
    Sequence& seq = Sequence::Create();
    seq.SetTarget(this);
    // Adds one step in which both bars move together: the bottom joins the top's tween, or is
    // appended itself when there is no top. With neither bar an interval of the same length keeps
    // the completion, and so the fill, on time.
    auto both = [&](Vector3 topTo, Vector3 bottomTo, float duration, Ease ease) {
        bool first = true;
        if (top) {
            seq.Append(Tweens::MoveAnchored(top, IngameUIXY(topTo), duration).SetEase(ease));
            first = false;
        }
        if (bottom) {
            TweenHandle h = Tweens::MoveAnchored(bottom, IngameUIXY(bottomTo), duration).SetEase(ease);
            if (first) seq.Append(h);
            else seq.Join(h);
        }
        if (!top && !bottom) seq.AppendInterval(duration);
    };
    // The first time, Awake has already put the bars out of view, so only the slide in plays (0.6
    // s). Later loads take 0.4 + 0.15 + 0.6 = 1.15 s.
    if (UIAnimationPlayedCount > 0) {
        both(topUIDisabledPos, bottomUIDisabledPos, BAR_HIDE_DURATION, Ease::InBack);
        seq.AppendInterval(BAR_HIDE_PAUSE);
    }
    both(topUIEnabledPos, bottomUIEnabledPos, BAR_SHOW_DURATION, Ease::OutBack);
    Ref<IngameUIController> self = this;
    seq.OnComplete([self] {
        if (IngameUIController* c = self.Get()) c->FillSprite();
    });
    ++UIAnimationPlayedCount;
}

void IngameUIController::SetLineImage() {
    StageManager* stage = SM();
    // Later sub-stages leave the line alone, so segments already filled stay filled.
    if (!stage || stage->subStageIndex != 1) return;
    for (auto& img : bgImages)
        if (Image* i = img.Get()) i->gameObject()->SetActive(false);
    for (auto& img : fillImages)
        if (Image* i = img.Get()) i->gameObject()->SetActive(false);
    // Three sub-stages give 4 segments, two for each step between them; a single sub-stage gives 0
    // and the line stays hidden.
    const int segments = 2 * stage->subStageCount - 2;
    for (int i = 0; i < segments; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (k >= fillImages.size() || k >= bgImages.size()) break;  // a longer level than the line has room for
        if (Image* fill = fillImages[k].Get()) {
            fill->SetFillAmount(0);
            fill->gameObject()->SetActive(true);
        }
        if (Image* bg = bgImages[k].Get()) bg->gameObject()->SetActive(true);
    }
}

void IngameUIController::FillSprite() {
    StageManager* stage = SM();
    if (!stage) return;
    // Sub-stage 2 fills segments 0 and 1, sub-stage 3 fills 2 and 3. The first sub-stage gives -2
    // and returns, as there is no step behind it.
    const int k = 2 * stage->subStageIndex - 4;
    if (k < 0 || static_cast<size_t>(k + 1) >= fillImages.size()) return;
    Image* first = fillImages[static_cast<size_t>(k)].Get();
    Image* second = fillImages[static_cast<size_t>(k + 1)].Get();
    if (!first || !second) return;
    if (TweenManager::IsTweening(first)) {
        TweenManager::KillTarget(first);
        TweenManager::KillTarget(second);
    }
    Ref<Image> next = second;
    // The second segment starts only when the first is full, so a step takes 1 s in all. It is
    // held by Ref because it may be gone by then.
    Tweens::Fill(first, 1, SEGMENT_FILL_DURATION).OnComplete([next] {
        if (Image* i = next.Get()) Tweens::Fill(i, 1, SEGMENT_FILL_DURATION);
    });
}
