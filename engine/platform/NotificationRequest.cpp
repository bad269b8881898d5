/*
 * Copies a request and replaces its fire time with now plus the delay.
 */
#include "platform/NotificationRequest.h"

#include "core/Clock.h"

namespace tn {

NotificationRequest StampFireTime(const NotificationRequest& request) {
    NotificationRequest out = request;
    out.fireTime = Clock::Now().AddSeconds(request.delaySeconds).ToString();
    return out;
}

} // namespace tn
