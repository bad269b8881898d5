/*
 * Sizes the grid cells from the root canvas; a missing part or grid is skipped. On a 1080 x 2400
 * canvas a middle cell 960 high becomes 1200 and a tab 216 wide. The middle height builds on its
 * current value, so a second call scales it again.
 */
#include "support/ResolutionController.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/GridLayoutGroup.h"

using namespace tn;

void ResolutionController::ControllUiSize() {
    if (!rootCvs) {
        Log::Warning("ResolutionController on '{}' has no root canvas", gameObject()->name);
        return;
    }
    const float w = rootCvs->rect().width;
    const float h = rootCvs->rect().height;
    if (middleContent)
        if (auto* grid = middleContent->gameObject()->GetComponent<GridLayoutGroup>())
            grid->cellSize = {w, h / kReferenceHeight * grid->cellSize.y};
    if (topContent)
        if (auto* grid = topContent->gameObject()->GetComponent<GridLayoutGroup>()) grid->cellSize = {w, grid->cellSize.y};
    if (bottomBar)
        if (auto* grid = bottomBar->gameObject()->GetComponentInChildren<GridLayoutGroup>())
            grid->cellSize = {w / kBottomTabs, grid->cellSize.y};
}
