#pragma once
// Local notifications. The local provider keeps the schedule in "notifications.json" in the data
// directory and logs each one; tests install a recording fake.
#include "platform/INotificationService.h"
#include "platform/LocalNotificationService.h"
#include "platform/MemoryNotificationService.h"

#include <memory>

namespace tn {

class Notifications {
public:
    static INotificationService& Get();
    static void Set(std::unique_ptr<INotificationService> service);
    static void Reset();
};

} // namespace tn
