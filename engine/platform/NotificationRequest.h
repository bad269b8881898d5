#pragma once
// One local notification as the game asks for it.
#include "core/Math.h"

#include <string>

namespace tn {

enum class NotificationIcon { Bell = 0, Heart = 1 };

struct NotificationRequest {
    double delaySeconds = 0;
    std::string title;
    std::string text;
    Color accent{1, 0, 0, 1};
    NotificationIcon smallIcon = NotificationIcon::Bell;
    std::string fireTime;  // filled by the service: now + delay as date-time text
};

// The request with its fire time set to now + delay.
NotificationRequest StampFireTime(const NotificationRequest& request);

} // namespace tn
