#pragma once
// The lobby's row of full-screen pages: a horizontal swipe or a bottom-bar button turns the page;
// the row follows the finger while it drags and settles on a page when it lets go. A flick shorter
// than swipeDistance, a mostly vertical drag, the row's two ends and an open popup all leave the
// page as it is. The bar's highlight follows the row; the back key on the daily bonus page (3)
// returns home (2). Only the rebuild page (1) shows the rebuild buttons.
// The swiper takes the drags that start on the pages and bars below it: a press that moves past the
// event system's drag threshold is a swipe and clicks no button it began on. Whenever no finger
// drags it and no turn runs, the row stands on the current page (a drag cut short by a popup or a
// busy lobby settles back).
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "tween/TweenHandle.h"
#include "ui/Canvas.h"
#include "ui/IDragHandler.h"
#include "ui/Scrollbar.h"

#include <functional>
#include <vector>

class CollectionUI;
class HomeUI;
class SwipeBtn;

class SwipeUI : public tn::Component, public tn::IDragHandler {
public:
    static constexpr int COLLECTION_PAGE = 0;
    static constexpr int REBUILD_PAGE = 1;
    static constexpr int HOME_PAGE = 2;
    static constexpr int DAILY_BONUS_PAGE = 3;
    static constexpr const char* BLOCK_SWIPE_TAG = "BlockSwipe";

    tn::Ref<tn::RectTransform> middleContent;  // one child per page
    tn::Ref<tn::Scrollbar> middleScrollBar;    // the row's position, 0 ... 1
    tn::Ref<tn::Scrollbar> topScrollBar;       // follows the middle one
    tn::Ref<tn::RectTransform> smallContentParent;  // one SwipeBtn per page
    std::vector<tn::Ref<SwipeBtn>> smallContents;
    tn::Ref<CollectionUI> collectionUI;  // scrolls back to the current room when the row leaves it
    tn::Ref<HomeUI> homeUI;
    tn::Ref<tn::Canvas> canvas;
    float swipeTime = 1.0f;        // seconds of a page turn
    float swipeDistance = 50.0f;   // least horizontal travel of a swipe, screen pixels
    float pageWidth = 1080.0f;     // canvas units between two pages of the row
    std::vector<float> scrollPageValues;
    float middleValueDistance = 0;
    int maxPage = 0;
    int currentPage = HOME_PAGE;
    tn::Vector2 startTouch{};
    tn::Vector2 endTouch{};
    tn::TweenHandle curSwipeTween;

    // Turns to `index` when the lobby can act.
    void OnSwipe(int index, bool bPlayedByButton);
    // Animates the row to `index` (a running turn completes first).
    void Swipe(int index, bool bPlayedByButton);
    // Page values and the bar's buttons from the scene (once; Start runs it too).
    void SetUp();
    // Where the row stands, read through the middle scrollbar.
    float RowValue() const;
    // The row follows the finger from the touch itself (Update); as the drag's taker the swiper only
    // keeps the press from clicking.
    void OnDrag(tn::PointerEventData&) override {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CanAct() const;
    bool SelectedBlocksSwipe() const;
    void EvaluateSwipe();
    void FollowFinger();
    void PlaceRow();
    // Turns back to the current page when the row stands off it with nothing moving it.
    void SettleRow();
    void ShowHomePage();
    float CanvasScale() const;

    bool _setUp = false;
    bool _dragging = false;
    float _dragStartValue = 0;
};
