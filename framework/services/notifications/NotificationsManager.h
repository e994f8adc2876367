// Local notifications. Not implemented in this game: every operation does
// nothing, and the manager is not started at launch. NotificationSettings
// holds what a notification would show and when (hours after scheduling).
// Idle in this game: no local notifications (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class NotificationSettings {
public:
    void Read(Fields& f) {
        f("actionText", actionText);
        f("bodyText", bodyText);
        f("additionalHours", additionalHours);
    }
    const std::string& ActionText() const { return actionText; }
    const std::string& BodyText() const { return bodyText; }
    int AdditionalHours() const { return additionalHours; }

private:
    std::string actionText;
    std::string bodyText;
    int additionalHours = 0;
};

class NotificationsManager {
public:
    static void RegisterForNotifications() {}
    static void ClearLocalNotifications() {}
    static void ScheduleNotification(const NotificationSettings& settings) {}
};

}  // namespace ec::fw
