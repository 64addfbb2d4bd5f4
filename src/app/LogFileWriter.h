#pragma once

#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

struct stat;

// One file of the log, opened for appending. The log names the user's windows and sites: the file is
// private to the user from its first byte (made with mode 0600), and one made earlier with wider access
// is narrowed. It is opened only as a plain file of the user's with one name: any program of the user can
// put names into the folder, and a link named as a log file (to the user's own files elsewhere) or a pipe
// is never written through nor waited on; a file another user left there (a run under sudo) is never
// taken over. What is written goes into the file at once, waiting in no buffer: a second name the file
// gets while in use (a backup tool's hard link) holds only what was written before it came.
class LogFileWriter {
public:
    enum class Opening {
        Opened,
        // Something else has the name: a symbolic link, a file of more than one name, another user's file or
        // one the user may not write, a pipe, a folder.
        NameTaken,
        // The file could not be made or opened; errno tells why.
        Failed,
    };

    // Opens (or makes) the file at the path in place of the one open, which stays open unless Opened.
    Opening open(const QString& path);
    // Opens a new file under the path where the user's own file there has other names (a backup tool's hard
    // links): that file leaves the folder and keeps its bytes under its other names. NameTaken when anything
    // else has the name.
    Opening openInPlaceOfLinked(const QString& path);

    // The bytes of the plain file of the user's at the path, whatever other names it has (hard links a
    // backup tool made); none for a symbolic link, another user's file, anything else or nothing: the files
    // the log counts and removes by their names in its folder, and the console's zip takes, never following
    // a link.
    static std::optional<qint64> ownFileBytes(const QString& path);

    bool isOpen() const { return m_stream != nullptr; }
    void close() { m_stream.reset(); }

    // The file's bytes: those it held when opened and those written since.
    qint64 size() const { return m_size; }

    // Whether the open file has got another name since it was opened (a backup tool's hard link, which
    // must keep the bytes it holds): one fstat.
    bool hasAnotherName() const;

    // False when the bytes could not all be written.
    bool write(const char* bytes, size_t count);
    // Begins the file again, empty: its name in the folder goes and a new file takes it, so a second name
    // the file has, however late it came, keeps its bytes. The file is closed first: on failure (the new file
    // cannot be made: too many open files, a full disk) none is open, and nothing is written anywhere.
    bool beginAgain();

private:
    // Opens a new file under the path, taking the name from the file given while it still has it.
    Opening openInPlaceOf(const QString& path, const struct stat& file);

    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, Closer> m_stream;
    QString m_path;
    qint64 m_size = 0;
};
