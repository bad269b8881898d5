#pragma once
// Writes the schedule to <dir>/notifications.json after every change and logs each notification.
#include "platform/INotificationService.h"

#include <string>

namespace tn {

class LocalNotificationService : public INotificationService {
public:
    explicit LocalNotificationService(std::string directory);
    void CancelAll() override;
    bool Schedule(const NotificationRequest& request) override;
    std::vector<NotificationRequest> Scheduled() const override { return _scheduled; }

private:
    void Persist() const;
    std::string _file;
    std::vector<NotificationRequest> _scheduled;
};

} // namespace tn
