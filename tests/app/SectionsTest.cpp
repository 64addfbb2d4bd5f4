// The window with the real classes of its five screens and the eight panes of its Advanced and
// Settings sections: switching through all of them, the panes made once on first choice, the
// Console and Feedback buttons, the refresh rule and the support mail.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelFixture.h"

#include "app/SupportMail.h"
#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ToolbarButton.h"
#include "app/window/ToolbarViewController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/Localizer.h"
#include "core/State.h"
#include "projects/ProjectsController.h"
#include "reports/DashboardController.h"
#include "reports/DetailedHistoryController.h"
#include "settings/AlertsController.h"
#include "settings/ContainersController.h"
#include "settings/ExportController.h"
#include "settings/RulesController.h"
#include "settings/SettingsAppController.h"
#include "settings/SettingsTrackingController.h"
#include "settings/SettingsViewModel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/JournalController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/SettingsManualTimeController.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimesheetController.h"
#include "timesheet/TimesheetSharedViewModel.h"

#include "core/BuildInfo.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QSysInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Runs the event loop twice, so that events posted while the first pass works through the queue
// are also handled before a test reads the window.
void processEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Builds a real WindowController on the model that ModelFixture starts, then shows it. Alerts go
// to FakeDialogs. URLs go to a recorder instead of the desktop. Each test reads the sections and
// the State through the accessors below.
class SectionsTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        // The model has to be started before the window is built, because WindowViewModel takes
        // *model. The state check lets state() dereference without further tests.
        start();
        ASSERT_NE(model->state(), nullptr);
        // The opener appends each URL it is handed to openedUrls, then answers with opensUrls. A
        // test sets opensUrls to false to act as a desktop that cannot open the URL.
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model),
                                                    ScreenServices{dialogs,
                                                                   [this](const QUrl& url) {
                                                                       openedUrls.append(url);
                                                                       return opensUrls;
                                                                   },
                                                                   {}});
        // The window is shown and the events are run, so that the visibility checks in the tests
        // see the screens as a user would.
        window->show();
        processEvents();
    }

    // A click on the section's tab.
    static void chooseTab(SectionController& section, int segment)
    {
        // Does what a click does: it sets the control's selection, then emits the signal a click
        // sends. The events are run afterwards so that the pane change has settled before the
        // caller looks.
        section.tabSelection()->setSelectedSegment(segment);
        emit section.tabSelection()->segmentClicked(segment);
        processEvents();
    }
    // These accessors assume that the window made both sections. state() relies on the check made
    // in SetUp.
    AdvancedController& advanced() const { return *window->advanced(); }
    SettingsController& settings() const { return *window->settings(); }
    State& state() const { return *model->state(); }

    // Every alert the window shows is kept, so tests can count them and read their messages.
    FakeDialogs dialogs;
    // Holds every URL passed to the opener, in order. The feedback tests tell the mail link from
    // the fallback page by this order.
    QList<QUrl> openedUrls;
    bool opensUrls = true;
    std::unique_ptr<WindowController> window;
};

// The pane shown is of the class and view identifier the tab calls for, visible under the tabs and
// holds a view model.
template <typename Pane>::testing::AssertionResult showsPane(const SectionController& section, const char* identifier)
{
    // The checks run in order, and the first that fails names its reason. The pane must be of the
    // right class, visible, and a direct child of the section; a pane nested deeper fails. It must
    // carry the expected "identifier" property and have a view model.
    auto* pane = qobject_cast<Pane*>(section.currentController());
    if (!pane)
        return ::testing::AssertionFailure() << "the shown pane is not a " << Pane::staticMetaObject.className();
    if (!pane->isVisible() || pane->parentWidget() != &section)
        return ::testing::AssertionFailure() << identifier << " is not shown in its section";
    if (pane->property("identifier").toString() != QString::fromLatin1(identifier))
        return ::testing::AssertionFailure() << "identifier " << pane->property("identifier").toString().toStdString();
    if (!pane->viewModel())
        return ::testing::AssertionFailure() << identifier << " has no view model";
    return ::testing::AssertionSuccess();
}

TEST_F(SectionsTest, EveryScreenAndEveryPaneIsReachedThroughTheRealClasses)
{
    // The two report screens are checked for a view model before any navigation.
    ToolbarViewController& toolbar = *window->toolbarController();
    EXPECT_NE(window->dashboard()->viewModel(), nullptr);
    EXPECT_NE(window->detailedHistory()->viewModel(), nullptr);

    // The toolbar, the View menu's tags and its shortcuts pick the five screens in order.
    const std::pair<WindowScreen, ToolbarButton*> screens[] = {{WindowScreen::dashboard, toolbar.dashboardBtn()},
                                                               {WindowScreen::detailedHistory, toolbar.historyBtn()},
                                                               {WindowScreen::timesheet, toolbar.timesheetBtn()},
                                                               {WindowScreen::advanced, toolbar.advancedBtn()},
                                                               {WindowScreen::settings, toolbar.settingsBtn()}};
    // Each screen is chosen by its View menu tag. Its toolbar button must then be checked, and its
    // widget visible.
    for (const auto& [screen, button] : screens) {
        window->onMenuItems(WindowNavigation::menuTag(screen));
        processEvents();
        EXPECT_EQ(window->currentScreen(), screen);
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(window->screen(screen)->isVisible());
    }
    // The loop ends on Settings, the last of the five, so the next tag wraps round to the
    // Dashboard.
    window->onMenuItems(WindowNavigation::nextTag);
    EXPECT_EQ(window->currentScreen(), WindowScreen::dashboard);

    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::advanced));
    processEvents();
    // The frame is taken once Advanced is shown. It is compared after four tab changes that go
    // through every pane and back to Projects.
    const QRect advancedFrame = window->geometry();
    EXPECT_TRUE(showsPane<ProjectsController>(advanced(), "projects-root-view"));
    chooseTab(advanced(), AdvancedController::rulesSegment);
    EXPECT_TRUE(showsPane<RulesController>(advanced(), "rules-root-view"));
    chooseTab(advanced(), AdvancedController::containersSegment);
    EXPECT_TRUE(showsPane<ContainersController>(advanced(), "containers-root-view"));
    chooseTab(advanced(), AdvancedController::exportSegment);
    EXPECT_TRUE(showsPane<ExportController>(advanced(), "export-root-view"));
    chooseTab(advanced(), AdvancedController::projectsSegment);
    EXPECT_TRUE(showsPane<ProjectsController>(advanced(), "projects-root-view"));
    // A tab change keeps the window's frame.
    EXPECT_EQ(window->geometry(), advancedFrame);

    // This time Settings is reached through a toolbar click rather than a menu tag.
    toolbar.settingsBtn()->click();
    processEvents();
    const QRect settingsFrame = window->geometry();
    EXPECT_TRUE(showsPane<SettingsAppController>(settings(), "settings-app-root-view"));
    chooseTab(settings(), SettingsController::trackingSegment);
    EXPECT_TRUE(showsPane<SettingsTrackingController>(settings(), "settings-tracking-root-view"));
    chooseTab(settings(), SettingsController::alertsSegment);
    EXPECT_TRUE(showsPane<AlertsController>(settings(), "alerts-root-view"));
    chooseTab(settings(), SettingsController::manualTimeSegment);
    EXPECT_TRUE(showsPane<SettingsManualTimeController>(settings(), "settings-manual-time-root-view"));
    EXPECT_EQ(window->geometry(), settingsFrame);

    // "showTimesheet" still leads to the timesheet from anywhere.
    center.post(Notifications::showTimesheet, nullptr, {{Notifications::timestampKey, startTime}});
    // No events are run after the post, so the screen switch and the time range must happen while
    // the notification is being posted.
    EXPECT_EQ(window->currentScreen(), WindowScreen::timesheet);
    EXPECT_EQ(window->timesheet()->timesheetSharedViewModel()->currentTimeRange().start, startTime);
    // After the notification, the timesheet shows its hours pane before any tab is chosen.
    EXPECT_TRUE(showsPane<HrTimesheetController>(*window->timesheet(), "hours-timesheet-root-view"));
    chooseTab(*window->timesheet(), TimesheetController::timelineSegment);
    EXPECT_TRUE(showsPane<TimelineController>(*window->timesheet(), "timeline-root-view"));
    chooseTab(*window->timesheet(), TimesheetController::projectManagerSegment);
    EXPECT_TRUE(showsPane<ProjectManagerController>(*window->timesheet(), "project-manager-root-view"));
    chooseTab(*window->timesheet(), TimesheetController::journalSegment);
    EXPECT_TRUE(showsPane<JournalController>(*window->timesheet(), "journal-root-view"));
}

TEST_F(SectionsTest, APaneIsMadeOnItsFirstChoiceAndKeptWithItsViewModel)
{
    // Only the pane of the first tab exists once Advanced opens. Rules has no controller until its
    // tab is chosen.
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::advanced));
    processEvents();
    // Only the tab shown first has its pane.
    EXPECT_EQ(advanced().findChildren<ProjectsController*>().size(), 1);
    EXPECT_TRUE(advanced().findChildren<RulesController*>().isEmpty());

    // Rules is chosen twice in a row, then left for Export and chosen again. Each repeat must
    // reuse the one controller and its view model, not build another.
    chooseTab(advanced(), AdvancedController::rulesSegment);
    RulesController* rules = advanced().rulesController();
    RulesViewModel* rulesViewModel = rules->viewModel();
    chooseTab(advanced(), AdvancedController::rulesSegment);
    chooseTab(advanced(), AdvancedController::exportSegment);
    chooseTab(advanced(), AdvancedController::rulesSegment);
    EXPECT_EQ(advanced().findChildren<RulesController*>().size(), 1);
    EXPECT_EQ(advanced().currentController(), rules);
    EXPECT_EQ(rules->viewModel(), rulesViewModel);
    // The kept view model still refers to the fixture's model.
    EXPECT_EQ(&rulesViewModel->model(), model.get());
}

TEST_F(SectionsTest, TheAppAndTrackingPanesShareTheSectionsViewModel)
{
    // App and Tracking must point at the section's own view model, and that view model must hold
    // the model's State.
    ASSERT_NE(settings().viewModel(), nullptr);
    EXPECT_EQ(settings().settingsAppController()->viewModel(), settings().viewModel());
    EXPECT_EQ(settings().settingsTrackingController()->viewModel(), settings().viewModel());
    EXPECT_EQ(settings().viewModel()->state(), model->state());
    // The other two have their own.
    EXPECT_NE(settings().alertsController()->viewModel(), nullptr);
    EXPECT_NE(settings().manualTimeController()->viewModel(), nullptr);
}

TEST_F(SectionsTest, ConsoleAndFeedbackShowOnTheAppAndTrackingTabsOnly)
{
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    processEvents();
    // The order alternates shown and hidden: App, then Alerts, then Tracking, then Manual Time.
    // Each step therefore flips both buttons, so a state left over from the tab before would fail.
    const std::pair<int, bool> tabs[] = {{SettingsController::appSegment, true},
                                         {SettingsController::alertsSegment, false},
                                         {SettingsController::trackingSegment, true},
                                         {SettingsController::manualTimeSegment, false}};
    for (const auto& [segment, shown] : tabs) {
        chooseTab(settings(), segment);
        EXPECT_EQ(settings().consoleBtn()->isVisible(), shown) << segment;
        EXPECT_EQ(settings().feedbackBtn()->isVisible(), shown) << segment;
    }
}

TEST_F(SectionsTest, ButtonsFollowTheTabAlsoRightAfterTheSectionLoads)
{
    // A section whose tab control starts on the Alerts tab.
    WindowController other(std::make_unique<WindowViewModel>(*model), ScreenServices{dialogs, {}, {}});
    other.settings()->tabSelection()->setSelectedSegment(SettingsController::alertsSegment);
    other.show();
    other.onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    processEvents();
    // The switch loads the section's view. The buttons must already be hidden at that first load,
    // with no tab click in between.
    EXPECT_TRUE(other.settings()->isViewLoaded());
    EXPECT_TRUE(showsPane<AlertsController>(*other.settings(), "alerts-root-view"));
    EXPECT_FALSE(other.settings()->consoleBtn()->isVisible());
    EXPECT_FALSE(other.settings()->feedbackBtn()->isVisible());
}

TEST_F(SectionsTest, ConsoleButtonAsksTheProgramForTheConsole)
{
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    processEvents();
    // The spy is made before the click. The count must be exactly one right after the click, so
    // the post happens during the click itself.
    QSignalSpy posted(&center, &NotificationCenter::posted);
    settings().consoleBtn()->click();
    ASSERT_EQ(posted.size(), 1);
    // The notification's name comes as the first argument of posted.
    EXPECT_EQ(posted.at(0).at(0).toString(), Notifications::showConsoleWindow);
}

TEST_F(SectionsTest, AdvancedRefreshesItsProjectsPaneOnlyWhileItIsShown)
{
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::advanced));
    processEvents();
    // The spy watches the Projects pane that is shown first.
    QSignalSpy refreshes(advanced().projectsController(), &ProjectsController::refreshed);
    // While Projects is shown, one section refresh gives one refreshed signal.
    advanced().refresh();
    EXPECT_EQ(refreshes.size(), 1);
    // Once Containers is shown, neither the section's refresh nor the window's refreshCurrentTab
    // reaches Projects, so the count stays at one.
    chooseTab(advanced(), AdvancedController::containersSegment);
    advanced().refresh();
    window->refreshCurrentTab();
    EXPECT_EQ(refreshes.size(), 1);
}

TEST(SectionWithoutRoot, MakesNoPaneAndSaysSo)
{
    FakeDialogs dialogs;
    // This section is built from services alone, with no root view model. Loading it makes no pane
    // and logs the two lines checked below.
    AdvancedController section(ScreenServices{dialogs, {}, {}});
    LogCapture log;
    section.loadViewIfNeeded();
    EXPECT_EQ(section.currentController(), nullptr);
    EXPECT_EQ(log.lines(),
              (QStringList{QStringLiteral("~x~> AdvancedController without its root view model - no pane made"),
                           QStringLiteral("~x~> Can't find next controller!")}));
}

// daysOff lists day numbers from 1 to 7, and the case names make 1 Sunday and 7 Saturday. flags
// has one character per day, starting with Sunday.
struct DaysCase {
    const char* name;
    QList<int> daysOff;
    const char* flags;
};

class DaysToObserveTest : public SectionsTest, public ::testing::WithParamInterface<DaysCase> {};

// Each listed day is turned off in the State. For example, WorkingWeek turns off 1 and 7, which
// clears the first and last characters: "0111110".
TEST_P(DaysToObserveTest, SevenFlagsFromSundayOn)
{
    for (const int day : GetParam().daysOff)
        state().changeDayToObserve(day, false);
    EXPECT_EQ(settings().daysToObserveFlagString(), QString::fromLatin1(GetParam().flags));
}

INSTANTIATE_TEST_SUITE_P(Sections, DaysToObserveTest,
                         ::testing::Values(DaysCase{"EveryDay", {}, "1111111"},
                                           DaysCase{"WorkingWeek", {1, 7}, "0111110"},
                                           DaysCase{"SundayOff", {1}, "0111111"},
                                           DaysCase{"SaturdayOff", {7}, "1111110"},
                                           DaysCase{"OnlyWednesday", {1, 2, 3, 5, 6, 7}, "0001000"},
                                           DaysCase{"None", {1, 2, 3, 4, 5, 6, 7}, "0000000"}),
                         [](const ::testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });

TEST_F(SectionsTest, FeedbackOpensTheSupportMailWithTheSettingsFieldByField)
{
    // Each setter here feeds one line of the mail body checked below. The values differ from one
    // another, so a line that reads the wrong setting shows up.
    state().setSupportMailAddress(QStringLiteral("help@zentalo.example"));
    state().setIconMode(1);
    state().setMinutesUntilIdle(9);
    state().setMouseKeyboardMode(false);
    state().setDayStartTime(14400);
    // Turning off day 1 (Sunday) gives the flags "0111111" in the body.
    state().changeDayToObserve(1, false);
    // Only the first two figures, 3600 and 72000, appear in the body's hours line.
    state().setHoursToObserve(TimeRange{3600, 72000, 11, 0, 86399});
    state().setTrackUrls(false);
    state().setTrackYoutube(true);
    state().setTrackReddit(false);
    // Ignoring private browsers shows in the body as "Track private tabs: 0", the opposite of the
    // setting.
    state().setIgnorePrivateBrowsers(true);
    state().setTrackChats(true);

    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    processEvents();
    settings().feedbackBtn()->click();
    // opensUrls is true, so the mailto link is opened and no fallback URL follows.
    ASSERT_EQ(openedUrls.size(), 1);
    const QUrl mail = openedUrls.first();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("help@zentalo.example"));
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Zentalo Support and Feedback"));
    // The body is split on line breaks. It must start with two empty lines and the marker, and
    // each later line is checked on its own.
    const QStringList body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).split(QLatin1Char('\n'));
    const QStringList expected = {
        QString(),
        QString(),
        QStringLiteral("########"),
        Localizer::text(QStringLiteral("settings.feedback.please")),
        QStringLiteral("App: %1 / %2").arg(BuildInfo::version(), BuildInfo::buildNumber()),
        QStringLiteral("OS: %1").arg(QSysInfo::prettyProductName()),
        QStringLiteral("Language: en_US"),
        QStringLiteral("Accessibility access: 1"),
        QStringLiteral("Icon mode: 1"),
        QStringLiteral("Minutes until idle: 9"),
        QStringLiteral("Advanced idle detection: 0"),
        QStringLiteral("Day start time: 14400"),
        QStringLiteral("Days to observe (flags): 0111111"),
        QStringLiteral("Hours to observe (in seconds): from 3600 to 72000"),
        QStringLiteral("Track URLs: 0"),
        QStringLiteral("Track YouTube: 1"),
        QStringLiteral("Track Reddit: 0"),
        QStringLiteral("Track private tabs: 0"),
        QStringLiteral("Track chats: 1"),
    };
    // The sizes are compared first, so the loop's indexes stay within both lists.
    ASSERT_EQ(body.size(), expected.size());
    for (qsizetype line = 0; line < expected.size(); ++line)
        EXPECT_EQ(body.at(line), expected.at(line)) << "line " << line;
    EXPECT_FALSE(expected.at(3).isEmpty());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(SectionsTest, WithoutASupportAddressFeedbackSaysSoAndOpensNothing)
{
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    processEvents();
    // No support address has been set, so the click opens nothing and shows exactly one alert.
    settings().feedbackBtn()->click();
    EXPECT_TRUE(openedUrls.isEmpty());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message,
              Localizer::text(QStringLiteral("settings.feedback.no-address.alert.message")));
    EXPECT_FALSE(dialogs.shownAlerts().first().message.isEmpty());
}

TEST_F(SectionsTest, AnAddressThatWouldChangeTheMailIsRefusedAndLogged)
{
    // The address carries a query that would add a recipient. The handler is called directly,
    // without showing the Settings screen.
    state().setSupportMailAddress(QStringLiteral("help@zentalo.example?bcc=someone@else.example"));
    LogCapture log;
    settings().onFeedbackBtn();
    EXPECT_TRUE(openedUrls.isEmpty());
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> The support mail address in the settings is not usable")});
}

TEST_F(SectionsTest, WithoutAMailProgramFeedbackOpensTheContactPage)
{
    state().setSupportMailAddress(QStringLiteral("help@zentalo.example"));
    // The opener answers false, so after the mailto attempt the contact page is opened as the
    // second URL.
    opensUrls = false;
    settings().onFeedbackBtn();
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_EQ(openedUrls.at(0).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(openedUrls.at(1), SupportMail::contactPage());
}

// An address, and whether SupportMail must accept it.
struct AddressCase {
    const char* name;
    const char* address;
    bool usable;
};

class SupportAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SupportAddressTest, OnlyAPlainAddressIsUsed)
{
    // Both functions must agree: mailUrl gives a value only for an address that isUsableAddress
    // accepts.
    EXPECT_EQ(SupportMail::isUsableAddress(QString::fromUtf8(GetParam().address)), GetParam().usable);
    EXPECT_EQ(SupportMail::mailUrl(QString::fromUtf8(GetParam().address), QStringLiteral("s"), QStringLiteral("b"))
                  .has_value(),
              GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(
    SupportMail, SupportAddressTest,
    ::testing::Values(AddressCase{"Plain", "help@zentalo.example", true},
                      AddressCase{"PlusAndDots", "first.last+zentalo@mail.example.org", true},
                      AddressCase{"Empty", "", false}, AddressCase{"NoAt", "help.zentalo.example", false},
                      AddressCase{"TwoAts", "help@zentalo@example", false},
                      AddressCase{"NoDomainDot", "help@localhost", false},
                      AddressCase{"Query", "help@zentalo.example?cc=a@b.example", false},
                      AddressCase{"SecondRecipient", "help@zentalo.example,other@b.example", false},
                      AddressCase{"Blank", "help @zentalo.example", false},
                      AddressCase{"LineBreak", "help@zentalo.example\nBcc: a@b.example", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(SupportMail, SubjectAndBodySurviveEncodingWhateverTheyHold)
{
    // The body holds every character that has a meaning in a URL query, plus a line break,
    // non-ASCII letters and a bare percent sign.
    const QString body = QStringLiteral("a&b=c#d+e %20 ?x\n\u00e4\u00df 100%");
    const std::optional<QUrl> mail =
        SupportMail::mailUrl(QStringLiteral("help@zentalo.example"), QStringLiteral("Re: a&b"), body);
    ASSERT_TRUE(mail);
    // One '?' before the query, and one '&' between the subject and body fields. Every '&', '?'
    // and '#' from the texts must therefore come out escaped.
    const QByteArray encoded = mail->toEncoded();
    // Nothing in the texts ends the query, starts a fragment or adds a field.
    EXPECT_EQ(encoded.count('#'), 0);
    EXPECT_EQ(encoded.count('&'), 1);
    EXPECT_EQ(encoded.count('?'), 1);
    // Once decoded, subject and body come back exactly as given.
    const QUrlQuery query(*mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Re: a&b"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

} // namespace
