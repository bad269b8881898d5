#pragma once
// What one sub-stage should be like; the builder relaxes it when no layout passes the bot.
#include <string>

struct SubStagePlan {
    int tiles = 18;          // target tile count (the result is a multiple of three, at most this)
    int kinds = 3;           // ordinary kinds (Tile_01 .. Tile_12)
    int minLayers = 1;
    int maxLayers = 2;
    int chainedPairs = 0;
    int locked = 0;
    int coinTriples = 0;
    // Lessons: the tiles the guided overlay points at are in front at the start and keep
    // their kind through the load-time shuffle.
    bool basicLesson = false;    // three tiles of one kind to take
    bool chainedLesson = false;  // a chained pair and a third tile of the same kind
    bool lockedLesson = false;   // a locked tile and the tile that unlocks it
    std::string picture;         // a fixed bottom picture, or any when empty
};
