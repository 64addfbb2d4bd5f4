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
    EXPECT_FALSE(field->showsUnreadable());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12abc"));
    EXPECT_TRUE(field->showsUnreadable());
    EXPECT_EQ(field->toolTip(), Localizer::text(QStringLiteral("common.number-field.unreadable")));
    EXPECT_GT(pixelsNear(renderWidget(*field), warning), 20);
    // Nothing is taken from it: the value is the one before, also after the focus has gone.
    EXPECT_EQ(field->value(), Decimal(7));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(field->text(), QStringLiteral("12abc"));
    EXPECT_TRUE(field->showsUnreadable());
    EXPECT_EQ(field->value(), Decimal(7));

    // Mending the text takes the look away at once; the end of the edit shows the number.
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }));
    field->end(false);
    for (int key = 0; key < 3; ++key)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->showsUnreadable());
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
    EXPECT_FALSE(field->showsUnreadable());
    EXPECT_EQ(field->value(), std::nullopt);
}
