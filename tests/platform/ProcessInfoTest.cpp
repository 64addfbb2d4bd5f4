#include "platform/ProcessInfo.h"
#include "FakeProcessInfo.h"
#include "FakePropertyListReader.h"
#include "platform/PropertyListReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(LinuxProcessInfo, GivesTheExecutableOfARunningProcess)
{
    const LinuxProcessInfo processes;
    const std::optional<QString> path = processes.executablePath(::getpid());
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(LinuxProcessInfo, UnknownProcessGivesNoneWithTheReason)
{
    const LinuxProcessInfo processes;
    QString error;
    EXPECT_FALSE(processes.executablePath(0, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(processes.executablePath(0x3ffffff0, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(LinuxProcessInfo, ProgramWhoseFileWasReplacedKeepsItsPath)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("sleeper"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QProcess sleeper;
    sleeper.start(copy, {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    ASSERT_TRUE(QFile::remove(copy));

    const std::optional<QString> path = LinuxProcessInfo().executablePath(sleeper.processId());
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, copy);
}

TEST(FakeProcessInfo, AnswersFromItsTable)
{
    FakeProcessInfo processes;
    processes.setExecutablePath(12, QStringLiteral("/usr/lib/jvm/jre/bin/java"));
    EXPECT_EQ(processes.executablePath(12), QStringLiteral("/usr/lib/jvm/jre/bin/java"));
    QString error;
    EXPECT_FALSE(processes.executablePath(13, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PropertyListReader, NullReaderReadsNothingAndFakeAnswersItsFiles)
{
    EXPECT_FALSE(NullPropertyListReader().read(QStringLiteral("/opt/Tool.app/Contents/Info.plist")));

    FakePropertyListReader fake;
    fake.setFile(QStringLiteral("/opt/Tool.app/Contents/Info.plist"),
                 {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.tool")}});
    const auto contents = fake.read(QStringLiteral("/opt/Tool.app/Contents/Info.plist"));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("com.example.tool"));
    EXPECT_FALSE(fake.read(QStringLiteral("/elsewhere")));
    EXPECT_EQ(fake.readCount(), 2);
}
