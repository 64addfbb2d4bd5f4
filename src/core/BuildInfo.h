#pragma once

#include <QString>

// Facts of this build: its version, its build number and its identity. They live in one generated
// source file, so a new build number recompiles that file alone.
namespace BuildInfo {

QString version();
// The number of commits the build was made from.
QString buildNumber();
// Identifier of this build; test and development builds have their own, so they never touch the
// user's autostart entry.
QString applicationId();
// Identifier of the release build.
QString releaseApplicationId();

} // namespace BuildInfo
