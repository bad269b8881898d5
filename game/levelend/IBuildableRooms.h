#pragma once
// What the clear screen asks of the rooms above it: whether a piece is waiting to be built (the mark
// on its home button). The room manager serves it while it lives; without it there is no mark.
class IBuildableRooms {
public:
    virtual ~IBuildableRooms() = default;
    virtual bool IsBuildableMetaExist() const = 0;
};
