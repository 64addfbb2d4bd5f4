// A number field typed into as a person does: text that is no number stays, is told once the edit
// ends (frame and text in the warning colour, a tool tip) and gives no value; mending it takes the
// look away.
#include "KitTestSupport.h"

#include "core/Localizer.h"
#include "core/money/Decimal.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pixels of a picture within a small distance of a colour.
int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor each = image.pixelColor(x, y);
            if (qAbs(each.red() - colour.red()) + qAbs(each.green() - colour.green()) +
                    qAbs(each.blue() - colour.blue()) <
                30)
                ++count;
        }
    }
    return count;
}

// A window with the number field and a field after it to take the focus.
class NumberTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        formatter.setMinimumFractionDigits(2);
        formatter.setMaximumFractionDigits(2);
        field->setValidator(&formatter);
        field->setValue(Decimal(7));
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }));
    }

    OnlyDigitsFormatter formatter;
    QWidget window;
    NumberTextField* field = new NumberTextField(&window);
    StyledTextField* next = new StyledTextField(&window);
};

} // namespace

TEST_F(NumberTextFieldTest, TextThatIsNoNumberIsKeptToldAndGivesNoValue)
{
    const QColor warning = ThemeManager::sharedInstance().warningText();
    EXPECT_EQ(field->text(), QStringLiteral("7.00"));
    EXPECT_EQ(pixelsNear(renderWidget(*field), warning), 0);

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12abc"));
    // Nothing is told while the user is still typing.
    EXPECT_FALSE(field->showsUnusable());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12abc"));
    EXPECT_TRUE(field->showsUnusable());
    EXPECT_EQ(field->toolTip(), Localizer::text(QStringLiteral("common.number-field.unreadable")));
    EXPECT_GT(pixelsNear(renderWidget(*field), warning), 20);
    // Nothing is taken from it: the value is the one before, also after the focus has gone.
    EXPECT_EQ(field->value(), Decimal(7));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(field->text(), QStringLiteral("12abc"));
    EXPECT_TRUE(field->showsUnusable());
    EXPECT_EQ(field->value(), Decimal(7));

    // Mending the text takes the look away at once; the end of the edit shows the number.
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }));
    field->end(false);
    for (int key = 0; key < 3; ++key)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->showsUnusable());
    EXPECT_TRUE(field->toolTip().isEmpty());
    EXPECT_EQ(field->value(), Decimal(12));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(field->text(), QStringLiteral("12.00"));
    EXPECT_EQ(pixelsNear(renderWidget(*field), warning), 0);
}

TEST_F(NumberTextFieldTest, AnEmptiedFieldHasNoValueAndIsNoFault)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    EXPECT_FALSE(field->showsUnusable());
    EXPECT_EQ(field->value(), std::nullopt);
}

// An amount field of the invoice: at most 12 characters of its own, 0 to 2,147,483,647, its range
// winning over the limit.
TEST_F(NumberTextFieldTest, AnAmountLongerThanTheLimitEndsItsEditAndIsTakenGrouped)
{
    formatter.setUsesGroupingSeparator(true);
    formatter.setMaxLength(12);
    formatter.setLengthHoldsRange(true);
    int finished = 0;
    QObject::connect(field, &QLineEdit::editingFinished, [&finished] { ++finished; });
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12345678"));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(field->text(), QStringLiteral("12,345,678.00"));
    EXPECT_EQ(field->value(), Decimal(12345678));
    EXPECT_FALSE(field->showsUnusable());
}

// A value outside the range set from outside is shown, told at once with the range, and not taken.
TEST_F(NumberTextFieldTest, AValueOutsideTheRangeIsToldAndGivesNoValue)
{
    const QColor warning = ThemeManager::sharedInstance().warningText();
    formatter.setMaxValue(99);
    next->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    field->setValue(Decimal(150));
    EXPECT_EQ(field->text(), QStringLiteral("150.00"));
    EXPECT_TRUE(field->showsUnusable());
    EXPECT_EQ(field->toolTip(), QStringLiteral("This number is not between 0 and 99, so it is not used."));
    EXPECT_GT(pixelsNear(renderWidget(*field), warning), 20);
    EXPECT_EQ(field->value(), std::nullopt);

    field->setValue(Decimal(42));
    EXPECT_FALSE(field->showsUnusable());
    EXPECT_EQ(field->value(), Decimal(42));
}
