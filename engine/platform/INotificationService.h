#pragma once
// What the game schedules local notifications through.
#include "platform/NotificationRequest.h"

#include <vector>

namespace tn {

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void CancelAll() = 0;
    virtual bool Schedule(const NotificationRequest& request) = 0;
    virtual std::vector<NotificationRequest> Scheduled() const = 0;
};

} // namespace tn
