#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(UserDefaults, LivesInTheConfigFolderAsIniText)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(configHome.startsWith(QDir::tempPath()));
    EXPECT_EQ(UserDefaults::defaultPath(), configHome + QStringLiteral("/Zentalo/Zentalo.conf"));
    {
        const auto settings = UserDefaults::openDefault();
        EXPECT_EQ(settings->format(), QSettings::IniFormat);
        settings->setValue(QStringLiteral("trackUrls"), false);
    }
    QFile file(UserDefaults::defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("trackUrls=false"));
    file.remove();
}
