/*
 * Holds one notification service per engine context, creating the file-backed one on first use if
 * none was set.
 */
#include "platform/Notifications.h"

#include "core/Application.h"
#include "core/EngineContext.h"

namespace tn {
namespace {
struct SlotState {
    std::unique_ptr<INotificationService> s;
};
std::unique_ptr<INotificationService>& Slot() { return EngineContext::Current().Get<SlotState>().s; }
} // namespace

INotificationService& Notifications::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalNotificationService>(Application::persistentDataPath());
    return *Slot();
}

// Destroys the previous service, so references from an earlier Get become invalid.
void Notifications::Set(std::unique_ptr<INotificationService> service) { Slot() = std::move(service); }

void Notifications::Reset() { Slot().reset(); }

} // namespace tn
