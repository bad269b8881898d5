/*
 * Moves the lobby's row of pages through one shared number, the middle scrollbar's value. A finger
 * drag writes it directly, a page turn tweens it, and PlaceRow, last in Update, turns it into the
 * content's x position. The page values from SetUp must exist before a turn can run, so both Awake
 * and Start call it. currentPage names the page the row is heading for and changes as soon as a
 * turn is accepted, before the row arrives.
 */
#include "lobby/SwipeUI.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "input/Input.h"
#include "lobby/HomeUI.h"
#include "meta/CollectionUI.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SwipeBtn.h"
#include "support/Util.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/EventSystem.h"

#include <algorithm>
#include <cmath>

using namespace tn;

void SwipeUI::SetUp() {
    // The flag is set only once the content is there, so a call that came too early can be
    // repeated by Start.
    if (_setUp || !middleContent) return;
    _setUp = true;
    maxPage = middleContent ? middleContent->childCount() : 0;
    scrollPageValues.clear();
    // Four pages lie 1/3 apart, at 0, 1/3, 2/3 and 1. A single page gets distance 0, which avoids
    // a division by zero.
    middleValueDistance = maxPage > 1 ? 1.0f / static_cast<float>(maxPage - 1) : 0.0f;
    for (int i = 0; i < maxPage; ++i) scrollPageValues.push_back(static_cast<float>(i) * middleValueDistance);
    smallContents.clear();
    if (RectTransform* bar = smallContentParent.Get()) {
        for (int i = 0; i < bar->childCount(); ++i) {
            SwipeBtn* btn = bar->GetChild(i)->gameObject()->GetComponent<SwipeBtn>();
            // A child without a SwipeBtn still takes an empty place, so that index i stays the
            // same page in smallContents and scrollPageValues.
            smallContents.push_back(btn);
            if (!btn) continue;
            Ref<SwipeUI> self = this;
            btn->Set([self, i] {
                if (SwipeUI* s = self.Get()) s->OnSwipe(i, true);
            });
        }
    }
}

void SwipeUI::Awake() {
    // The row stands on the home page from the first frame, so nothing is drawn or touched elsewhere.
    SetUp();
    ShowHomePage();
}

void SwipeUI::ShowHomePage() {
    // A row of two pages opens on page 1, an empty one on 0. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires.
    currentPage = std::clamp(HOME_PAGE, 0, std::max(0, maxPage - 1));
    if (Scrollbar* bar = middleScrollBar.Get(); bar && currentPage < static_cast<int>(scrollPageValues.size()))
        bar->SetValue(scrollPageValues[static_cast<size_t>(currentPage)]);
    PlaceRow();
}

void SwipeUI::Start() {
    const bool wasSetUp = _setUp;
    SetUp();
    Ref<SwipeUI> self = this;
    if (LobbyUIManager* lobby = LobbyUIManager::Instance())
        lobby->SwipePage = [self](int page, bool bPlayedByButton) {
            if (SwipeUI* s = self.Get()) s->OnSwipe(page, bPlayedByButton);
        };
    // After a set-up in Awake only the page number is renewed here. If the row stands elsewhere,
    // SettleRow brings it over with a turn.
    if (!wasSetUp) ShowHomePage();
    else currentPage = std::clamp(HOME_PAGE, 0, std::max(0, maxPage - 1));
}

void SwipeUI::OnDestroy() {
    // The tween targets the scrollbar, not this component, so it has to be ended explicitly.
    if (Scrollbar* bar = middleScrollBar.Get()) TweenManager::KillTarget(bar);
}

float SwipeUI::RowValue() const {
    const Scrollbar* bar = middleScrollBar.Get();
    return bar ? bar->value() : 0.0f;
}

bool SwipeUI::CanAct() const {
    const LobbyUIManager* lobby = LobbyUIManager::Instance();
    return lobby ? lobby->CanAct() : Util::PopupCount() == 0;
}

bool SwipeUI::SelectedBlocksSwipe() const {
    const EventSystem* events = EventSystem::current();
    const GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    return selected && selected->tag == BLOCK_SWIPE_TAG;
}

float SwipeUI::CanvasScale() const {
    const Canvas* c = canvas.Get();
    const float s = c ? c->scaleFactor() : 1.0f;
    // FollowFinger divides by this, so a zero or negative scale becomes 1.
    return s > 0 ? s : 1.0f;
}

void SwipeUI::Update() {
    Scrollbar* middle = middleScrollBar.Get();
    if (Scrollbar* top = topScrollBar.Get(); top && middle) top->SetValue(middle->value());

    if (CanAct() && !SelectedBlocksSwipe()) {
        if (Util::IsTouchedDown()) {
            // Both points start equal, so no travel from an earlier touch is left in them.
            startTouch = endTouch = Util::GetTouchedVector();
            _dragging = true;
            _dragStartValue = RowValue();
        } else if (Util::IsTouchedUp()) {
            endTouch = Util::GetTouchedVector();
            if (_dragging) EvaluateSwipe();
            // Cleared before SettleRow runs below, which takes the row back when EvaluateSwipe
            // returned without starting a turn.
            _dragging = false;
        } else if (_dragging && Util::IsTouching()) {
            FollowFinger();
        }
    } else {
        // A popup, a busy lobby or a blocking selection ends the drag without evaluating it;
        // SettleRow returns the row in the same frame.
        _dragging = false;
    }
    SettleRow();

    const float value = RowValue();
    // A page is lit while the row is less than half a page from it. With four pages the limit is
    // 1/6, so value 0.4 lights page 1 (0.07 away) and not page 2 (0.27 away).
    for (size_t i = 0; i < smallContents.size() && i < scrollPageValues.size(); ++i)
        if (SwipeBtn* btn = smallContents[i].Get())
            btn->SetFocused(std::fabs(value - scrollPageValues[i]) < middleValueDistance * 0.5f);

    const LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (Input::backKeyDown() && !(lobby && lobby->IsAnyActing()) && !curSwipeTween && Util::PopupCount() == 0 &&
        currentPage == DAILY_BONUS_PAGE) {
        if (lobby && lobby->SwipePage) lobby->SwipePage(HOME_PAGE, false);
        else OnSwipe(HOME_PAGE, false);
    }
    PlaceRow();
}

void SwipeUI::SettleRow() {
    // The tolerance keeps rounding in the stored value from starting a new turn every frame.
    if (_dragging || curSwipeTween || currentPage < 0 || currentPage >= static_cast<int>(scrollPageValues.size()))
        return;
    // A turn ends on the page's value itself; anything further off was left there by a cut drag.
    if (std::fabs(RowValue() - scrollPageValues[static_cast<size_t>(currentPage)]) > 1e-5f) Swipe(currentPage, false);
}

void SwipeUI::FollowFinger() {
    Scrollbar* bar = middleScrollBar.Get();
    if (!bar || maxPage < 2 || curSwipeTween || !(pageWidth > 0)) return;
    const float dx = (Util::GetTouchedVector().x - startTouch.x) / CanvasScale();
    // The full range 0 to 1 covers one page width less than the row has pages. With four pages of
    // 1080 that is 3240 units, so dragging 324 units to the left adds 0.1 to the value.
    const float rowWidth = pageWidth * static_cast<float>(maxPage - 1);
    bar->SetValue(std::clamp(_dragStartValue - dx / rowWidth, 0.0f, 1.0f));
}

void SwipeUI::EvaluateSwipe() {
    const float dx = endTouch.x - startTouch.x;
    const float dy = endTouch.y - startTouch.y;
    // Raw screen pixels are compared here, unlike the canvas units in FollowFinger. With the
    // default 50, a travel of (40, 0) or (80, 100) settles back, while (80, 30) turns the page.
    if (std::fabs(dx) < swipeDistance || std::fabs(dy) > std::fabs(dx)) {
        // Too short or mostly vertical: the row settles back on its page.
        Swipe(currentPage, false);
        // Equal points make dx > dy false when the settling turn completes, so it does not refocus
        // the collection unless a new touch changes them first.
        startTouch = endTouch;
        return;
    }
    const bool popupOpen = Util::PopupCount() > 0;
    // A finger moving right pulls in the page on the left, hence the lower index.
    if (endTouch.x > startTouch.x) {
        if (currentPage == 0 || popupOpen) return;
        OnSwipe(currentPage - 1, false);
    } else {
        if (currentPage >= maxPage - 1 || popupOpen) return;
        OnSwipe(currentPage + 1, false);
    }
}

void SwipeUI::OnSwipe(int index, bool bPlayedByButton) {
    if (!CanAct()) return;
    if (index < 0 || index >= maxPage) {
        Log::Warning("lobby: no page {} of {}", index, maxPage);
        return;
    }
    // Set before the animation, so SettleRow aims at the new page if the turn is cut short.
    currentPage = index;
    Swipe(index, bPlayedByButton);
}

void SwipeUI::Swipe(int index, bool bPlayedByButton) {
    Scrollbar* bar = middleScrollBar.Get();
    if (!bar || index < 0 || index >= static_cast<int>(scrollPageValues.size())) return;
    if (curSwipeTween) curSwipeTween.Complete();
    Ref<SwipeUI> self = this;
    curSwipeTween = Tweens::Fill(bar, scrollPageValues[static_cast<size_t>(index)], swipeTime)
                        .SetEase(Ease::OutCubic)
                        .OnComplete([self, index, bPlayedByButton] {
                            SwipeUI* s = self.Get();
                            if (!s) return;
                            const float dx = std::fabs(s->endTouch.x - s->startTouch.x);
                            const float dy = std::fabs(s->endTouch.y - s->startTouch.y);
                            // The touch points are read when the turn ends, not when it starts. A
                            // button turn refocuses the collection whatever they hold.
                            if (index != COLLECTION_PAGE && (bPlayedByButton || dx > dy))
                                if (CollectionUI* collection = s->collectionUI.Get()) collection->FocusBuildingRoom();
                            if (HomeUI* home = s->homeUI.Get()) home->FadeBtns(index == REBUILD_PAGE);
                            // Update, SettleRow and FollowFinger take a set handle for a running
                            // turn, so it is emptied once the turn's effects are done.
                            s->curSwipeTween.Reset();
                        });
}

void SwipeUI::PlaceRow() {
    RectTransform* content = middleContent.Get();
    if (!content || maxPage < 2) return;
    // The pages are each as wide as the screen: a window of another shape moves the row by its own
    // page width, not the reference one.
    if (const float width = content->rect().width / static_cast<float>(maxPage); width > 0) pageWidth = width;
    // Higher values move the row left: value 2/3 with four pages of 1080 gives x = -2160, which
    // shows page 2.
    const float x = -RowValue() * pageWidth * static_cast<float>(maxPage - 1);
    if (content->anchoredPosition().x != x) content->SetAnchoredPosition({x, content->anchoredPosition().y});
}
