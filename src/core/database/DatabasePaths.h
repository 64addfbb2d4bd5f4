#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the program keeps its databases and where the shipped configuration database is found.
namespace DatabasePaths {

inline constexpr const char* userDatabaseFileName = "UserDatabase.sqlite";
inline constexpr const char* configDatabaseFileName = "ConfigDB.sqlite";

// "<data folder>/Zentalo" (~/.local/share/Zentalo).
QString programFolder();
// Creates the folder owner-only (0700); false when it cannot be made.
bool createProgramFolder(const QString& folder);
QString userDatabasePath(const QString& folder);

// Places the configuration database may be, relative to the running program: beside it, and in
// ../share/zentalo (the installed layout, which the build tree mirrors).
QStringList configDatabaseCandidates(const QString& programDirectory);
// The first candidate that is a file; none when the file is missing.
std::optional<QString> findConfigDatabase(const QString& programDirectory);

} // namespace DatabasePaths
