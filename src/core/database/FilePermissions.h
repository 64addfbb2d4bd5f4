#pragma once

#include <QByteArray>
#include <QString>

// Owner-only files and folders: the user's history is readable by nobody else.
namespace FilePermissions {

// Creates an empty file with mode 0600 when nothing is at the path; true when a file is there.
bool createOwnerOnlyFile(const QString& path);
// Sets mode 0600 on an existing file.
bool restrictToOwner(const QString& path);
// Creates the folder and its missing parents with mode 0700, and gives the folder itself mode 0700
// also when it was there already.
bool createOwnerOnlyFolder(const QString& path);
// Creates the folders of the path that are missing, each with mode 0700 whatever the umask; folders
// already there keep their modes. On failure errno tells why.
bool createMissingFoldersOwnerOnly(const QString& path);
// Puts a file with mode 0600 and these contents in place of whatever is at the path: written whole to a
// new file in the same folder, then renamed over the path, so a reader sees the old file or the new one,
// never a part. On failure nothing at the path has changed, no temporary file is left and errno tells why.
bool replaceOwnerOnlyFile(const QString& path, const QByteArray& contents);
// The permission bits of a file or folder (for example 0600), -1 when it cannot be read.
int mode(const QString& path);

} // namespace FilePermissions
