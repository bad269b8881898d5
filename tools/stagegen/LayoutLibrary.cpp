/*
 * Turns text pictures into tile positions and piles half-tile-shifted layers on them, all in
 * integer half-tile units so that positions can be compared exactly. Build drives the work: Place
 * converts a picture into layer 0, then StackOn derives each further layer from the one directly
 * beneath it. The remaining functions look pictures up or test a finished cell list. The one piece
 * of shared state is the picture table, built on first use and constant afterwards, so the same
 * arguments give the same cells in the same order.
 */
#include "LayoutLibrary.h"

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>
#include <utility>

namespace {

// A picture must be at most 8 wide and 9 high, because Place drops cells outside the board. Rows
// should read the same backwards, since StageBuilder::TrimTo removes tiles in mirror pairs. The
// name matters too: StageBuilder::ChooseLayout gives names starting with "Grid" or "Block" a lower
// weight, and the order of entries decides ties there.
std::vector<LayoutPicture> MakePictures() {
    return {
        // Small ones for the first stages.
        {"Block3", {"XXX", "XXX", "XXX"}},
        {"Block4", {"XXXX", "XXXX", "XXXX", "XXXX"}},
        {"Block5x4", {"XXXXX", "XXXXX", "XXXXX", "XXXXX"}},
        {"MiniHeart", {"XX.XX", "XXXXX", "XXXXX", ".XXX.", "..X.."}},
        {"MiniDiamond", {"..X..", ".XXX.", "XXXXX", ".XXX.", "..X.."}},
        {"MiniFlower", {".X.X.", "XXXXX", ".XXX.", "XXXXX", ".X.X."}},
        {"MiniHouse", {"..X..", ".XXX.", "XXXXX", "XX.XX", "XXXXX"}},
        {"Block6x5", {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"}},
        {"Cup", {"XXXXXX", "XXXXXX", ".XXXX.", "..XX..", ".XXXX."}},
        {"Bow", {"XX..XX", "XXXXXX", "..XX..", "XXXXXX", "XX..XX"}},
        // Full-board pictures.
        {"Heart", {".XX.XX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."}},
        {"Flower", {"...X...", ".XX.XX.", "XXXXXXX", ".XXXXX.", "XXXXXXX", ".XX.XX.", "...X...", "...X...", "..XXX.."}},
        {"House", {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX", ".XXXXX.", ".XX.XX.", ".XX.XX.", ".XXXXX."}},
        {"Butterfly", {"XX....XX", "XXX..XXX", "XXXXXXXX", ".XXXXXX.", "..XXXX..", ".XXXXXX.", "XXX..XXX", "XX....XX"}},
        {"Ring", {".XXXXX.", "XX...XX", "X.....X", "X.....X", "X.....X", "X.....X", "X.....X", "XX...XX", ".XXXXX."}},
        {"Diamond", {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."}},
        {"Pyramid", {"...X...", "..XXX..", "..XXX..", ".XXXXX.", ".XXXXX.", "XXXXXXX", "XXXXXXX"}},
        {"Grid", {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX",
                  "XXXXXXX"}},
        {"Grid8", {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                   "XXXXXXXX"}},
        {"Cross", {"..XXX..", "..XXX..", "XXXXXXX", "XXXXXXX", "XXXXXXX", "..XXX..", "..XXX..", "..XXX.."}},
        {"Hourglass", {"XXXXXXX", ".XXXXX.", "..XXX..", "...X...", "..XXX..", ".XXXXX.", "XXXXXXX"}},
        {"Tree", {"...X...", "..XXX..", ".XXXXX.", "..XXX..", ".XXXXX.", "XXXXXXX", "...X...", "..XXX.."}},
        {"Mushroom", {"..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", "..XXX..", "..XXX..", ".XXXXX."}},
        {"Crown", {"X..X..X", "XX.X.XX", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX."}},
        {"Cat", {"X......X", "XX....XX", "XXXXXXXX", "XX.XX.XX", "XXXXXXXX", ".XXXXXX.", "..XXXX.."}},
        {"Star", {"...X...", "..XXX..", "XXXXXXX", ".XXXXX.", "..XXX..", ".XX.XX.", "XX...XX"}},
        {"Castle", {"X.X.X.X", "XXXXXXX", "XXXXXXX", "XXX.XXX", "XX...XX", "XX...XX"}},
        {"Bell", {"...X...", "..XXX..", ".XXXXX.", ".XXXXX.", ".XXXXX.", "XXXXXXX", "XXXXXXX", "...X..."}},
        {"Towers", {"XXX..XXX", "XXX..XXX", "XXX..XXX", "XXXXXXXX", "XXXXXXXX", "XXX..XXX", "XXX..XXX",
                    "XXX..XXX"}},
        {"Frame", {"XXXXXXXX", "XXXXXXXX", "XX....XX", "XX....XX", "XX....XX", "XX....XX", "XXXXXXXX",
                   "XXXXXXXX"}},
        {"Arch", {".XXXXXX.", "XXXXXXXX", "XXX..XXX", "XX....XX", "XX....XX", "XX....XX"}},
        {"Owl", {"XX....XX", "XXXXXXXX", "X..XX..X", "X..XX..X", "XXXXXXXX", ".XXXXXX.", ".XXXXXX.", "..X..X.."}},
        {"Apple", {"...X...", "...X...", ".XX.XX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..X.X.."}},
        {"Tulip", {"X.X.X.X", "XXXXXXX", "XXXXXXX", ".XXXXX.", "...X...", "X..X..X", "XX.X.XX", ".XXXXX."}},
        {"Snowman", {"..XXX..", "..XXX..", ".XXXXX.", "..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", ".XXXXX."}},
        {"Crab", {"XX....XX", "X......X", "XX.XX.XX", "XXXXXXXX", "XXXXXXXX", ".XXXXXX.", "X.X..X.X"}},
        {"Fan", {"X..XX..X", "XX.XX.XX", "XXXXXXXX", ".XXXXXX.", "..XXXX..", "...XX...", "...XX..."}},
        {"Checker", {"X.X.X.X", ".X.X.X.", "X.X.X.X", ".X.X.X.", "X.X.X.X", ".X.X.X.", "X.X.X.X", ".X.X.X.",
                     "X.X.X.X"}},
        {"Stripes", {"XXXXXXX", ".......", "XXXXXXX", "XXXXXXX", ".......", "XXXXXXX", "XXXXXXX", ".......",
                     "XXXXXXX"}},
        {"Columns", {"XX.X.XX", "XX.X.XX", "XX.X.XX", "XX.X.XX", "XX.X.XX", "XX.X.XX", "XX.X.XX", "XX.X.XX",
                     "XX.X.XX"}},
    };
}

} // namespace

// The table is a function-local static, so it is built once and lives until the program ends. Find
// and the candidates in StageBuilder::ChooseLayout keep pointers into it, which would dangle if a
// fresh vector were returned on each call.
const std::vector<LayoutPicture>& LayoutLibrary::Pictures() {
    static const std::vector<LayoutPicture> pictures = MakePictures();
    return pictures;
}

// Needs an exact, case-sensitive match and returns the first one. The result points into the
// shared table, so the caller must not free it, and it is null for an unknown name.
const LayoutPicture* LayoutLibrary::Find(const std::string& name) {
    for (const auto& p : Pictures())
        if (p.name == name) return &p;
    return nullptr;
}

// Scans the rows from the top and each row from the left, which gives the cells in the order
// StackOn sorts its own into. Characters other than 'X' leave a gap.
std::vector<LayoutCell> LayoutLibrary::Place(const LayoutPicture& picture, int layer) {
    std::vector<LayoutCell> cells;
    const int h = static_cast<int>(picture.rows.size());
    for (int r = 0; r < h; ++r) {
        const std::string& row = picture.rows[r];
        // The width is taken per row, so rows of different lengths are each centred on their own.
        const int w = static_cast<int>(row.size());
        for (int c = 0; c < w; ++c) {
            if (row[c] != 'X') continue;
            // Neighbouring tiles are two half-tile units apart. A row of 7 gives ix -6 to 6 in
            // even steps, a row of 8 gives -7 to 7 in odd ones, both centred on 0. With 9 rows, iy
            // runs from 2 + 8 = 10 down to -6, exactly the board's limits.
            LayoutCell cell{2 * c - (w - 1), 2 + (h - 1) - 2 * r, layer};
            if (InBounds(cell)) cells.push_back(cell);
        }
    }
    return cells;
}

// Collects the occupied positions and their bounding box, lists the possible positions above them,
// and keeps those with enough support. The layer number of the input is ignored, so `below` has to
// hold a single layer.
std::vector<LayoutCell> LayoutLibrary::StackOn(const std::vector<LayoutCell>& below, int minSupport, int layer) {
    std::vector<LayoutCell> out;
    if (below.empty()) return out;
    std::set<std::pair<int, int>> occupied;
    // The extremes start inverted so that the first tile sets all four. The early return for an
    // empty list keeps these starting values from being used as a box.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const auto& c : below) {
        occupied.insert({c.ix, c.iy});
        minX = std::min(minX, c.ix);
        maxX = std::max(maxX, c.ix);
        minY = std::min(minY, c.iy);
        maxY = std::max(maxY, c.iy);
    }
    // Candidate cells sit on the diagonal neighbours of the tiles below.
    std::set<std::pair<int, int>> candidates;
    // Shifting by one unit both ways puts a candidate over the corner where up to four tiles meet.
    // Neighbouring tiles propose the same position, and the set keeps it once.
    for (const auto& c : below)
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) candidates.insert({c.ix + dx, c.iy + dy});
    for (const auto& [x, y] : candidates) {
        // Without this test an upper layer could stick out past the edge of the one below. It also
        // makes stacks shrink: 3x3 tiles at ix -2, 0, 2 carry 2x2 at -1, 1, which carry one tile
        // at 0. A single tile or a single row carries nothing, as its candidates all fall outside
        // the box.
        if (x < minX || x > maxX || y < minY || y > maxY) continue;
        int support = 0;
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) support += occupied.count({x + dx, y + dy}) ? 1 : 0;
        LayoutCell cell{x, y, layer};
        if (support >= minSupport && InBounds(cell)) out.push_back(cell);
    }
    // Top row first, left to right, like the pictures.
    std::sort(out.begin(), out.end(), [](const LayoutCell& a, const LayoutCell& b) {
        return a.iy != b.iy ? a.iy > b.iy : a.ix < b.ix;
    });
    return out;
}

// Layer 0 is placed even when `layers` is below 1. For Block3 and three layers the result is 9 + 4
// + 1 = 14 cells; asking for four gives the same 14, because nothing fits on a single tile.
// Callers that need the exact depth must compare LayerCount with what they asked for.
std::vector<LayoutCell> LayoutLibrary::Build(const LayoutPicture& picture, int layers, int minSupport) {
    std::vector<LayoutCell> all = Place(picture, 0);
    std::vector<LayoutCell> current = all;
    for (int l = 1; l < layers; ++l) {
        // Only the newest layer is passed on, so support is counted from the tiles directly
        // beneath and not from deeper ones.
        current = StackOn(current, minSupport, l);
        if (current.empty()) break;
        all.insert(all.end(), current.begin(), current.end());
    }
    return all;
}

bool LayoutLibrary::InBounds(const LayoutCell& c) {
    return c.ix >= MIN_IX && c.ix <= MAX_IX && c.iy >= MIN_IY && c.iy <= MAX_IY;
}

// Looks up the mirror image of each cell on its own layer and row. A cell at ix 0 is its own
// mirror, and an empty list counts as symmetric.
bool LayoutLibrary::IsMirrorSymmetric(const std::vector<LayoutCell>& cells) {
    std::set<std::tuple<int, int, int>> set;
    for (const auto& c : cells) set.insert({c.layer, c.ix, c.iy});
    for (const auto& c : cells)
        if (!set.count({c.layer, -c.ix, c.iy})) return false;
    return true;
}

// Takes the highest layer number plus one, so gaps between layers are not noticed. Starting from
// -1 makes an empty list give 0.
int LayoutLibrary::LayerCount(const std::vector<LayoutCell>& cells) {
    int top = -1;
    for (const auto& c : cells) top = std::max(top, c.layer);
    return top + 1;
}
