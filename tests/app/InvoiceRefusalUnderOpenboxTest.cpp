// The real program under openbox with a new invoice of a project open whose first tax, a percentage,
// holds "7.5x": finalizing it, whether its window is closed or the program is quit from the main
// window, is refused by a message over the invoice, which the window manager shows as the invoice's
// child. Once the message has gone the invoice is the active window, above the main window, with the
// tax field focused and its text selected, and nothing is stored; typed over, the tax is stored.
#include "Keysyms.h"
#include "ProjectInvoiceUnderOpenbox.h"
#include "TestNames.h"

#include "core/money/Decimal.h"

#include <QDir>

#include <xcb/xcb.h>

#include <optional>

namespace {

// How the invoice is left: its window closed, or the program quit with Ctrl+Q in the main window.
struct LeavingCase {
    const char* name;
    bool quit;
    friend void PrintTo(const LeavingCase& leaving, std::ostream* out) { *out << leaving.name; }
};

class InvoiceRefusalUnderOpenboxTest : public ProjectInvoiceUnderOpenbox,
                                       public ::testing::WithParamInterface<LeavingCase> {
protected:
    void pressReturn() { harness->press({}, returnKeysym); }

    // Leaves the invoice as the case does: with Ctrl+Q in the main window, Return in the program's
    // question (Quit), or from its title bar. Gives the invoice's close question, over the invoice.
    void leave(std::optional<xcb_window_t>& question)
    {
        if (GetParam().quit) {
            ASSERT_NO_FATAL_FAILURE(activate(*main));
            std::optional<xcb_window_t> quitQuestion;
            ASSERT_NO_FATAL_FAILURE(bringUpOver(
                *main, [this] { harness->press({controlKeysym}, 'q'); }, quitQuestion));
            ASSERT_NO_FATAL_FAILURE(bringUpOver(
                *invoice, [this] { pressReturn(); }, question));
        } else {
            ASSERT_NO_FATAL_FAILURE(bringUpOver(
                *invoice,
                [this] {
                    sendToWindowManager(*invoice, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
                },
                question));
        }
        EXPECT_TRUE(isAbove(*invoice, *main)) << describeWindows();
    }

    // The first tax of each invoice stored (templates aside).
    QList<Decimal> storedTaxes()
    {
        QList<Decimal> taxes;
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                      DatabaseConnection::OpenMode::ReadOnly);
        if (!connection.open())
            return taxes;
        DatabaseCursor row = connection.query(QStringLiteral("SELECT tax FROM Invoices WHERE is_template=0"));
        while (row.next())
            taxes << Decimal::fromString(row.textValue(0).value_or(QString())).value_or(Decimal(-1));
        return taxes;
    }
};

TEST_P(InvoiceRefusalUnderOpenboxTest, TheRefusalIsOverTheInvoiceWhichStaysInFrontWithTheFieldFocused)
{
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    ASSERT_NO_FATAL_FAILURE(openNewInvoice());
    ASSERT_NO_FATAL_FAILURE(typeTax("7.5x"));

    // Finalize.
    std::optional<xcb_window_t> question;
    ASSERT_NO_FATAL_FAILURE(leave(question));
    std::optional<xcb_window_t> refusal;
    ASSERT_NO_FATAL_FAILURE(bringUpOver(
        *invoice, [this] { pressReturn(); }, refusal));
    EXPECT_TRUE(isAbove(*invoice, *main)) << describeWindows();
    settledPicture(*refusal);
    saveScreen(QStringLiteral("invoice-refusal-%1.png").arg(QString::fromLatin1(GetParam().name)));
    pressReturn();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*refusal); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == invoice; }, 10000)) << describeWindows();
    EXPECT_TRUE(isAbove(*invoice, *main)) << describeWindows();
    // Nothing was quit: the main window is still there.
    EXPECT_TRUE(isViewable(*main));
    EXPECT_EQ(program->state(), QProcess::Running);
    settledPicture(*invoice);
    saveScreen(QStringLiteral("invoice-after-refusal-%1.png").arg(QString::fromLatin1(GetParam().name)));
    EXPECT_TRUE(storedTaxes().isEmpty());

    // The tax field has the keys, its text selected: what is typed replaces it.
    harness->press({}, '8');
    ASSERT_NO_FATAL_FAILURE(leave(question));
    pressReturn();
    if (GetParam().quit)
        EXPECT_TRUE(program->waitForFinished(15000)) << describeWindows();
    else
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(*invoice); }, 10000)) << describeWindows();
    EXPECT_EQ(storedTaxes(), QList<Decimal>{Decimal(8)}) << logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Invoice, InvoiceRefusalUnderOpenboxTest,
                         ::testing::Values(LeavingCase{"ClosedAndFinalized", false},
                                           LeavingCase{"QuitFromTheMainWindow", true}),
                         TestNames::ByName());

} // namespace
