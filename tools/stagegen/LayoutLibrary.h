#pragma once
// Board layouts: mirror-symmetric pictures for the bottom layer and the rule that stacks
// further layers on top, each shifted by half a tile so it rests on up to four tiles below.
#include "LayoutCell.h"
#include "LayoutPicture.h"

#include <string>
#include <vector>

class LayoutLibrary {
public:
    // Board limits for tile centres, in half-tile units: x in [-3.5, 3.5], y in [-3, 5].
    static constexpr int MIN_IX = -7, MAX_IX = 7, MIN_IY = -6, MAX_IY = 10;

    static const std::vector<LayoutPicture>& Pictures();
    static const LayoutPicture* Find(const std::string& name);

    // The picture's tiles on `layer`, centred on the board (x = 0, y = 1).
    static std::vector<LayoutCell> Place(const LayoutPicture& picture, int layer);

    // The next layer on top of `below`: cells shifted by half a tile that rest on at least
    // `minSupport` of the (up to four) tiles they overlap, inside the bounding box of `below`.
    static std::vector<LayoutCell> StackOn(const std::vector<LayoutCell>& below, int minSupport, int layer);

    // A picture stacked `layers` high (fewer when a layer comes out empty).
    static std::vector<LayoutCell> Build(const LayoutPicture& picture, int layers, int minSupport);

    static bool InBounds(const LayoutCell& c);
    static bool IsMirrorSymmetric(const std::vector<LayoutCell>& cells);
    static int LayerCount(const std::vector<LayoutCell>& cells);
};
