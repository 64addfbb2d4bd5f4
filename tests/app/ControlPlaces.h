#pragma once

// Where the program lays out controls a test of the whole program clicks: the size of the window they
// are in and each control's centre inside it. Found by laying the same window out in the test's own
// process, over a model of its own.
#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"

#include "app/ConsoleWindowController.h"
#include "app/sections/AdvancedController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsEmptyPanelController.h"
#include "projects/ProjectsPanelController.h"
#include "projects/ProjectsTableModel.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

struct ControlPlace {
    QSize windowSize;
    QPoint centre;
};

// Shows the window at the size it has before and gives that size: shown here it is first made to fit
// this process's small screen.
inline QSize showAtItsSize(QWidget& window)
{
    const QSize size = window.size();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    window.resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), size);
    return size;
}

// The control's place in its window once the window is shown at the size it has before.
inline ControlPlace placeShown(QWidget& window, const QWidget& control)
{
    const QSize size = showAtItsSize(window);
    EXPECT_TRUE(control.isVisible());
    return {size, control.mapTo(&window, control.rect().center())};
}

// The window of a new invoice without a project, over a model of its own.
class NewInvoiceWindow {
public:
    NewInvoiceWindow()
    {
        Model& model = m_fixture.start();
        m_window.setViewModel(std::make_unique<InvoiceWindowViewModel>(model));
        InvoiceRecord invoice = InvoiceRecord::createEmptyTemplateForProjectId(-1, model.clock());
        invoice.seal();
        EXPECT_TRUE(m_window.setupWithInvoice(invoice, nullptr));
    }

    InvoiceWindowController& window() { return m_window; }

private:
    ModelFixture m_fixture;
    FakeDialogs m_dialogs;
    InvoiceWindowController m_window{m_dialogs};
};

// The button that makes an invoice without a project, on the Advanced screen of a program without
// projects.
inline ControlPlace newInvoiceButtonPlace()
{
    ModelFixture fixture;
    fixture.start();
    FakeDialogs dialogs;
    WindowController window(std::make_unique<WindowViewModel>(*fixture.model), ScreenServices{dialogs, {}, {}});
    // Hidden, the window takes the screen's size as it is.
    window.onMenuItems(WindowNavigation::menuTag(WindowScreen::advanced));
    return placeShown(window, *window.advanced()->projectsController()->emptyPanel()->newInvoiceBtn());
}

// The Advanced screen of a program with one project: the project's row in the list, and the panel's
// button for a new invoice of the project once the row is chosen.
struct ProjectsScreenPlaces {
    ControlPlace projectRow;
    ControlPlace newInvoice;
};

inline ProjectsScreenPlaces projectsScreenPlaces(const QString& projectTitle)
{
    ModelFixture fixture;
    Model& model = fixture.start();
    EXPECT_TRUE(ModelBuilder(model).project(projectTitle));
    FakeDialogs dialogs;
    WindowController window(std::make_unique<WindowViewModel>(model), ScreenServices{dialogs, {}, {}});
    window.onMenuItems(WindowNavigation::menuTag(WindowScreen::advanced));
    ProjectsController& projects = *window.advanced()->projectsController();
    const QSize size = showAtItsSize(window);
    // The list's first row is the heading of the active projects.
    QTableView* list = projects.tableView();
    const QModelIndex row = projects.tableModel()->index(1, 0);
    const ControlPlace projectRow{size, list->viewport()->mapTo(&window, list->visualRect(row).center())};
    list->selectRow(1);
    QCoreApplication::processEvents();
    return {projectRow, placeShown(window, *projects.projectsPanel()->newInvoiceBtn())};
}

// The first tax's type menu and value in the settings tab of the invoice window.
struct FirstTaxPlaces {
    ControlPlace type;
    ControlPlace value;
};

inline FirstTaxPlaces firstTaxPlaces()
{
    NewInvoiceWindow invoice;
    const InvoiceSettingsController& settings = *invoice.window().settingsController();
    return {placeShown(invoice.window(), *settings.firstTaxTypePopup()),
            placeShown(invoice.window(), *settings.firstTaxField())};
}

// "Export PDF…" in the window of a new invoice without a project.
inline ControlPlace invoiceExportButtonPlace()
{
    NewInvoiceWindow invoice;
    return placeShown(invoice.window(), *invoice.window().exportBtn());
}

// The number field in the window of a new invoice without a project.
inline ControlPlace invoiceNumberFieldPlace()
{
    NewInvoiceWindow invoice;
    return placeShown(invoice.window(), *invoice.window().settingsController()->invoiceNumberField());
}

// The console's button that keeps it above other windows.
inline ControlPlace consoleOnTopButtonPlace()
{
    ModelFixture fixture;
    fixture.start();
    FakeDialogs dialogs;
    ConsoleWindowController console(dialogs, fixture.clock, QString(), true);
    return placeShown(console, *console.alwaysOnTopButton());
}
