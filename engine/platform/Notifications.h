#pragma once
// Local notifications. The local provider keeps the schedule in "notifications.json" in the data
// directory and logs each one; tests install a recording fake.
#include "core/Math.h"

#include <memory>
#include <string>
#include <vector>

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

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void CancelAll() = 0;
    virtual bool Schedule(const NotificationRequest& request) = 0;
    virtual std::vector<NotificationRequest> Scheduled() const = 0;
};

class Notifications {
public:
    static INotificationService& Get();
    static void Set(std::unique_ptr<INotificationService> service);
    static void Reset();
};

// Writes the schedule to <dir>/notifications.json after every change.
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

// Keeps everything in memory (tests).
class MemoryNotificationService : public INotificationService {
public:
    void CancelAll() override { _scheduled.clear(); ++cancelCount; }
    bool Schedule(const NotificationRequest& request) override;
    std::vector<NotificationRequest> Scheduled() const override { return _scheduled; }
    int cancelCount = 0;

private:
    std::vector<NotificationRequest> _scheduled;
};

} // namespace tn
