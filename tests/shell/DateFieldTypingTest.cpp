// Typing into the shared date and time field, key by key as a person does: the whole value replaced
// after select-all, numbers typed over in place from the cursor, the bounds of each number kept,
// backspace. (The caps a screen puts on a field, such as the alert's 59 minutes, are tested there.)
#include "TestNames.h"

#include "shell/kit/StyledDatePicker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keys as typed: {selectAll} (Ctrl+A), {home}, {end}, {left}, {right}, {backspace}, {delete}, and
// any other character typed as itself.
void type(QWidget& field, const QString& keys)
{
    static const QMap<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {QStringLiteral("selectAll"), {Qt::Key_A, Qt::ControlModifier}},
        {QStringLiteral("home"), {Qt::Key_Home, Qt::NoModifier}},
        {QStringLiteral("end"), {Qt::Key_End, Qt::NoModifier}},
        {QStringLiteral("left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("right"), {Qt::Key_Right, Qt::NoModifier}},
        {QStringLiteral("backspace"), {Qt::Key_Backspace, Qt::NoModifier}},
        {QStringLiteral("delete"), {Qt::Key_Delete, Qt::NoModifier}}};
    for (int at = 0; at < keys.size(); ++at) {
        if (keys.at(at) == QLatin1Char('{')) {
            const int close = keys.indexOf(QLatin1Char('}'), at);
            const auto key = named.value(keys.mid(at + 1, close - at - 1));
            QTest::keyClick(&field, key.first, key.second);
            at = close;
            continue;
        }
        QTest::keyClick(&field, keys.at(at).toLatin1());
    }
}

struct TypingCase {
    const char* name;
    const char* format;
    const char* shown;
    const char* keys;
    const char* expected;
};

class DateFieldTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DateFieldTypingTest, KeysGiveTheValue)
{
    const TypingCase& c = GetParam();
    StyledDatePicker field;
    field.setDisplayFormat(QString::fromLatin1(c.format));
    field.setDateTime(QDateTime::fromString(QString::fromLatin1(c.shown), QString::fromLatin1(c.format)));
    ASSERT_EQ(field.text(), QString::fromLatin1(c.shown));
    field.show();
    field.setFocus();
    type(field, QString::fromLatin1(c.keys));
    EXPECT_EQ(field.text(), QString::fromLatin1(c.expected));
    // Ending the edit keeps what was typed.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.dateTime().toString(QString::fromLatin1(c.format)), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateFieldTypingTest,
    ::testing::Values(
        TypingCase{"SelectAllThenATimeWithItsColon", "HH:mm", "01:00", "{selectAll}00:05", "00:05"},
        TypingCase{"SelectAllThenDigitsOnly", "HH:mm", "01:00", "{selectAll}0005", "00:05"},
        TypingCase{"SelectAllThenHoursAndMinutes", "HH:mm", "01:00", "{selectAll}1245", "12:45"},
        TypingCase{"SelectAllThenOneDigitIsThatHour", "HH:mm", "01:30", "{selectAll}5", "05:00"},
        TypingCase{"SelectAllThenAnHourAndMinutesWithoutLeadingZeros", "HH:mm", "01:30", "{selectAll}9:5", "09:05"},
        TypingCase{"HomeThenDigitsTypeOverInPlace", "HH:mm", "01:00", "{home}0005", "00:05"},
        TypingCase{"HomeThenTheHoursKeepTheMinutes", "HH:mm", "01:30", "{home}09", "09:30"},
        TypingCase{"TheMinutesTypedOverAfterMovingToThem", "HH:mm", "01:30", "{home}{right}{right}{right}45", "01:45"},
        TypingCase{"HoursPastTheirCapAreHeldAt23", "HH:mm", "01:00", "{selectAll}2930", "23:30"},
        TypingCase{"LettersAreIgnored", "HH:mm", "01:00", "{selectAll}x1y2z30", "12:30"},
        TypingCase{"BackspaceTakesBackTheLastDigit", "HH:mm", "01:30", "{selectAll}1{backspace}9", "09:00"},
        TypingCase{"BackspaceAtTheEndClearsTheMinutes", "HH:mm", "01:30", "{end}{backspace}", "01:00"},
        TypingCase{"BackspaceThenNewMinutes", "HH:mm", "01:30", "{end}{backspace}45", "01:45"},
        TypingCase{"BackspaceWalksBackThroughTheNumbers", "HH:mm", "07:30", "{end}{backspace}{backspace}", "00:00"},
        TypingCase{"BackspaceOnTheWholeTextClearsIt", "HH:mm", "07:30", "{selectAll}{backspace}", "00:00"},
        TypingCase{"DeleteClearsTheNumberAtTheCursor", "HH:mm", "07:30", "{home}{delete}", "00:30"},
        TypingCase{"ADateTypedWhole", "dd-MM-yyyy", "14-12-2026", "{selectAll}05042026", "05-04-2026"},
        TypingCase{"ADateKeepsWhatIsNotTyped", "dd-MM-yyyy", "14-12-2026", "{selectAll}3", "03-12-2026"},
        TypingCase{"ADayPastTheMonthsEndIsItsLastDay", "dd-MM-yyyy", "10-02-2026", "{home}31", "28-02-2026"}),
    TestNames::ByName{});

TEST(DateFieldTyping, EveryDigitChangesTheValueAtOnce)
{
    StyledDatePicker field;
    field.setDisplayFormat(QStringLiteral("HH:mm"));
    field.setTime(QTime(1, 0));
    field.show();
    field.setFocus();
    QSignalSpy changes(&field, &QDateTimeEdit::timeChanged);
    type(field, QStringLiteral("{selectAll}0005"));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(0).toTime(), QTime(0, 5));
    // The arrow keys still step the number at the cursor.
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_NE(field.time(), QTime(0, 5));
}

} // namespace
