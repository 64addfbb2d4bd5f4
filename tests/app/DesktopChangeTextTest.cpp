// Every text of the program's windows stays readable when the desktop's look changes while they are
// open: its palette turns dark, its style is replaced, or its theme plugin applies new settings and
// hands every widget the whole dark palette (as qt6ct does). The program paints its own light
// background; what it leaves to the desktop's palette (labels, check boxes, group titles) must not
// come out in a dark theme's light text on it, and what it set itself must stay. Each window is
// pictured before the change, then after it, and every text compared with what lies behind it.
#include "FakeDialogs.h"
#include "KitTestSupport.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "ReadableTexts.h"
#include "TestNames.h"

#include "app/AboutWindowController.h"
#include "app/ConsoleWindowController.h"
#include "app/ConsoleWindowViewModel.h"
#include "app/OwnLookKeeper.h"
#include "app/ToolTipStyle.h"
#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ScreenScrollArea.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/Title.h"
#include "projects/InvoiceWindowController.h"
#include "reports/ActivityEditingPopoverController.h"
#include "reports/ShareWindowController.h"
#include "reports/ShareWindowViewModel.h"
#include "settings/CleanupWindowController.h"
#include "settings/EventEditorWindowController.h"
#include "shell/base/CommonViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/SectionController.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/selectors/PeriodPopoverController.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/ManualTimeWindowController.h"
#include "timesheet/TimesheetController.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

enum class DesktopChange { palette, style, themeReload };

struct DesktopChangeCase {
    const char* name;
    DesktopChange change;
};

// The palette as a theme plugin hands it: every role of every group set.
QPalette wholePalette(QPalette palette)
{
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    return palette;
}

// What qt6ct does when its settings are applied while a program runs: the new application palette,
// then to every widget a theme change and the whole palette.
void reloadTheme(const QPalette& palette)
{
    QApplication::setPalette(palette);
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(widget, &themeChange);
        widget->setPalette(palette);
    }
}

// The desktop's look changed for the life of the object, then back to what it was.
class ScopedDesktopChange {
public:
    ScopedDesktopChange(DesktopChange change, const QString& styleBefore)
        : m_change(change), m_paletteBefore(QApplication::palette()), m_styleBefore(styleBefore)
    {
        switch (m_change) {
        case DesktopChange::palette:
            QApplication::setPalette(darkDesktopPalette());
            break;
        case DesktopChange::style:
            QApplication::setStyle(QStringLiteral("Windows"));
            break;
        case DesktopChange::themeReload:
            reloadTheme(wholePalette(darkDesktopPalette()));
            break;
        }
    }
    ~ScopedDesktopChange()
    {
        switch (m_change) {
        case DesktopChange::palette:
            QApplication::setPalette(m_paletteBefore);
            break;
        case DesktopChange::style:
            QApplication::setStyle(m_styleBefore);
            break;
        case DesktopChange::themeReload:
            reloadTheme(wholePalette(m_paletteBefore));
            break;
        }
    }
    ScopedDesktopChange(const ScopedDesktopChange&) = delete;
    ScopedDesktopChange& operator=(const ScopedDesktopChange&) = delete;

private:
    DesktopChange m_change;
    QPalette m_paletteBefore;
    QString m_styleBefore;
};

class DesktopChangeTextTest : public ::testing::TestWithParam<DesktopChangeCase>, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        styleBefore = QApplication::style()->name();
        lookKeeper = std::make_unique<OwnLookKeeper>();
    }

    void TearDown() override
    {
        lookKeeper.reset();
        QApplication::setStyle(styleBefore);
    }

    // Some tracked time today, so the dashboard's cards and the history's table have names to show.
    void trackSomeTime()
    {
        ModelBuilder builder(*model);
        qint64 next = startTime - 3 * 3600;
        for (const auto& [title, category] :
             {std::pair{"notes.txt", "development"}, std::pair{"Video site", "videos"}, std::pair{"Mail", "news"}}) {
            const std::optional<ActivityRecord> activity =
                builder.activity(QStringLiteral("org.example.Editor"), QString::fromLatin1(title),
                                 TitleSource::windowTitle, QString::fromLatin1(category));
            ASSERT_TRUE(activity.has_value());
            ASSERT_TRUE(builder.historySpan(*activity, next, 1800));
            next += 1800;
        }
        model->refreshTodayDynamicTotals();
    }

    // What the test looks at: a window, after bringing forward what it should show.
    struct View {
        QString name;
        QWidget* window;
        std::function<void()> bringForward;
    };

    // Every text of every view as readable after one change of the desktop as before it, or at least
    // readable. The change comes while the last view is shown, so the others were hidden then. Counts
    // the texts compared, so a test can tell it compared some.
    void expectReadableThroughTheChange(const QList<View>& views)
    {
        QList<QList<ShownText>> before;
        for (const View& view : views)
            before.append(show(view, QStringLiteral("before")));
        const ScopedDesktopChange change(GetParam().change, styleBefore);
        QApplication::processEvents();
        for (qsizetype each = 0; each < views.size(); ++each) {
            const QString& where = views.at(each).name;
            const QList<ShownText> after = show(views.at(each), QStringLiteral("after"));
            ASSERT_EQ(after.size(), before.at(each).size()) << where.toStdString();
            compared += after.size();
            for (qsizetype index = 0; index < after.size(); ++index) {
                const ShownText& was = before.at(each).at(index);
                const double wanted = std::min(ColorContrast::readableRatio, was.contrast) - 0.2;
                EXPECT_GE(after.at(index).contrast, wanted)
                    << where.toStdString() << ": " << after.at(index).description.toStdString() << " reads at "
                    << was.contrast << " before the change";
            }
        }
    }

    QList<ShownText> show(const View& view, const QString& when)
    {
        if (view.bringForward)
            view.bringForward();
        view.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.window)) << view.name.toStdString();
        QApplication::processEvents();
        keepPicture(*view.window, view.name, when);
        const QList<ShownText> texts = shownTexts(*view.window);
        seen.append(texts);
        return texts;
    }

    // The period control's calendar, open for a range: the grid shows this month's days up to today,
    // the days after it that cannot be picked, the last and the next month's days, the weekend and
    // the weekday names; today is the selected day and the first day of the range is picked. Every
    // one of them reads on its background before the desktop's look changes and after it.
    void expectThePeriodCalendarReadsInFull(const QString& name)
    {
        PeriodSelectorController selector(clock, model->state());
        selector.resize(600, 40);
        selector.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
        const int custom = selector.periodPopup()->findData(DisplayPeriod::customRange, StyledPopUpButton::TagRole);
        selector.onPopupValueChanged(custom);
        PeriodPopoverController& calendar = *selector.periodPopoverController();
        ASSERT_TRUE(selector.periodPopover()->isVisible());
        const QDate today = calendar.datePicker()->selectedDate();
        ASSERT_GT(today.day(), 7) << "a day picked before today is in the month shown";
        calendar.onDateSelectionChanged(today.addDays(-3));
        ASSERT_TRUE(selector.periodPopover()->isVisible());

        expectReadableThroughTheChange({{name, selector.periodPopover(), {}}});
        int cells = 0;
        for (const ShownText& text : std::as_const(seen)) {
            cells += text.description.startsWith(QStringLiteral("calendar cell")) ? 1 : 0;
            EXPECT_GE(text.contrast, ColorContrast::readableRatio) << text.description.toStdString();
        }
        // The weekday names and six weeks of days, before the change and after it.
        EXPECT_EQ(cells, 2 * (7 + 42));
    }

    // Keeps the window's picture for people to look at, when a folder is given.
    static void keepPicture(QWidget& window, const QString& where, const QString& when)
    {
        const QString folder = qEnvironmentVariable("ZENTALO_TEST_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QString name = QStringLiteral("%1-%2-%3.png").arg(QString::fromLatin1(GetParam().name), where, when);
        name.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        window.grab().save(QDir(folder).filePath(name));
    }

    // The Dashboard in a window smaller than it, as on a 1024 x 600 desktop: its scroll bar's handle
    // stands out from the groove before the desktop's look changes and after it.
    void expectTheScrollBarHandleStandsOut(const QString& name)
    {
        trackSomeTime();
        WindowController window(std::make_unique<WindowViewModel>(*model), ScreenServices{dialogs, {}, {}});
        window.onMenuItems(WindowNavigation::menuTag(WindowScreen::dashboard));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setMinimumSize(0, 0);
        window.resize(1022, 547);
        QApplication::processEvents();
        const QScrollBar& bar = *window.scrollArea(WindowScreen::dashboard)->verticalScrollBar();
        ASSERT_TRUE(bar.isVisible());
        const auto contrast = [&](const QString& when) {
            QApplication::processEvents();
            keepPicture(window, name, when);
            return handleContrast(bar, window, window.grab().toImage());
        };
        EXPECT_GE(contrast(QStringLiteral("before")), standsOutRatio);
        const ScopedDesktopChange change(GetParam().change, styleBefore);
        EXPECT_GE(contrast(QStringLiteral("after")), standsOutRatio);
    }

    FakeDialogs dialogs;
    QString styleBefore;
    std::unique_ptr<OwnLookKeeper> lookKeeper;
    qsizetype compared = 0;
    QList<ShownText> seen;
};

TEST_P(DesktopChangeTextTest, TheMainWindowOnEveryScreenAndTab)
{
    trackSomeTime();
    WindowController window(std::make_unique<WindowViewModel>(*model), ScreenServices{dialogs, {}, {}});
    window.showWindow();
    QList<View> views;
    for (const WindowScreen screen : {WindowScreen::dashboard, WindowScreen::detailedHistory, WindowScreen::timesheet,
                                      WindowScreen::advanced, WindowScreen::settings}) {
        const QString name = WindowNavigation::toolbarIdentifier(screen);
        window.onMenuItems(WindowNavigation::menuTag(screen));
        auto* section = qobject_cast<SectionController*>(window.currentViewController());
        const auto showScreen = [&window, screen] { window.onMenuItems(WindowNavigation::menuTag(screen)); };
        if (!section) {
            views.append({name, &window, showScreen});
            continue;
        }
        for (int tab = 0; tab < section->tabSelection()->segmentCount(); ++tab)
            views.append({QStringLiteral("%1, tab %2").arg(name).arg(tab), &window, [showScreen, section, tab] {
                              showScreen();
                              section->tabSelection()->setSelectedSegment(tab);
                              emit section->tabSelection()->segmentClicked(tab);
                          }});
    }
    expectReadableThroughTheChange(views);
    EXPECT_GT(compared, 20);
}

TEST_P(DesktopChangeTextTest, TheConsoleAboutAndAPopover)
{
    ConsoleWindowController console(dialogs, clock, QString(), true, {});
    console.setViewModel(std::make_unique<ConsoleWindowViewModel>([](ConsoleLogCallback) {}));
    console.appendText(QStringLiteral("Logged 3 seconds for notes.txt (Text Editor)"));
    AboutWindowController about;

    // The popover that edits an activity, open beside a window as the screens open it.
    const std::optional<ActivityRecord> activity =
        ModelBuilder(*model).activity(QStringLiteral("org.example.Editor"), QStringLiteral("notes.txt"),
                                      TitleSource::windowTitle, QStringLiteral("development"));
    ASSERT_TRUE(activity.has_value());
    CommonViewModel owner(*model);
    auto* content = new ActivityEditingPopoverController(clock);
    CustomPopover popover(content);
    content->setState(model->state());
    content->setupActivity(*activity, owner.categorySelectionViewModel());
    QWidget anchor;
    anchor.resize(240, 40);
    anchor.show();
    const auto open = [&] {
        if (!popover.isVisible()) {
            ASSERT_TRUE(popover.showRelativeToRect(QRect(0, 0, 240, 40), &anchor));
        }
    };

    expectReadableThroughTheChange({{QStringLiteral("console"), &console, {}},
                                    {QStringLiteral("about"), &about, {}},
                                    {QStringLiteral("activity popover"), &popover, open}});
    EXPECT_GE(compared, 10);
}

TEST_P(DesktopChangeTextTest, TheWindowsTheScreensOpen)
{
    EventEditorWindowController events;
    CleanupWindowController cleanup(dialogs);
    ManualTimeWindowController manualTime;
    InvoiceWindowController invoice(dialogs);
    ShareWindowController share(dialogs, std::make_unique<ShareWindowViewModel>(*model));
    expectReadableThroughTheChange({{QStringLiteral("event editor"), &events, {}},
                                    {QStringLiteral("cleanup"), &cleanup, {}},
                                    {QStringLiteral("manual time"), &manualTime, {}},
                                    {QStringLiteral("invoice"), &invoice, {}},
                                    {QStringLiteral("share"), &share, {}}});
    EXPECT_GT(compared, 10);
}

TEST_P(DesktopChangeTextTest, ThePeriodCalendar)
{
    expectThePeriodCalendarReadsInFull(QStringLiteral("period calendar"));
}

TEST_P(DesktopChangeTextTest, ThePeriodCalendarOpenedOnADarkDesktop)
{
    const ScopedDesktopPalette darkDesktop(darkDesktopPalette());
    expectThePeriodCalendarReadsInFull(QStringLiteral("period calendar on a dark desktop"));
}

TEST_P(DesktopChangeTextTest, TheScreensScrollBar)
{
    expectTheScrollBarHandleStandsOut(QStringLiteral("scroll bar"));
}

TEST_P(DesktopChangeTextTest, TheScreensScrollBarOnADarkDesktop)
{
    const ScopedDesktopPalette darkDesktop(darkDesktopPalette());
    expectTheScrollBarHandleStandsOut(QStringLiteral("scroll bar on a dark desktop"));
}

INSTANTIATE_TEST_SUITE_P(DesktopChanges, DesktopChangeTextTest,
                         ::testing::Values(DesktopChangeCase{"palette", DesktopChange::palette},
                                           DesktopChangeCase{"style", DesktopChange::style},
                                           DesktopChangeCase{"themeReload", DesktopChange::themeReload}),
                         TestNames::ByName());

// A style the desktop puts in place of the application's keeps the program's quick tool tips over it.
TEST(OwnLookKeeper, AStyleTheDesktopSetsKeepsTheQuickToolTips)
{
    const QString styleBefore = QApplication::style()->name();
    {
        const OwnLookKeeper keeper;
        EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), ToolTipStyle::wakeUpDelayMs);
        QWidget window;
        window.show();
        for (const QString& desktopStyle : {QStringLiteral("Windows"), QStringLiteral("Fusion")}) {
            QApplication::setStyle(desktopStyle);
            QApplication::processEvents();
            const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
            ASSERT_NE(style, nullptr) << desktopStyle.toStdString();
            EXPECT_EQ(style->baseStyle()->name().toLower(), desktopStyle.toLower());
            EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), ToolTipStyle::wakeUpDelayMs);
        }
    }
    QApplication::setStyle(styleBefore);
}

} // namespace
