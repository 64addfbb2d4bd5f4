// Every text of the program's windows reads on a dark desktop theme as it reads on a light one. The
// program paints its own light background; what it leaves to the desktop's palette (labels, check
// boxes, group titles) must not come out in a dark theme's light text on it. Each window is pictured
// on the light palette, then on the dark one, and every text compared with what lies behind it.
#include "FakeDialogs.h"
#include "KitTestSupport.h"
#include "ModelFixture.h"
#include "ReadableTexts.h"

#include "app/AboutWindowController.h"
#include "app/ConsoleWindowController.h"
#include "app/ConsoleWindowViewModel.h"
#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "projects/InvoiceWindowController.h"
#include "reports/ShareWindowController.h"
#include "reports/ShareWindowViewModel.h"
#include "settings/CleanupWindowController.h"
#include "settings/EventEditorWindowController.h"
#include "shell/base/SectionController.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/ManualTimeWindowController.h"
#include "timesheet/TimesheetController.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DarkDesktopTextTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
    }

    // The window shown; every text as readable on the dark palette as on the light one, or at least
    // readable. Counts the texts compared, so a test can tell it compared some.
    void expectReadable(QWidget& window, const QString& where)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        const QList<ShownText> light = shownTexts(window);
        compared += light.size();
        QList<ShownText> dark;
        {
            const ScopedDesktopPalette desktop(darkDesktopPalette());
            QApplication::processEvents();
            dark = shownTexts(window);
        }
        QApplication::processEvents();
        ASSERT_EQ(dark.size(), light.size()) << where.toStdString();
        for (qsizetype index = 0; index < dark.size(); ++index) {
            const double wanted = std::min(ColorContrast::readableRatio, light.at(index).contrast) - 0.2;
            EXPECT_GE(dark.at(index).contrast, wanted)
                << where.toStdString() << ": " << dark.at(index).description.toStdString() << " reads at "
                << light.at(index).contrast << " on a light desktop";
        }
    }

    FakeDialogs dialogs;
    qsizetype compared = 0;
};

TEST_F(DarkDesktopTextTest, TheMainWindowOnEveryScreenAndTab)
{
    WindowController window(std::make_unique<WindowViewModel>(*model), ScreenServices{dialogs, {}, {}});
    window.showWindow();
    for (const WindowScreen screen : {WindowScreen::dashboard, WindowScreen::detailedHistory, WindowScreen::timesheet,
                                      WindowScreen::advanced, WindowScreen::settings}) {
        window.onMenuItems(WindowNavigation::menuTag(screen));
        const QString name = WindowNavigation::toolbarIdentifier(screen);
        auto* section = qobject_cast<SectionController*>(window.currentViewController());
        if (!section) {
            expectReadable(window, name);
            continue;
        }
        for (int tab = 0; tab < section->tabSelection()->segmentCount(); ++tab) {
            section->tabSelection()->setSelectedSegment(tab);
            emit section->tabSelection()->segmentClicked(tab);
            expectReadable(window, QStringLiteral("%1, tab %2").arg(name).arg(tab));
        }
    }
    EXPECT_GT(compared, 20);
}

TEST_F(DarkDesktopTextTest, TheConsoleAndAbout)
{
    ConsoleWindowController console(dialogs, clock, QString(), true, {});
    console.setViewModel(std::make_unique<ConsoleWindowViewModel>([](ConsoleLogCallback) {}));
    console.appendText(QStringLiteral("Logged 3 seconds for notes.txt (Text Editor)"));
    expectReadable(console, QStringLiteral("console"));

    AboutWindowController about;
    expectReadable(about, QStringLiteral("about"));
    EXPECT_GE(compared, 4);
}

TEST_F(DarkDesktopTextTest, TheWindowsTheScreensOpen)
{
    EventEditorWindowController events;
    expectReadable(events, QStringLiteral("event editor"));
    CleanupWindowController cleanup(dialogs);
    expectReadable(cleanup, QStringLiteral("cleanup"));
    ManualTimeWindowController manualTime;
    expectReadable(manualTime, QStringLiteral("manual time"));
    InvoiceWindowController invoice(dialogs);
    expectReadable(invoice, QStringLiteral("invoice"));
    ShareWindowController share(dialogs, std::make_unique<ShareWindowViewModel>(*model));
    expectReadable(share, QStringLiteral("share"));
    EXPECT_GT(compared, 10);
}

} // namespace
