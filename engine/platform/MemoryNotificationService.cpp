/*
 * Stores each request with its fire time stamped, in call order.
 */
#include "platform/MemoryNotificationService.h"

namespace tn {

bool MemoryNotificationService::Schedule(const NotificationRequest& request) {
    _scheduled.push_back(StampFireTime(request));
    return true;
}

} // namespace tn
