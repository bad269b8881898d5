#pragma once
// What the UI manager asks of the room records, which live above this folder: the room manager
// serves it while it lives. Without it a record save writes the record alone, and a cloud restore
// leaves the rooms to be read at the next start.
class IRoomRecords {
public:
    virtual ~IRoomRecords() = default;
    // A cloud copy's room build files were written back: read the rooms again.
    virtual void ResetRoomsAfterCloudLoad() = 0;
    // The record was just saved: save the current room's build file with it, so the two never disagree.
    virtual void RecordSaved() = 0;
};
