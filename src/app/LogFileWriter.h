#pragma once

#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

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

    // The bytes of the plain file of the user's at the path, whatever other names it has (hard links a
    // backup tool made); none for a symbolic link, another user's file, anything else or nothing: the files
    // the log counts and removes by their names in its folder, never following a link.
    static std::optional<qint64> ownFileBytes(const QString& path);

    // The bytes of such a file when it has no other name; none otherwise: the files the log would open,
    // and nothing else.
    static std::optional<qint64> plainFileBytes(const QString& path);

    // The file's bytes: those it held when opened and those written since.
    qint64 size() const { return m_size; }

    // Whether the open file has got another name since it was opened (a backup tool's hard link, which
    // must keep the bytes it holds): one fstat.
    bool hasAnotherName() const;

    // False when the bytes could not all be written.
    bool write(const char* bytes, size_t count);
    // Begins the file again, empty. A file with another name is left with its bytes: its name in the
    // folder goes, and a new file takes it.
    bool beginAgain();

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, Closer> m_stream;
    QString m_path;
    qint64 m_size = 0;
};
