#pragma once
// A mirror-symmetric picture for a bottom layer: rows top first, 'X' marks a tile.
#include <string>
#include <vector>

struct LayoutPicture {
    std::string name;
    std::vector<std::string> rows;

    int Count() const {
        int n = 0;
        for (const auto& r : rows)
            for (char c : r) n += c == 'X' ? 1 : 0;
        return n;
    }
};
