#pragma once

// Where the program lays out controls a test of the whole program clicks: the size of the window they
// are in and each control's centre inside it. Found by laying the same window out in the test's own
// process, over a model of its own.
#include "FakeDialogs.h"
#include "ModelFixture.h"

#include "app/ConsoleWindowController.h"
#include "app/sections/AdvancedController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsEmptyPanelController.h"
#include "shell/kit/StyledButton.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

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

// "Export PDF…" in the window of a new invoice without a project.
inline ControlPlace invoiceExportButtonPlace()
{
    NewInvoiceWindow invoice;
    return placeShown(invoice.window(), *invoice.window().exportBtn());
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
