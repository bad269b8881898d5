#include "common/Uplink.h"

#include "common/GameStatics.h"

#include <unordered_map>

namespace {

struct UplinkTable {
    // Node-based: a slot's address survives later insertions, so Uplink<I> keeps its reference.
    std::unordered_map<std::type_index, uplink_detail::Slot> slots;
};

UplinkTable& TheUplinkTable() {
    static UplinkTable t;
    return t;
}

} // namespace

uplink_detail::Slot& uplink_detail::SlotOf(std::type_index type) { return TheUplinkTable().slots[type]; }

void RegisterUplinkStatics() {
    GameStatics::Register("Uplink slots", [] {
        for (auto& [type, slot] : TheUplinkTable().slots) slot = {};
    });
}
