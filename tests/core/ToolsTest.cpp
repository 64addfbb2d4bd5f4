#include "LongFileNameSamples.h"
#include "TestNames.h"

#include "core/Tools.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

TEST(Tools, TextMatching)
{
    const QStringList list{QStringLiteral("java"), QStringLiteral("Wine")};
    EXPECT_TRUE(Tools::stringIsEqualToAny(QStringLiteral("java"), list));
    EXPECT_FALSE(Tools::stringIsEqualToAny(QStringLiteral("Java"), list));
    EXPECT_FALSE(Tools::stringIsEqualToAny(QStringLiteral("java"), {}));
    EXPECT_FALSE(Tools::stringIsEqualToAny(QString(), {QString()}));

    EXPECT_TRUE(Tools::stringContainsAny(QStringLiteral("/usr/bin/java"), list));
    EXPECT_FALSE(Tools::stringContainsAny(QStringLiteral("/usr/bin/wine"), list));
    EXPECT_FALSE(Tools::stringContainsAny(QStringLiteral("abc"), {QString(), QStringLiteral("")}));
    EXPECT_FALSE(Tools::stringContainsAny(QString(), list));

    EXPECT_TRUE(Tools::stringEndsWith(QStringLiteral("jre/bin/java"), QStringLiteral("jre/bin/java")));
    EXPECT_TRUE(Tools::stringEndsWith(QStringLiteral("/opt/jre/bin/java"), QStringLiteral("bin/java")));
    EXPECT_FALSE(Tools::stringEndsWith(QStringLiteral("java"), QStringLiteral("bin/java")));
    EXPECT_FALSE(Tools::stringEndsWith(QStringLiteral("java"), QString()));
    EXPECT_FALSE(Tools::stringEndsWith(QString(), QStringLiteral("a")));

    EXPECT_DOUBLE_EQ(Tools::distanceBetween(QPointF(0, 0), QPointF(3, 4)), 5.0);
}

TEST(Tools, RandomIntegersStayInTheirRange)
{
    EXPECT_EQ(Tools::getRandomIntegerFrom(3, 3), 3);
    // A reversed range gives its first value instead of wrapping around.
    EXPECT_EQ(Tools::getRandomIntegerFrom(5, 3), 5);
    EXPECT_EQ(Tools::getRandomIntegerFrom(-1, std::numeric_limits<qint64>::min()), -1);
    std::set<qint64> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Tools::getRandomIntegerFrom(3, 5));
    EXPECT_EQ(seen, (std::set<qint64>{3, 4}));
    for (int i = 0; i < 100; ++i) {
        const qint64 wide =
            Tools::getRandomIntegerFrom(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        EXPECT_LT(wide, std::numeric_limits<qint64>::max());
    }
}

TEST(Tools, RoundTruncates)
{
    EXPECT_FLOAT_EQ(Tools::round(1.999f, 2), 1.99f);
    EXPECT_FLOAT_EQ(Tools::round(1.5f, 0), 1.0f);
    EXPECT_FLOAT_EQ(Tools::round(-1.999f, 1), -1.9f);
}

TEST(Tools, FoldersAndFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(Tools::directoryExistsOrCreated(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(Tools::directoryExistsOrCreated(nested));
    EXPECT_FALSE(Tools::directoryExistsOrCreated(QString()));

    const QString file = dir.filePath(QStringLiteral("file.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    EXPECT_FALSE(Tools::directoryExistsOrCreated(file));
    EXPECT_FALSE(Tools::directoryExistsOrCreated(file + QStringLiteral("/below")));
}

// What a text field cannot hold (the invoice window's tests cover the rest of the rule).
TEST(Tools, FileNamesHoldNoControlCharacters)
{
    EXPECT_EQ(Tools::fileNameFrom(QStringLiteral("tab\tline\r\nend\x7f"), QStringLiteral("x")),
              QStringLiteral("tab-line-end-"));
    EXPECT_EQ(Tools::fileNameFrom(QString(QChar(0x85)) + QStringLiteral("next"), QStringLiteral("x")),
              QStringLiteral("-next"));
    EXPECT_EQ(Tools::fileNameFrom(QString(), QStringLiteral("invoice")), QStringLiteral("invoice"));
    EXPECT_EQ(Tools::fileNameFrom(QStringLiteral(" . "), QStringLiteral("invoice")), QStringLiteral("invoice"));
    // Cut to what a file name holds, a name does not end in the dot the cut left.
    EXPECT_EQ(Tools::fileNameFrom(QString(250, QLatin1Char('a')) + QStringLiteral(". b"), QStringLiteral("x"),
                                  QStringLiteral(".pdf")),
              QString(250, QLatin1Char('a')) + QStringLiteral(".pdf"));
}

// Texts too long for a file name: the name keeps the start of the text that 255 bytes of UTF-8 hold with
// its extension, and ends between two characters as a reader sees them.
class LongFileNameTest : public ::testing::TestWithParam<LongFileNameSample> {};

TEST_P(LongFileNameTest, FitsIn255BytesOfUtf8)
{
    const QString name = Tools::fileNameFrom(GetParam().text(), QStringLiteral("invoice"), QStringLiteral(".pdf"));

    const QByteArray utf8 = name.toUtf8();
    EXPECT_LE(utf8.size(), Tools::maxFileNameBytes);
    // Valid UTF-8 that reads back as the name: no half of a character anywhere.
    EXPECT_TRUE(QStringView(name).isValidUtf16());
    EXPECT_EQ(QString::fromUtf8(utf8), name);
    EXPECT_EQ(name, GetParam().keptName());
}

INSTANTIATE_TEST_SUITE_P(Tools, LongFileNameTest, ::testing::ValuesIn(longFileNameSamples()), TestNames::ByName());

TEST(Tools, ProtectiveAlertsNeedAClickForTheAction)
{
    const Alert alert = Tools::createProtectiveAlert(QStringLiteral("Reset?"), QStringLiteral("All is lost."),
                                                     QStringLiteral("Reset"), QStringLiteral("Keep"));
    EXPECT_EQ(alert.style, AlertStyle::critical);
    EXPECT_EQ(alert.buttonTitles, (QStringList{"Reset", "Keep"}));
    EXPECT_EQ(alert.answerForKey(Qt::Key_Escape), AlertAnswer::secondButton);
    EXPECT_EQ(alert.answerForKey(Qt::Key_Return), AlertAnswer::secondButton);
    EXPECT_EQ(alert.answerForKey(Qt::Key_Enter), AlertAnswer::secondButton);
    EXPECT_FALSE(alert.answerForKey(Qt::Key_Space));

    const Alert deletion = Tools::createDeletionAlert(QStringLiteral("Delete?"), QStringLiteral("Gone."));
    EXPECT_EQ(deletion.buttonTitles, (QStringList{"Delete", "Cancel"}));
    EXPECT_EQ(deletion.answerForKey(Qt::Key_Return), AlertAnswer::secondButton);

    const Alert saving = Tools::createSavingAlert(QStringLiteral("Save?"), QString());
    EXPECT_EQ(saving.style, AlertStyle::informational);
    EXPECT_EQ(saving.buttonTitles, (QStringList{"Save", "Cancel", "Don't Save"}));
    EXPECT_EQ(saving.answerForKey(Qt::Key_Return), AlertAnswer::firstButton);
    EXPECT_EQ(saving.answerForKey(Qt::Key_Escape), AlertAnswer::secondButton);
    EXPECT_EQ(Alert::answerForButton(2), AlertAnswer::thirdButton);
}

TEST(Tools, ColoursFromAndToHexText)
{
    const RgbaColor lower = Tools::colorWithHexString(QStringLiteral("#3a7bd5"));
    EXPECT_EQ(lower, Tools::colorWithHexString(QStringLiteral("3A7BD5")));
    EXPECT_DOUBLE_EQ(lower.red, 0x3A / 255.0);
    EXPECT_EQ(lower.alpha, 1.0);
    EXPECT_EQ(Tools::hexStringFromColor(lower), QStringLiteral("#3A7BD5"));
    EXPECT_EQ(Tools::hexStringFromColor(RgbaColor{0, 0, 0, 1}), QStringLiteral("#000000"));
    EXPECT_EQ(Tools::hexStringFromColor(RgbaColor{1, 1, 1, 0.5}), QStringLiteral("#FFFFFF"));
    // Halves round to the nearest step; out-of-range components stay within two digits.
    EXPECT_EQ(Tools::hexStringFromColor(RgbaColor{0.5, 1.2, -0.1, 1}), QStringLiteral("#80FF00"));
    // Non-hex digits read as 0; extra characters are ignored.
    EXPECT_EQ(Tools::hexStringFromColor(Tools::colorWithHexString(QStringLiteral("#zz00FF99"))),
              QStringLiteral("#0000FF"));
}

TEST(Tools, ShortColourTextsGiveBlack)
{
    for (const char* text : {"", "#", "#FFF", "#FFFFF", "FFFFF"}) {
        EXPECT_EQ(Tools::colorWithHexString(QString::fromLatin1(text)), (RgbaColor{0, 0, 0, 1})) << text;
    }
}

TEST(Tools, ColourComponents)
{
    EXPECT_DOUBLE_EQ(Tools::colorComponentFrom(QStringLiteral("FF0080"), 4, 2), 128 / 255.0);
    // One digit is doubled.
    EXPECT_DOUBLE_EQ(Tools::colorComponentFrom(QStringLiteral("F"), 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(Tools::colorComponentFrom(QStringLiteral("GG"), 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(Tools::colorComponentFrom(QStringLiteral("AB"), 5, 2), 0.0);
}

TEST(Tools, Md5Digests)
{
    EXPECT_EQ(Tools::md5FromString(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(Tools::md5FromString(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // The digest stops at a first zero byte.
    EXPECT_EQ(Tools::md5FromString(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // UTF-8 bytes of "é" (C3 A9).
    EXPECT_EQ(Tools::md5FromString(QStringLiteral("\u00E9")),
              QString::fromLatin1(QCryptographicHash::hash("\xC3\xA9", QCryptographicHash::Md5).toHex()));
}

TEST(Tools, SystemIdentityIsStable)
{
    const auto first = Tools::getSystemUUID();
    EXPECT_EQ(first, Tools::getSystemUUID());
    if (first) {
        EXPECT_FALSE(first->isEmpty());
    }
}

TEST(Tools, Lines)
{
    EXPECT_EQ(Tools::linesOf(QString()), QStringList{QString()});
    EXPECT_EQ(Tools::linesOf(QStringLiteral("a\nb\u2028c")), (QStringList{"a", "b", "c"}));
    // A carriage return and line feed together end one line.
    EXPECT_EQ(Tools::linesOf(QStringLiteral("a\r\nb")), (QStringList{"a", "b"}));
    EXPECT_EQ(Tools::linesOf(QStringLiteral("a\r\rb")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Tools::linesOf(QStringLiteral("a\n")), (QStringList{"a", ""}));

    EXPECT_EQ(Tools::stringByTrimmingToLineCount(QStringLiteral("one\rtwo\r\nthree"), 2), QStringLiteral("one\ntwo"));
    EXPECT_EQ(Tools::stringByTrimmingToLineCount(QStringLiteral("one\rtwo"), 2), QStringLiteral("one\rtwo"));
    EXPECT_EQ(Tools::stringByTrimmingToLineCount(QStringLiteral("a\nb"), 0), QString());
}
