#include "platform/Notifications.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "storage/Files.h"

#include <nlohmann/json.hpp>

namespace tn {
namespace {
std::unique_ptr<INotificationService>& Slot() {
    static std::unique_ptr<INotificationService> s;
    return s;
}
NotificationRequest Stamp(const NotificationRequest& r) {
    NotificationRequest out = r;
    out.fireTime = Clock::Now().AddSeconds(r.delaySeconds).ToString();
    return out;
}
} // namespace

INotificationService& Notifications::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalNotificationService>(Application::persistentDataPath());
    return *Slot();
}

void Notifications::Set(std::unique_ptr<INotificationService> service) { Slot() = std::move(service); }

void Notifications::Reset() { Slot().reset(); }

LocalNotificationService::LocalNotificationService(std::string directory)
    : _file(directory.empty() ? std::string{} : Files::Join(directory, "notifications.json")) {}

void LocalNotificationService::CancelAll() {
    _scheduled.clear();
    Persist();
}

bool LocalNotificationService::Schedule(const NotificationRequest& request) {
    NotificationRequest r = Stamp(request);
    _scheduled.push_back(r);
    Log::Info("notification at {}: \"{}\" - {}", r.fireTime, r.title, r.text);
    Persist();
    return true;
}

void LocalNotificationService::Persist() const {
    if (_file.empty()) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& n : _scheduled) {
        list.push_back({{"fireTime", n.fireTime},
                        {"delaySeconds", n.delaySeconds},
                        {"title", n.title},
                        {"text", n.text},
                        {"icon", n.smallIcon == NotificationIcon::Heart ? "heart" : "bell"}});
    }
    if (!Files::WriteAtomic(_file, list.dump(1))) Log::Warning("could not write {}", _file);
}

bool MemoryNotificationService::Schedule(const NotificationRequest& request) {
    _scheduled.push_back(Stamp(request));
    return true;
}

} // namespace tn
