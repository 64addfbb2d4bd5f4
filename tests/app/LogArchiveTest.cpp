/*
 * Tests LogArchive::write, which packs a folder of logs into a zip file, and
 * LogArchive::folderHasFiles. Each test builds a folder inside a QTemporaryDir and calls write. It
 * then reads the zip back with minizip through readArchive and compares entry names, bytes and zip
 * header fields. The cases cover nested non-ASCII names, symbolic links, hard links, a file owned
 * by another user, a missing target folder and an unreadable file. Two tests skip depending on
 * whether the process runs as root.
 */
#include "app/LogArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

namespace {

// The bytes and three header fields of one archive entry as minizip reports them; the fields start
// at zero, so an entry whose header is not read fails every check.
struct Entry {
    QByteArray content;
    uLong flag = 0;
    uLong externalAttributes = 0;
    uLong versionMadeBy = 0;
};

// Maps each entry's name, read as UTF-8, to its content and header fields. An archive that fails
// to open gives an empty map, so the callers' size assertions fail instead of crashing. A name
// that occurs twice keeps its last entry.
std::map<QString, Entry> readArchive(const QString& path)
{
    std::map<QString, Entry> entries;
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (!archive)
        return entries;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        // Zero-filled, so the name is terminated whenever it fits in the buffer.
        char name[512] = {};
        unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        Entry entry;
        entry.flag = info.flag;
        entry.externalAttributes = info.external_fa;
        entry.versionMadeBy = info.version;
        // An entry that cannot be opened is still recorded, with empty content, so the content
        // check fails rather than the lookup.
        if (unzOpenCurrentFile(archive) == UNZ_OK) {
            char buffer[4096];
            int read = 0;
            // Reads in 4096-byte chunks until minizip returns 0 at the end or a negative error;
            // after an error the content stays partial.
            while ((read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0)
                entry.content.append(buffer, read);
            unzCloseCurrentFile(archive);
        }
        entries[QString::fromUtf8(name)] = entry;
    }
    unzClose(archive);
    return entries;
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Creates missing parent folders so that nested log paths can be written; a failed ASSERT_TRUE
    // here returns only from this helper, not from the test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(LogArchive, RoundTripKeepsNamesContentsAndMode)
{
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    QByteArray big;
    // Each line is 30 bytes plus its number, 688890 bytes in all, so the file spans many of
    // readArchive's 4096-byte chunks.
    for (int i = 0; i < 20000; ++i)
        big += QByteArray::number(i) + " Logged 3 seconds for Firefox\n";
    writeFile(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-01.log")), big);
    writeFile(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-02.log")), "short\n");
    // Umlauts, an en dash and a subfolder check that the relative path keeps its folder and
    // round-trips as UTF-8.
    writeFile(QDir(logs).filePath(QStringLiteral("älter/Protokoll – März.log")), "umlaut\n");

    const QString zip = home.filePath(QStringLiteral("Zentalo-logs.zip"));
    ASSERT_TRUE(LogArchive::write(logs, zip));

    const std::map<QString, Entry> entries = readArchive(zip);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at(QStringLiteral("Zentalo_2026-03-01.log")).content, big);
    EXPECT_EQ(entries.at(QStringLiteral("Zentalo_2026-03-02.log")).content, QByteArray("short\n"));
    const Entry& nested = entries.at(QStringLiteral("älter/Protokoll – März.log"));
    EXPECT_EQ(nested.content, QByteArray("umlaut\n"));
    for (const auto& [name, entry] : entries) {
        // Bit 11 of the general purpose flag marks the entry name as UTF-8.
        EXPECT_TRUE(entry.flag & (1u << 11)) << name.toStdString();
        // The high 16 bits of the external attributes hold the Unix mode: 0100644 is a regular
        // file, writable by its owner and readable by all.
        EXPECT_EQ(entry.externalAttributes >> 16, 0100644u) << name.toStdString();
        // The high byte of "version made by" names the host system, and 3 stands for Unix in the
        // ZIP format.
        EXPECT_EQ(entry.versionMadeBy >> 8, 3u) << name.toStdString();
    }
    // The archive itself must not be writable by the group or by others.
    EXPECT_EQ(QFileInfo(zip).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
}

TEST(LogArchive, ASymbolicLinkInTheFolderIsNeitherWrittenNorFollowed)
{
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    writeFile(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-01.log")), "logged\n");
    const QString secret = home.filePath(QStringLiteral("private/key"));
    writeFile(secret, "not for support\n");
    // One link carries a log's name but points at a file outside the folder; the next one points
    // at a whole folder. Neither may appear in the archive.
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(),
                        QFile::encodeName(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-02.log"))).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(home.filePath(QStringLiteral("private"))).constData(),
                        QFile::encodeName(QDir(logs).filePath(QStringLiteral("older"))).constData()),
              0);

    const QString zip = home.filePath(QStringLiteral("Zentalo-logs.zip"));
    ASSERT_TRUE(LogArchive::write(logs, zip));

    const std::map<QString, Entry> entries = readArchive(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(QStringLiteral("Zentalo_2026-03-01.log")).content, QByteArray("logged\n"));
    // The link is still in place, so write neither removed nor replaced it.
    EXPECT_TRUE(QFileInfo(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-02.log"))).isSymLink());

    // A folder of links alone has nothing to export.
    QDir(logs).remove(QStringLiteral("Zentalo_2026-03-01.log"));
    // With the only regular file gone, links alone do not count as files.
    EXPECT_FALSE(LogArchive::folderHasFiles(logs));
}

// A backup tool linked the log's files into its snapshot (cp -al): they are the log's files all the same,
// and all of them are in the archive, the snapshot's names left as they are.
TEST(LogArchive, TheLogsFilesWithASecondNameElsewhereAreWritten)
{
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    const QString snapshot = home.filePath(QStringLiteral("snapshot"));
    ASSERT_TRUE(QDir().mkpath(snapshot));
    const std::map<QString, QByteArray> files{{QStringLiteral("Zentalo_2026-03-01.log"), "the first day\n"},
                                              {QStringLiteral("Zentalo_2026-03-02.log"), "the second day\n"},
                                              {QStringLiteral("Zentalo_2026-03-02.1.log"), "after the backup\n"}};
    for (const auto& [name, content] : files) {
        writeFile(QDir(logs).filePath(name), content);
        // The hard link gives each log file a second name, so its link count is 2; write must
        // still take it.
        ASSERT_EQ(::link(QFile::encodeName(QDir(logs).filePath(name)).constData(),
                         QFile::encodeName(QDir(snapshot).filePath(name)).constData()),
                  0);
    }

    const QString zip = home.filePath(QStringLiteral("Zentalo-logs.zip"));
    ASSERT_TRUE(LogArchive::write(logs, zip));
    std::map<QString, QByteArray> written;
    for (const auto& [name, entry] : readArchive(zip))
        written[name] = entry.content;
    EXPECT_EQ(written, files);
    // The snapshot's names still show the full sizes, so writing the archive left the shared files
    // unchanged.
    for (const auto& [name, content] : files)
        EXPECT_EQ(QFileInfo(QDir(snapshot).filePath(name)).size(), content.size()) << name.toStdString();
}

// A file another user left under a log file's name (a run under sudo) is not the user's to send: the
// archive holds the user's own files without it.
TEST(LogArchive, AnotherUsersFileIsLeftOut)
{
    // Only root can chown a file to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    writeFile(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-01.log")), "the morning\n");
    const QString foreign = QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-01.1.log"));
    writeFile(foreign, "a run under sudo\n");
    // Hands the file to a uid and gid other than the caller's.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    // Root can still read this file, so leaving it out has to come from its owner, not from a
    // failed read.
    ASSERT_TRUE(QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    const QString zip = home.filePath(QStringLiteral("Zentalo-logs.zip"));
    ASSERT_TRUE(LogArchive::write(logs, zip));
    const std::map<QString, Entry> entries = readArchive(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(QStringLiteral("Zentalo_2026-03-01.log")).content, QByteArray("the morning\n"));
}

TEST(LogArchive, FolderTests)
{
    QTemporaryDir home;
    EXPECT_FALSE(LogArchive::folderHasFiles(QString()));
    EXPECT_FALSE(LogArchive::folderHasFiles(home.filePath(QStringLiteral("missing"))));
    // The fresh temporary folder is still empty here.
    EXPECT_FALSE(LogArchive::folderHasFiles(home.path()));
    writeFile(home.filePath(QStringLiteral("plain.txt")), "x");
    // A path to a regular file is not a folder, so the result is false.
    EXPECT_FALSE(LogArchive::folderHasFiles(home.filePath(QStringLiteral("plain.txt"))));
    EXPECT_TRUE(LogArchive::folderHasFiles(home.path()));
}

TEST(LogArchive, UnwritableTargetFailsAndLeavesNothing)
{
    QTemporaryDir home;
    writeFile(home.filePath(QStringLiteral("Logs/a.log")), "x");
    QString error;
    // The parent folder "missing" does not exist, and write must fail with a message rather than
    // create it.
    const QString zip = home.filePath(QStringLiteral("missing/out.zip"));
    EXPECT_FALSE(LogArchive::write(home.filePath(QStringLiteral("Logs")), zip, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(zip));
}

TEST(LogArchive, UnreadableFileFailsAndRemovesTheHalfArchive)
{
    // Root ignores permission bits, so b.log would stay readable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    writeFile(QDir(logs).filePath(QStringLiteral("a.log")), "readable");
    writeFile(QDir(logs).filePath(QStringLiteral("b.log")), "secret");
    // Only the owner's write bit is left, so opening b.log for reading fails.
    QFile::setPermissions(QDir(logs).filePath(QStringLiteral("b.log")), QFileDevice::WriteOwner);
    const QString zip = home.filePath(QStringLiteral("out.zip"));
    QString error;
    EXPECT_FALSE(LogArchive::write(logs, zip, &error));
    // The error message names the file that could not be read.
    EXPECT_TRUE(error.contains(QStringLiteral("b.log"))) << error.toStdString();
    // No zip remains, even though a.log may already have been packed.
    EXPECT_FALSE(QFile::exists(zip));
}
