#include "platform/Notifications.h"

#include "core/Application.h"

namespace tn {
namespace {
std::unique_ptr<INotificationService>& Slot() {
    static std::unique_ptr<INotificationService> s;
    return s;
}
} // namespace

INotificationService& Notifications::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalNotificationService>(Application::persistentDataPath());
    return *Slot();
}

void Notifications::Set(std::unique_ptr<INotificationService> service) { Slot() = std::move(service); }

void Notifications::Reset() { Slot().reset(); }

} // namespace tn
