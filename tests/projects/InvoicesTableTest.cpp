/*
 * Tests the invoices list of a project at three layers. The view model loads, filters, totals and
 * removes invoices; the table model turns them into cells, colours and headers; the controller
 * shows the table, opens an editing popover per row and reports views and deletions to its owner.
 * The view model is filled by reloadDataForProject and keeps that project for later reloads, and
 * the table model and controller read from it. Controller tests run a real window, so each step
 * that opens or closes a popover is followed by a wait until its effect shows.
 */
#include "ProjectsTestSupport.h"

#include "FakeDialogs.h"
#include "projects/InvoiceEditingPopoverController.h"
#include "projects/InvoicesTableController.h"
#include "projects/InvoicesTableModel.h"
#include "projects/InvoicesTableViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// One typed "Work" item of the given seconds at the given hourly rate.
InvoiceItem hours(qint64 seconds, const char* hourlyRate)
{
    return InvoiceItem(QStringLiteral("Work"), seconds, Decimal::fromString(QString::fromLatin1(hourlyRate)), true);
}

class InvoicesTableTest : public ProjectsModelTest {
protected:
    std::unique_ptr<InvoicesTableViewModel> list(bool onlyUnpaid = false)
    {
        auto made = std::make_unique<InvoicesTableViewModel>(model);
        // The filter is set before the first load, so that load is already filtered.
        made->setShowOnlyUnpaid(onlyUnpaid);
        made->reloadDataForProject(project.databaseId());
        return made;
    }

    QStringList numbersOf(const InvoicesTableViewModel& invoices)
    {
        // Invoice numbers in list order.
        QStringList numbers;
        for (const InvoiceRecord& invoice : invoices.invoices())
            numbers << invoice.number();
        return numbers;
    }
};

// Shows a real controller with fake dialogs, so delete confirmations are answered in code.
class InvoicesTableControllerTest : public InvoicesTableTest {
protected:
    void show(bool onlyUnpaid = false)
    {
        auto viewModel = std::make_unique<InvoicesTableViewModel>(model);
        viewModel->setShowOnlyUnpaid(onlyUnpaid);
        controller.setViewModel(std::move(viewModel));
        // The tester is attached before the reload, so the rows the reload inserts are checked
        // too; any failure aborts the test.
        tester = std::make_unique<QAbstractItemModelTester>(controller.tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        controller.reloadDataForProject(project.databaseId());
        controller.resize(560, 300);
        controller.show();
        // Clicks and popovers need the window on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller));
    }

    void clickRow(int row)
    {
        QTableView* table = controller.tableView();
        // Clicks the centre of the row's first cell, as a user would, rather than selecting the
        // row in code.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(controller.tableModel()->index(row, 0)).center());
    }

    bool popoverOpenFor(const QString& number)
    {
        const InvoiceEditingPopoverController* popover = controller.invoiceEditingPopoverController();
        // True only while the popover is shown and holds the invoice with that number.
        return controller.invoiceEditingPopover()->isShown() && popover->invoiceRecord() &&
               popover->invoiceRecord()->number() == number;
    }

    // Closes the popover as a click elsewhere would, and waits until it has reported.
    void closePopover()
    {
        controller.invoiceEditingPopover()->close();
        // The popover reports its closing later, so the next step waits until it is inactive.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.invoiceEditingPopoverController()->active(); }));
    }

    // Declared before the controller, which takes it in its constructor, so it is built first and
    // destroyed last.
    FakeDialogs dialogs;
    InvoicesTableController controller{dialogs};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(InvoicesTableTest, TheUnpaidFilterListsOnlyWhatIsStillOwed)
{
    // The fifth argument marks A-1 paid and A-2 is unpaid. B-1 belongs to another project and
    // never shows in this list.
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {}, {hours(3600, "40")}, QStringLiteral("EUR"), true));
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-2"), {}, {hours(3600, "40")}));
    ASSERT_TRUE(build.invoice(*build.project(QStringLiteral("Other")), QStringLiteral("B-1"), {}));

    EXPECT_EQ(numbersOf(*list()), (QStringList{"A-1", "A-2"}));
    const auto unpaid = list(true);
    EXPECT_EQ(numbersOf(*unpaid), QStringList{"A-2"});
    EXPECT_EQ(unpaid->recordForRow(0)->number(), QStringLiteral("A-2"));
    // A row past the end gives nothing.
    EXPECT_FALSE(unpaid->recordForRow(1));

    // A paid change is seen at the next reload; an id not in the list is ignored.
    EXPECT_TRUE(unpaid->setInvoiceWithIdToPaidState(unpaid->recordForRow(0)->databaseId(), true));
    EXPECT_EQ(unpaid->invoicesCount(), 1);
    unpaid->reloadDataForCurrentProject();
    EXPECT_EQ(unpaid->invoicesCount(), 0);
    // The list is now empty, so any invoice id is outside it; nothing changes and false comes
    // back.
    const qint32 otherInvoice = model.findAllInvoices().last().databaseId();
    EXPECT_FALSE(unpaid->setInvoiceWithIdToPaidState(otherInvoice, true));
}

TEST_F(InvoicesTableTest, AnUnpaidInvoiceIsOverdueFromTheStartOfItsDueDay)
{
    const auto dueOn = [this](const char* number, const char* dueDay, bool paid) {
        return *storeInvoice(QString::fromLatin1(number), {}, {}, QStringLiteral("EUR"), paid,
                             QString::fromLatin1(dueDay));
    };
    const InvoiceRecord dueToday = dueOn("A-1", "2026-03-10", false);
    const InvoiceRecord dueTomorrow = dueOn("A-2", "2026-03-11", false);
    const InvoiceRecord paidLongAgo = dueOn("A-3", "2026-01-01", true);
    // A due day that can't be read as a date is never overdue.
    const InvoiceRecord unreadable = dueOn("A-4", "soon", false);
    const auto invoices = list();

    struct Case {
        qint64 now;
        bool today, tomorrow;
    };
    // Overdue begins one second into the due day; at its very start the invoice is not yet
    // overdue.
    const Case cases[] = {
        {localTime(2026, 3, 9, 23, 59, 59), false, false},
        {localTime(2026, 3, 10, 0, 0, 0), false, false},
        {localTime(2026, 3, 10, 0, 0, 1), true, false},
        {localTime(2026, 3, 11, 12), true, true},
    };
    for (const Case& c : cases) {
        // The fixture clock drives isOverdue, and it stays at the last case's time for the table
        // below.
        fixture.clock.setNow(c.now);
        EXPECT_EQ(invoices->isOverdue(dueToday), c.today) << c.now;
        EXPECT_EQ(invoices->isOverdue(dueTomorrow), c.tomorrow) << c.now;
        EXPECT_FALSE(invoices->isOverdue(paidLongAgo));
        EXPECT_FALSE(invoices->isOverdue(unreadable));
    }

    // The table draws the due day in the warning colour, the rest in the ordinary one.
    InvoicesTableModel table(*invoices);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.reload();
    ASSERT_EQ(table.rowCount(), 4);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // At the last case's time A-1 in row 0 is overdue and drawn in the warning colour, while the
    // paid A-3 in row 2 is not.
    EXPECT_EQ(table.index(0, InvoicesTableModel::payDueDayColumn).data(Qt::ForegroundRole).value<QColor>(),
              theme.warningText());
    EXPECT_EQ(table.index(2, InvoicesTableModel::payDueDayColumn).data(Qt::ForegroundRole).value<QColor>(),
              theme.generalText());
    EXPECT_EQ(table.index(0, InvoicesTableModel::payDueDayColumn).data().toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(table.index(2, InvoicesTableModel::paidColumn).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(table.index(0, InvoicesTableModel::paidColumn).data().toString(), QStringLiteral("No"));
    EXPECT_EQ(table.headerData(InvoicesTableModel::issueDayColumn, Qt::Horizontal).toString(),
              QStringLiteral("Issued"));
}

TEST_F(InvoicesTableTest, TotalsAreShownInTheInvoicesCurrency)
{
    // 1 h 30 min at 33.33 is 49.995, printed as 50.00; yen have no fraction.
    ASSERT_TRUE(storeInvoice(QStringLiteral("E-1"), {}, {hours(5400, "33.33")}, QStringLiteral("EUR"), false,
                             QStringLiteral("2026-03-31"), true));
    ASSERT_TRUE(storeInvoice(QStringLiteral("J-1"), {}, {hours(5400, "1001")}, QStringLiteral("JPY"), false,
                             QStringLiteral("2026-03-31"), false));
    const auto invoices = list();
    EXPECT_EQ(invoices->formattedTotalFromInvoice(*invoices->recordForRow(0)), QStringLiteral("€ 50.00"));
    // 1.5 hours at 1001 is 1501.5, shown without a fraction as 1,502.
    EXPECT_EQ(invoices->formattedTotalFromInvoice(*invoices->recordForRow(1)), QStringLiteral("￥1,502"));
}

TEST_F(InvoicesTableTest, RemovingAnInvoiceReloadsAndAFailureKeepsTheList)
{
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {InvoiceRange(localTime(2026, 3, 2, 5), 86400, 600)}));
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-2"), {}));
    const auto invoices = list();

    // The fixture makes DELETE on the Invoices table fail, so the removal below fails.
    ASSERT_TRUE(fixture.refuse(QStringLiteral("DELETE"), QStringLiteral("Invoices")));
    EXPECT_FALSE(invoices->removeInvoice(*invoices->recordForRow(0)));
    // After the failure the list stays as it was.
    EXPECT_EQ(numbersOf(*invoices), (QStringList{"A-1", "A-2"}));
    // Its billed days are still there: the removal was all or nothing.
    EXPECT_EQ(fixture.countRows(QStringLiteral("SELECT COUNT(*) FROM InvoiceRanges;")), 1);

    ASSERT_TRUE(fixture.allow(QStringLiteral("DELETE"), QStringLiteral("Invoices")));
    // Allowed again, the removal succeeds and the list reloads without A-1.
    EXPECT_TRUE(invoices->removeInvoice(*invoices->recordForRow(0)));
    EXPECT_EQ(numbersOf(*invoices), QStringList{"A-2"});
    // The billed range of A-1 went with the invoice.
    EXPECT_EQ(fixture.countRows(QStringLiteral("SELECT COUNT(*) FROM InvoiceRanges;")), 0);
}

TEST_F(InvoicesTableControllerTest, MarkingAnInvoicePaidRemovesItFromTheUnpaidList)
{
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {}));
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-2"), {}));
    show(true);
    ASSERT_EQ(controller.tableModel()->rowCount(), 2);
    // With rows present the hint is hidden.
    EXPECT_FALSE(controller.noRecordsHint()->isVisible());

    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-1")); }));
    EXPECT_FALSE(controller.invoiceEditingPopoverController()->paidBtn()->isChecked());
    controller.invoiceEditingPopoverController()->paidBtn()->click();
    closePopover();

    // Once the popover has closed, the unpaid list loses A-1 and no selection is left on the
    // remaining row.
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller.tableModel()->rowCount() == 1; }));
    EXPECT_EQ(controller.tableModel()->index(0, 0).data().toString(), QStringLiteral("A-2"));
    EXPECT_TRUE(controller.tableView()->selectionModel()->selectedRows().isEmpty());
}

// Ticked paid, then opened: the paid state is stored first and the window gets the invoice as it now
// stands, so saving there keeps it.
TEST_F(InvoicesTableControllerTest, APaidStateTickedBeforeViewIsKeptAndTheInvoiceOpensPaid)
{
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {}));
    show();
    std::optional<InvoiceRecord> opened;
    controller.setOnInvoiceOpened([&opened](const InvoiceRecord& invoice) { opened = invoice; });
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-1")); }));
    controller.invoiceEditingPopoverController()->paidBtn()->click();
    // View is pressed right after the tick, with no close in between.
    controller.invoiceEditingPopoverController()->viewButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened.has_value(); }));
    // The opened record is already paid, and so is the stored one.
    EXPECT_TRUE(opened->isPaid());
    const QList<InvoiceRecord> stored = model.invoicesForProject(project.databaseId());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().isPaid());
}

TEST_F(InvoicesTableControllerTest, ASecondRowOpensItsPopoverOnlyAfterTheFirstHasGone)
{
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {}));
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-2"), {}));
    show();
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-1")); }));

    // Selecting another row while a popover is open doesn't replace the popover; the call is held
    // back instead.
    controller.tableView()->selectRow(1);
    EXPECT_TRUE(popoverOpenFor(QStringLiteral("A-1")));
    EXPECT_TRUE(controller.hasDelayedPopoverCall());
    controller.invoiceEditingPopover()->close();
    // Once the first popover closes, the held call opens A-2.
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-2")); }));
}

TEST_F(InvoicesTableControllerTest, ViewOpensTheInvoiceAndDeleteAsksFirst)
{
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {}));
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-2"), {}));
    show();
    QStringList opened;
    QStringList deleted;
    controller.setOnInvoiceOpened([&opened](const InvoiceRecord& invoice) { opened << invoice.number(); });
    controller.setOnInvoiceDeleted([&deleted](const InvoiceRecord& invoice) { deleted << invoice.number(); });

    clickRow(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-2")); }));
    controller.invoiceEditingPopoverController()->viewButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{"A-2"});
    // Viewing an invoice closes the popover.
    EXPECT_FALSE(controller.invoiceEditingPopover()->isShown());

    // Cancelled: nothing changes.
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-1")); }));
    controller.invoiceEditingPopoverController()->deleteButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogs.shownAlerts().size() == 1; }));
    // The confirmation names the invoice to delete.
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Delete invoice A-1?"));
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(controller.tableModel()->rowCount(), 2);

    // Confirmed: the invoice goes and the owner hears of it.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    // The popover from the cancelled delete must be inactive before a new click can open one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.invoiceEditingPopoverController()->active(); }));
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("A-1")); }));
    controller.invoiceEditingPopoverController()->deleteButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&deleted] { return !deleted.isEmpty(); }));
    EXPECT_EQ(deleted, QStringList{"A-1"});
    // On confirmation the invoice is removed, and both the table and the view model drop it.
    EXPECT_EQ(controller.tableModel()->rowCount(), 1);
    EXPECT_EQ(numbersOf(*controller.viewModel()), QStringList{"A-2"});
}

TEST_F(InvoicesTableControllerTest, AProjectWithoutInvoicesShowsTheHint)
{
    show();
    // A project without invoices gives no rows, and the hint is shown with its text.
    EXPECT_EQ(controller.tableModel()->rowCount(), 0);
    EXPECT_TRUE(controller.noRecordsHint()->isVisible());
    EXPECT_EQ(controller.noRecordsHint()->text(), QStringLiteral("No invoices for this project yet."));
}
