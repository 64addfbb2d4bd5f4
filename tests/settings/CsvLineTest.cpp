/*
 * Checks that CsvLine writes lines a strict RFC 4180 reader parses back into the same fields, and
 * that text fields a spreadsheet could run as a formula gain a leading apostrophe. Each parameter
 * case builds a two-field line, the case's text and then the fixed value 1.5, and reads it back
 * with Rfc4180Reader. A separate test pins the exact quoting and line end, and a last one checks
 * that the reader itself refuses malformed quoting.
 */
#include "Rfc4180Reader.h"

#include "settings/CsvLine.h"

#include <gtest/gtest.h>

namespace {

// One round-trip case: name becomes the gtest name, and text is what goes into CsvLine::text.
struct FieldCase {
    const char* name;
    QString text;
    // The text a spreadsheet shows after reading the field back.
    QString readBack;
};

class CsvTextFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvTextFieldTest, ReadsBackAsTextThatRunsNothing)
{
    const FieldCase& field = GetParam();
    const QString line = CsvLine().text(field.text).value(QStringLiteral("1.5")).toString();
    const auto records = Rfc4180Reader::read(line);
    ASSERT_TRUE(records.has_value()) << line.toStdString();
    // Exactly one record: a line break inside the text has to stay within its quotes and must not
    // start a second record.
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->at(0), (QStringList{field.readBack, QStringLiteral("1.5")}));
}

// The guard looks only at the first character. An =, +, -, @, tab or carriage return there gains a
// leading apostrophe, while the same signs later in the text, as in a=b+c, are left alone.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvTextFieldTest,
    ::testing::Values(
        FieldCase{"Plain", QStringLiteral("Editor"), QStringLiteral("Editor")},
        FieldCase{"Empty", QString(), QString()},
        FieldCase{"QuoteInside", QStringLiteral("The \"best\" plan"), QStringLiteral("The \"best\" plan")},
        FieldCase{"OnlyQuotes", QStringLiteral("\"\""), QStringLiteral("\"\"")},
        FieldCase{"CommaAndLineBreak", QStringLiteral("a, b\nc"), QStringLiteral("a, b\nc")},
        FieldCase{"Formula", QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("'=HYPERLINK(\"http://x\")")},
        FieldCase{"Plus", QStringLiteral("+1 555"), QStringLiteral("'+1 555")},
        FieldCase{"Minus", QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        FieldCase{"At", QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        FieldCase{"Tab", QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
        FieldCase{"CarriageReturn", QStringLiteral("\r=1"), QStringLiteral("'\r=1")},
        FieldCase{"SignLaterInTheText", QStringLiteral("a=b+c"), QStringLiteral("a=b+c")}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(CsvLine, EveryFieldIsQuotedAndTheLineEndsWithOneLineFeed)
{
    EXPECT_EQ(CsvLine().text(QStringLiteral("Name")).value(QStringLiteral("0.5")).toString(),
              QStringLiteral("\"Name\",\"0.5\"\n"));
    // Values the program writes itself are not guarded: a negative figure stays a figure.
    EXPECT_EQ(CsvLine().value(QStringLiteral("-1.0")).toString(), QStringLiteral("\"-1.0\"\n"));
}

// The reader has to reject an unclosed quote, a quote inside an unquoted field and text after a
// closing quote. Otherwise the round trip above could pass on a lenient parse.
TEST(Rfc4180ReaderSelfCheck, RefusesTextThatBreaksTheRules)
{
    EXPECT_FALSE(Rfc4180Reader::read(QStringLiteral("\"open")).has_value());
    EXPECT_FALSE(Rfc4180Reader::read(QStringLiteral("a\"b")).has_value());
    EXPECT_FALSE(Rfc4180Reader::read(QStringLiteral("\"a\"b")).has_value());
    // Both CRLF and LF end a record, and a doubled quote inside a quoted field reads back as one
    // quote.
    EXPECT_EQ(Rfc4180Reader::read(QStringLiteral("a,\"b\"\"c\"\r\nd\n")),
              (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b\"c")}, {QStringLiteral("d")}}));
}

} // namespace
