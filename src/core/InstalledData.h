#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Data installed with the program (the configuration database, sounds, the browser extension), found
// relative to the running program: beside it, and in ../share/zentalo, the installed layout the build
// tree mirrors.
namespace InstalledData {

QStringList candidates(const QString& fileName, const QString& programDirectory);
// The first candidate that is a file; none when the file is missing.
std::optional<QString> find(const QString& fileName, const QString& programDirectory);
// The first candidate that is a folder; else where the installed layout puts it (../share/zentalo).
QString folder(const QString& folderName, const QString& programDirectory);

} // namespace InstalledData
