#include "LogCapture.h"

#include "core/records/CategoryRecord.h"

#include <gtest/gtest.h>

TEST(CategoryRecord, BuiltInWithoutDisplayNameShowsItsLocalizedName)
{
    const CategoryRecord videos(25, QStringLiteral("videos"), std::nullopt, -1, false, true, false);
    EXPECT_EQ(videos.displayName(), QStringLiteral("Videos"));
}

TEST(CategoryRecord, BuiltInWithoutAnyTextShowsNoName)
{
    LogCapture log;
    const CategoryRecord unknown(26, QStringLiteral("no-such-key"), std::nullopt, 0, true, true, false);
    EXPECT_EQ(unknown.displayName(), QStringLiteral("<NO NAME>"));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(CategoryRecord, UserCategoryWithoutDisplayNameHasNoneAndIsLogged)
{
    LogCapture log;
    const CategoryRecord user(40, QStringLiteral("reading"), std::nullopt, 1, true, false, false);
    EXPECT_EQ(user.displayName(), std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Category Record display name is missing!")});
}

TEST(CategoryRecord, GivenDisplayNameIsAlwaysUsed)
{
    const CategoryRecord renamed(25, QStringLiteral("videos"), QStringLiteral("Films"), -1, false, true, false);
    EXPECT_EQ(renamed.displayName(), QStringLiteral("Films"));
}
