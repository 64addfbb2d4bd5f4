#pragma once

#include <QString>

// The application a tracking pass looks at.
struct RunningApplication {
    qint64 processIdentifier = 0;
    // The identity capture profiles and the database know the application by.
    QString bundleIdentifier;
    // The name people see.
    QString localizedName;
};
