#pragma once
// At lobby entry the record's place in the rooms is made to agree with the rooms themselves, so a
// save cut between the record and a room's build file (or a record edited, restored or carried
// over from another content) cannot leave the lobby on a room that does not exist or with a count
// that never completes. The rule:
//   - roomIndex is clamped into 1 ... room count;
//   - a started room: builtCountInRoom becomes the number of its spots with a built variant, as
//     its build flags say (the pieces the player sees standing are the truth; the count only
//     decides when the room is complete);
//   - an unstarted room has nothing built yet: builtCountInRoom becomes 0;
//   - a room whose definition did not load is not counted: the record keeps its count.
class GameData;
struct RoomSO;
class MetaManager;
class UIManagerBase;

class RoomProgressCheck {
public:
    // Spots of `room` with a built variant: its flags by position, spot by spot and variant by
    // variant, or the definitions' own flags while the room has none of its own.
    static int BuiltSpots(const MetaManager& meta, const RoomSO& room);
    // Applies the rule to `data`; true when something changed (each change is logged).
    static bool Apply(GameData& data, MetaManager& meta);
    // On the lobby's record, or, in a lobby without a UI manager, on the record file.
    static void AtLobbyEntry(UIManagerBase* ui);
};
