/*
 * Holds the schedule in a vector and hands out copies, so callers cannot change it through the
 * result.
 */
#pragma once
// Keeps the schedule in memory (tests).
#include "platform/INotificationService.h"

namespace tn {

class MemoryNotificationService : public INotificationService {
public:
    void CancelAll() override { _scheduled.clear(); ++cancelCount; }
    bool Schedule(const NotificationRequest& request) override;
    std::vector<NotificationRequest> Scheduled() const override { return _scheduled; }
    // Counts calls, including those that found nothing to cancel.
    int cancelCount = 0;

private:
    std::vector<NotificationRequest> _scheduled;
};

} // namespace tn
