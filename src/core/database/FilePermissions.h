#pragma once

#include <QString>

// Owner-only files and folders: the user's history is readable by nobody else.
namespace FilePermissions {

// Creates an empty file with mode 0600 when nothing is at the path; true when a file is there.
bool createOwnerOnlyFile(const QString& path);
// Sets mode 0600 on an existing file.
bool restrictToOwner(const QString& path);
// Creates the folder (and missing parents) and gives the folder itself mode 0700.
bool createOwnerOnlyFolder(const QString& path);
// The permission bits of a file or folder (for example 0600), -1 when it cannot be read.
int mode(const QString& path);

} // namespace FilePermissions
