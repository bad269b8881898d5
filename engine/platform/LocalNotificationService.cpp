/*
 * Keeps the schedule in a vector and rewrites the whole file from it after each change. The file
 * is output only: a new instance starts with an empty schedule.
 */
#include "platform/LocalNotificationService.h"

#include "core/Log.h"
#include "storage/Files.h"

#include <nlohmann/json.hpp>

namespace tn {

// An empty directory leaves the path empty, which turns Persist off.
LocalNotificationService::LocalNotificationService(std::string directory)
    : _file(directory.empty() ? std::string{} : Files::Join(directory, "notifications.json")) {}

void LocalNotificationService::CancelAll() {
    _scheduled.clear();
    Persist();
}

// Returns true even when the file could not be written; the request is still held in memory.
bool LocalNotificationService::Schedule(const NotificationRequest& request) {
    NotificationRequest r = StampFireTime(request);
    _scheduled.push_back(r);
    Log::Info("notification at {}: \"{}\" - {}", r.fireTime, r.title, r.text);
    Persist();
    return true;
}

void LocalNotificationService::Persist() const {
    if (_file.empty()) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& n : _scheduled) {
        // The accent colour is not written.
        list.push_back({{"fireTime", n.fireTime},
                        {"delaySeconds", n.delaySeconds},
                        {"title", n.title},
                        {"text", n.text},
                        {"icon", n.smallIcon == NotificationIcon::Heart ? "heart" : "bell"}});
    }
    if (!Files::WriteAtomic(_file, list.dump(1))) Log::Warning("could not write {}", _file);
}

} // namespace tn
