/*
 * Tests the popover machinery and the screen controllers built on it. DelayedPopoverCall holds a
 * requested opening while a popover is shown and runs it on the event-loop turn after the
 * disappearance is reported. CustomPopover places itself with pure arithmetic, opens as a
 * Qt::Popup window or as a notice inside a window, and reports its closing to the content one turn
 * later. Table screens send row clicks through requestPopover, so a second editor waits for the
 * first to close. Most tests close a popover and then drain the event loop before they check what
 * the content was told.
 */
#include "KitTestSupport.h"
#include "LogCapture.h"
#include "TestNames.h"

#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/DelayedPopoverCall.h"
#include "shell/base/DelayedPopoverController.h"
#include "shell/base/PopoverContent.h"
#include "shell/base/SectionController.h"
#include "shell/base/TableContainerController.h"
#include "shell/base/UpdatableController.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCompleter>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>

namespace {

// Drains the event loop twice. The tests expect the closing to be reported on one turn and a kept
// opening to run on the turn after that report, so one turn can leave the second step undone.
void processEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// With false as the second argument the request runs inside request() itself, and nothing is left
// pending.
TEST(DelayedPopoverCall, RunsAtOnceWhenNothingIsOpen)
{
    DelayedPopoverCall delayed;
    int runs = 0;
    delayed.request([&] { ++runs; }, false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(delayed.hasPendingCall());
}

// With true the call is only kept, and each newer request overwrites the kept one, so only
// "second" may ever run.
TEST(DelayedPopoverCall, KeptWhileActiveAndRunOnceOnTheTurnAfterTheDisappearance)
{
    DelayedPopoverCall delayed;
    QStringList calls;
    delayed.request([&] { calls << QStringLiteral("first"); }, true);
    // A newer request replaces the kept one.
    delayed.request([&] { calls << QStringLiteral("second"); }, true);
    EXPECT_TRUE(delayed.hasPendingCall());
    EXPECT_TRUE(calls.isEmpty());

    // The disappearance clears the pending state at once but leaves the run to a later turn, so
    // the new popover does not open while the old one is still being torn down.
    delayed.onPopoverViewDisappeared();
    EXPECT_FALSE(delayed.hasPendingCall());
    EXPECT_TRUE(calls.isEmpty()) << "the opening runs on the next turn, not inside the disappearance";
    processEvents();
    EXPECT_EQ(calls, QStringList{QStringLiteral("second")});

    // A second disappearance with nothing kept must not run "second" again, so the list stays at
    // one entry.
    delayed.onPopoverViewDisappeared();
    processEvents();
    EXPECT_EQ(calls.size(), 1);
}

// With nothing kept, the disappearance calls the clean-up set by setOnNothingPending,
// synchronously and exactly once.
TEST(DelayedPopoverCall, NothingKeptRunsTheCleanUp)
{
    DelayedPopoverCall delayed;
    int cleanUps = 0;
    delayed.setOnNothingPending([&] { ++cleanUps; });
    delayed.onPopoverViewDisappeared();
    EXPECT_EQ(cleanUps, 1);
}

// Worked numbers with a 4 px gap. For an anchor at x 400, width 100, the centre is 450, so a
// 200-wide popover starts at 450 - 100 = 350. Near the left edge, anchor x 0 and width 20 give a
// centre of 10 and a start of 10 - 100 = -90, which is clamped to the screen's left, 0.
TEST(CustomPopoverPlacement, BelowCentredFlippedAboveAndKeptOnScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 100);
    // Below: the anchor ends at y 100 + 20 = 120, and adding the 4 px gap gives a top of 124.
    EXPECT_EQ(CustomPopover::placement(QRect(400, 100, 100, 20), size, screen, CustomPopover::Edge::below),
              QPoint(350, 124));
    // No room below: above the anchor.
    EXPECT_EQ(CustomPopover::placement(QRect(400, 750, 100, 20), size, screen, CustomPopover::Edge::below),
              QPoint(350, 646));
    // Flipped case: below an anchor at y 750 the popover would span 774 to 874, past the screen's
    // 800, so it goes above at 750 - 4 - 100 = 646. Asked for above at y 300, it lands at 300 - 4
    // - 100 = 196.
    EXPECT_EQ(CustomPopover::placement(QRect(400, 300, 100, 20), size, screen, CustomPopover::Edge::above),
              QPoint(350, 196));
    // Near the left edge: kept inside.
    EXPECT_EQ(CustomPopover::placement(QRect(0, 100, 20, 20), size, screen, CustomPopover::Edge::below).x(), 0);
}

// One row of the table-driven placement test: the anchor and preferred edge in screen-local
// coordinates, and the top-left expected before the origin shift.
struct PlacementCase {
    const char* name;
    QRect anchor;
    CustomPopover::Edge edge;
    QPoint expected;
};

class CustomPopoverPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// A 200 x 100 popover on a 1000 x 800 screen whose origin is not the desktop's, 4 px from its anchor.
TEST_P(CustomPopoverPlacementTest, OnThePreferredSideFlippedWhenOnlyTheOtherFitsAndKeptOnScreen)
{
    const PlacementCase& c = GetParam();
    // Both the anchor and the screen are shifted by this origin, and so is the expected point.
    // Placement must therefore measure against the screen rectangle it is given, not against the
    // desktop's zero.
    const QPoint origin(1000, 50);
    EXPECT_EQ(
        CustomPopover::placement(c.anchor.translated(origin), QSize(200, 100), QRect(origin, QSize(1000, 800)), c.edge),
        c.expected + origin);
}

// Worked cases. Right of x 300..399 gives 400 + 4 = 404. Right of an anchor at 750 would end at
// 854 + 200 > 1000, so it goes left at 750 - 4 - 200 = 546. Left of x 100 would start at -104, so
// it goes right at 204. A 900-wide anchor fits on neither side, so it stays right and is clamped
// to 1000 - 200 = 800. At y 780 the bottom would reach 880, so it is pulled up to 700. Above y 50
// would start at -54, so it goes below at 74.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomPopoverPlacementTest,
    ::testing::Values(
        PlacementCase{"BelowCentred", QRect(400, 100, 100, 20), CustomPopover::Edge::below, QPoint(350, 124)},
        PlacementCase{"NoRoomAboveSoBelow", QRect(400, 50, 100, 20), CustomPopover::Edge::above, QPoint(350, 74)},
        // Beside the anchor, level with its top: never up over what stands above it.
        PlacementCase{"RightLevelWithTheAnchor", QRect(300, 300, 100, 20), CustomPopover::Edge::right,
                      QPoint(404, 300)},
        PlacementCase{"NoRoomRightSoLeft", QRect(750, 300, 100, 20), CustomPopover::Edge::right, QPoint(546, 300)},
        PlacementCase{"LeftLevelWithTheAnchor", QRect(300, 300, 100, 20), CustomPopover::Edge::left, QPoint(96, 300)},
        PlacementCase{"NoRoomLeftSoRight", QRect(100, 300, 100, 20), CustomPopover::Edge::left, QPoint(204, 300)},
        // Room on neither side: the preferred side, pulled back onto the screen.
        PlacementCase{"NoRoomEitherSideKeptOnScreen", QRect(50, 300, 900, 20), CustomPopover::Edge::right,
                      QPoint(800, 300)},
        PlacementCase{"LeftAtTheBottomKeptOnScreen", QRect(300, 780, 100, 20), CustomPopover::Edge::left,
                      QPoint(96, 700)},
        PlacementCase{"RightAtTheTopKeptOnScreen", QRect(300, 0, 100, 20), CustomPopover::Edge::right, QPoint(404, 0)}),
    TestNames::ByName{});

// Records what the content is told, with whether the popover was on screen at that moment.
class RecordingContent : public DelayedPopoverController {
public:
    // The notifications in the order they arrived, read by the tests to check both the sequence
    // and the popover's visibility when each came.
    QStringList events;
    // The base runs first so the content is already set up when "appear" is recorded.
    void viewWillAppear() override
    {
        DelayedPopoverController::viewWillAppear();
        events << QStringLiteral("appear");
    }
    // Records before the base handler runs and notes whether the popover was still on screen. The
    // tests expect the plain "will-disappear", meaning the window is already hidden by the time
    // the content hears of it.
    void viewWillDisappear() override
    {
        events << (popover()->isVisible() ? QStringLiteral("will-disappear while shown")
                                          : QStringLiteral("will-disappear"));
        DelayedPopoverController::viewWillDisappear();
    }
    // The base runs first, so "did-disappear" is recorded after the content has been deactivated.
    void viewDidDisappear() override
    {
        DelayedPopoverController::viewDidDisappear();
        events << QStringLiteral("did-disappear");
    }
};

// Shows a plain 300 x 200 top-level widget before each test, so showRelativeToRect has an anchor
// that is on screen.
class PopoverFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        anchor.resize(300, 200);
        anchor.show();
    }

    QWidget anchor;
};

// An anchor that was never shown, or a null one, makes showRelativeToRect return false. The
// popover stays hidden and the content is told nothing, not even "appear".
TEST_F(PopoverFixture, NotShownForAnAnchorOffScreen)
{
    QWidget hidden;
    auto* content = new RecordingContent;
    CustomPopover popover(content);
    EXPECT_FALSE(popover.showRelativeToRect(QRect(0, 0, 10, 10), &hidden));
    EXPECT_FALSE(popover.showRelativeToRect(QRect(0, 0, 10, 10), nullptr));
    EXPECT_FALSE(popover.isVisible());
    EXPECT_TRUE(content->events.isEmpty());
}

// Closing hides the window at once, but the content stays active and its callbacks stay silent
// until the next turn. By the time the did-disappear callback runs, active() already reads false.
TEST_F(PopoverFixture, ContentIsActiveWhileShownAndHearsOfTheClosingOnlyAfterIt)
{
    auto* content = new RecordingContent;
    CustomPopover popover(content);
    EXPECT_EQ(content->popover(), &popover);
    int willDisappear = 0;
    bool activeAtDidDisappear = true;
    content->setOnViewWillDisappear([&] { ++willDisappear; });
    content->setOnViewDidDisappear([&] { activeAtDidDisappear = content->active(); });

    ASSERT_TRUE(popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor));
    EXPECT_TRUE(popover.isVisible());
    EXPECT_TRUE(content->active());
    EXPECT_EQ(popover.windowFlags() & Qt::Popup, Qt::Popup);

    popover.close();
    EXPECT_TRUE(content->active()) << "the content hears of the closing on the next turn";
    EXPECT_EQ(willDisappear, 0);
    processEvents();
    EXPECT_FALSE(content->active());
    EXPECT_FALSE(activeAtDidDisappear);
    EXPECT_EQ(willDisappear, 1);
    EXPECT_EQ(content->events, (QStringList{QStringLiteral("appear"), QStringLiteral("will-disappear"),
                                            QStringLiteral("did-disappear")}));
}

// A reopening that comes before the deferred closing report still lets the report arrive first.
// The content sees a complete close cycle before the second "appear" and ends active.
TEST_F(PopoverFixture, ReopenedBeforeTheClosingWasReportedStillHearsItFirst)
{
    auto* content = new RecordingContent;
    CustomPopover popover(content);
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    popover.close();
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    processEvents();
    EXPECT_EQ(content->events, (QStringList{QStringLiteral("appear"), QStringLiteral("will-disappear"),
                                            QStringLiteral("did-disappear"), QStringLiteral("appear")}));
    EXPECT_TRUE(content->active());
}

// closeWithButton hides the popover synchronously and sets the flag. The flag is cleared when the
// popover is shown again, so it describes only the latest closing.
TEST_F(PopoverFixture, ClosedWithAButtonIsForgottenOnReopening)
{
    auto* content = new RecordingContent;
    CustomPopover popover(content);
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    content->closeWithButton();
    EXPECT_TRUE(content->wasClosedWithButton());
    EXPECT_FALSE(popover.isVisible());
    processEvents();
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    EXPECT_FALSE(content->wasClosedWithButton());
}

// A push button and a read-only line edit do not count as fields. Focus goes to the content's
// dummy field, which sits entirely left of the content (its right edge is negative), so no visible
// widget looks focused.
TEST_F(PopoverFixture, WithoutAFieldNoVisibleWidgetHoldsTheFocusWhenItOpens)
{
    auto* content = new RecordingContent;
    auto* layout = new QVBoxLayout(content);
    auto* button = new QPushButton(QStringLiteral("Add"), content);
    auto* readOnly = new QLineEdit(QStringLiteral("shown only"), content);
    readOnly->setReadOnly(true);
    layout->addWidget(button);
    layout->addWidget(readOnly);
    CustomPopover popover(content);
    button->setFocus();
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    EXPECT_EQ(content->focusWidget(), content->dummyField());
    EXPECT_LT(content->dummyField()->geometry().right(), 0);
}

// A column of widgets as an editing popover lays them out: the first field that takes typing is
// the topmost one, or the leftmost of a row, that is shown and enabled.
class FieldsContent : public RecordingContent {
public:
    // The members below are initialised before this body runs, so every widget already exists when
    // it is laid out. Expected first field: the label, the hidden edit, the disabled edit and the
    // Colour button are all skipped, leaving name, the leftmost editable widget of the row.
    FieldsContent()
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QLabel(QStringLiteral("Edit Project"), this));
        hidden->hide();
        disabled->setEnabled(false);
        column->addWidget(hidden);
        column->addWidget(disabled);
        auto* row = new QHBoxLayout();
        row->addWidget(new QPushButton(QStringLiteral("Colour"), this));
        row->addWidget(name);
        row->addWidget(rate);
        column->addLayout(row);
        column->addWidget(time);
    }
    QLineEdit* hidden = new QLineEdit(QStringLiteral("hidden"), this);
    QLineEdit* disabled = new QLineEdit(QStringLiteral("disabled"), this);
    QLineEdit* name = new QLineEdit(QStringLiteral("Website"), this);
    QLineEdit* rate = new QLineEdit(QStringLiteral("80"), this);
    QTimeEdit* time = new QTimeEdit(QTime(1, 0), this);
};

// Focus lands on name with its whole text selected, so typing "Blog" replaces "Website" instead of
// extending it.
TEST_F(PopoverFixture, TheFirstFieldHasTheFocusWithItsTextSelectedSoTypingReplacesIt)
{
    auto* content = new FieldsContent;
    CustomPopover popover(content);
    ASSERT_TRUE(popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor));
    EXPECT_EQ(content->firstField(), content->name);
    EXPECT_EQ(content->focusWidget(), content->name);
    EXPECT_EQ(content->name->selectedText(), QStringLiteral("Website"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Blog"));
    EXPECT_EQ(content->name->text(), QStringLiteral("Blog"));

    // Opened again after the first field was hidden: the next one.
    popover.close();
    processEvents();
    content->name->hide();
    content->rate->hide();
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    EXPECT_EQ(content->focusWidget(), content->time);
}

// Escape with a list open inside a popover (a pop-up button's, a combo box's, its completion, a
// calendar's month menu) closes only the list: the popover stays with what was filled in. A second
// Escape closes the popover. The keys go where the desktop sends them: to the popover's window, which
// holds the keyboard while its lists are open.
struct OpenListCase {
    // Label for the instantiated case, passed in each Values entry alongside the opener.
    const char* name;
    // Opens the list inside the content; gives the list's window.
    std::function<QWidget*(QWidget& content)> open;
};

// Parameterised over the ways a list can open inside a popover; the fixture's shown anchor is
// reused.
class EscapeOnAnOpenListTest : public PopoverFixture, public ::testing::WithParamInterface<OpenListCase> {};

TEST_P(EscapeOnAnOpenListTest, ClosesOnlyTheListAndASecondEscapeThePopover)
{
    auto* content = new RecordingContent;
    auto* layout = new QVBoxLayout(content);
    auto* name = new QLineEdit(content);
    layout->addWidget(name);
    CustomPopover popover(content);
    ASSERT_TRUE(popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor));
    QTest::keyClicks(name, QStringLiteral("Half filled"));

    // The opener may return before the list is mapped, so the test waits for it. Asserting that
    // the list is the active popup confirms it sits above the popover's own popup window.
    QWidget* list = GetParam().open(*content);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    ASSERT_EQ(QApplication::activePopupWidget(), list);

    // Escape goes to the popover's window, as the desktop would send it, and not to the list. The
    // popover is therefore what must pass the key on to the list it holds.
    QTest::keyClick(popover.windowHandle(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(popover.isVisible());
    EXPECT_TRUE(content->active());
    EXPECT_EQ(name->text(), QStringLiteral("Half filled"));

    QTest::keyClick(popover.windowHandle(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(popover.isVisible());
}

// Opens the drop-down and returns the window holding its view. That window, not the view, is what
// becomes the active popup.
QWidget* openedList(QComboBox& box)
{
    box.showPopup();
    return box.view()->window();
}

INSTANTIATE_TEST_SUITE_P(
    Popover, EscapeOnAnOpenListTest,
    ::testing::Values(
        OpenListCase{"PopUpButton",
                     [](QWidget& content) -> QWidget* {
                         // Three tagged choices, so the list has rows to show.
                         auto* box = new StyledPopUpButton(&content);
                         for (int tag = 1; tag <= 3; ++tag)
                             box->addItemWithTag(QStringLiteral("Choice %1").arg(tag), tag);
                         content.layout()->addWidget(box);
                         box->show();
                         return openedList(*box);
                     }},
        OpenListCase{"ComboBox",
                     [](QWidget& content) -> QWidget* {
                         auto* box = new StyledCombobox(&content);
                         box->addItems({QStringLiteral("1 minute"), QStringLiteral("5 minutes")});
                         content.layout()->addWidget(box);
                         box->show();
                         return openedList(*box);
                     }},
        OpenListCase{"ComboBoxCompletion",
                     [](QWidget& content) -> QWidget* {
                         // The line edit is cleared and then given "Mo", so Monday and Monthly
                         // match and the completion popup opens; Friday does not match.
                         auto* box = new StyledCombobox(&content);
                         box->addItems({QStringLiteral("Monday"), QStringLiteral("Monthly"), QStringLiteral("Friday")});
                         box->completer()->setCompletionMode(QCompleter::PopupCompletion);
                         content.layout()->addWidget(box);
                         box->show();
                         box->setFocus();
                         box->lineEdit()->clear();
                         QTest::keyClicks(box->lineEdit(), QStringLiteral("Mo"));
                         return box->completer()->popup();
                     }},
        OpenListCase{"CalendarMonthMenu",
                     [](QWidget& content) -> QWidget* {
                         auto* calendar = new QCalendarWidget(&content);
                         content.layout()->addWidget(calendar);
                         calendar->show();
                         // Qt's calendar names its month button with this object name. A null
                         // return when the button or its menu is absent makes the ASSERT_NE above
                         // fail instead of dereferencing null.
                         auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
                         if (!month || !month->menu())
                             return nullptr;
                         // The menu opens at the button's bottom-left, mapped to global
                         // coordinates because popup() takes a screen position.
                         month->menu()->popup(month->mapToGlobal(QPoint(0, month->height())));
                         return month->menu();
                     }}),
    TestNames::ByName{});

// A multi-line note gets the focus without its text selected, and typing lands after the last
// line. Compare the line edit above, whose selected text is replaced.
TEST_F(PopoverFixture, ANoteIsWrittenOnAtItsEnd)
{
    auto* content = new RecordingContent;
    auto* layout = new QVBoxLayout(content);
    auto* note = new QPlainTextEdit(QStringLiteral("First line\nsecond line"), content);
    layout->addWidget(note);
    CustomPopover popover(content);
    popover.showRelativeToRect(QRect(10, 10, 50, 20), &anchor);
    EXPECT_EQ(content->focusWidget(), note);
    QTest::keyClicks(note, QStringLiteral(" and more"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("First line\nsecond line and more"));
}

// Where popovers open on a real screen: beside or below their anchor, wholly on the screen, also for
// an anchor at the screen's edges and when the content grows while it is open.
struct EdgeCase {
    // Label for the instantiated case, passed in each Values entry.
    const char* name;
    // The anchor's corner on the screen: -1 left or top, 1 right or bottom.
    int horizontal;
    int vertical;
    CustomPopover::Edge edge;
};

class PopoverOnScreenTest : public ::testing::TestWithParam<EdgeCase> {};

// Uses the real screen's available area, so the corners tested are the ones the desktop actually
// leaves free.
TEST_P(PopoverOnScreenTest, OpensAtItsAnchorWhollyOnScreen)
{
    const EdgeCase& c = GetParam();
    QWidget window;
    window.resize(200, 60);
    const QRect area = window.screen()->availableGeometry();
    // QRect's right and bottom are inclusive, hence right + 1 - 200 and bottom + 1 - 60 to put the
    // window flush with that corner.
    window.move(c.horizontal < 0 ? area.left() : area.right() + 1 - 200,
                c.vertical < 0 ? area.top() : area.bottom() + 1 - 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = new QPushButton(QStringLiteral("+"), &window);
    // The 26 px button sits 4 px in from the chosen corner: 170 + 26 = 196 of the 200 width, and
    // 30 + 26 = 56 of the 60 height.
    button->setGeometry(c.horizontal < 0 ? 4 : 170, c.vertical < 0 ? 4 : 30, 26, 26);
    button->show();

    auto* content = new RecordingContent;
    content->setFixedSize(240, 180);
    CustomPopover popover(content);
    ASSERT_TRUE(popover.showRelativeToRect(button->rect(), button, c.edge));
    // The anchor in global coordinates, to compare with the popover's top-level geometry.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Every placement must lie inside the available area, leave the anchor uncovered, and sit
    // exactly one gap away on the side it was put.
    const auto checkPlace = [&](const char* when) {
        const QRect frame = popover.geometry();
        EXPECT_TRUE(area.contains(frame)) << when;
        EXPECT_FALSE(frame.intersects(anchor)) << when << ": the anchor stays in sight";
        if (c.edge == CustomPopover::Edge::right || c.edge == CustomPopover::Edge::left) {
            EXPECT_TRUE(frame.left() == anchor.right() + 1 + CustomPopover::gap ||
                        frame.right() == anchor.left() - 1 - CustomPopover::gap)
                << when;
            // Level with the anchor unless the screen's bottom pushes it up.
            EXPECT_EQ(frame.top(), qMin(anchor.top(), area.bottom() + 1 - frame.height())) << when;
        } else {
            EXPECT_TRUE(frame.top() == anchor.bottom() + 1 + CustomPopover::gap ||
                        frame.bottom() == anchor.top() - 1 - CustomPopover::gap)
                << when;
        }
    };
    checkPlace("on opening");
    // A row that appears while it is open.
    content->setFixedSize(260, 260);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover.height() >= 260; }));
    checkPlace("after growing");
}

INSTANTIATE_TEST_SUITE_P(Cases, PopoverOnScreenTest,
                         ::testing::Values(EdgeCase{"RightOfAButtonAtTheTopLeft", -1, -1, CustomPopover::Edge::right},
                                           EdgeCase{"RightOfAButtonAtTheBottomRight", 1, 1, CustomPopover::Edge::right},
                                           EdgeCase{"RightOfAButtonAtTheBottomLeft", -1, 1, CustomPopover::Edge::right},
                                           EdgeCase{"BelowAButtonAtTheBottomRight", 1, 1, CustomPopover::Edge::below},
                                           EdgeCase{"BelowAButtonAtTheTopLeft", -1, -1, CustomPopover::Edge::below}),
                         TestNames::ByName{});

// What a notice says: records what it is told.
class NoticeContent : public PopoverContent {
public:
    // Derives from PopoverContent directly, so there are no base handlers to call; each override
    // only records.
    QStringList events;
    void viewWillAppear() override { events << QStringLiteral("appear"); }
    void viewWillDisappear() override { events << QStringLiteral("will-disappear"); }
    void viewDidDisappear() override { events << QStringLiteral("did-disappear"); }
};

// A window with a toolbar-like strip along its top, a field the user types into and a button, and
// a notice that can show under the strip.
class NoticeFixture : public ::testing::Test {
protected:
    // The field takes the focus last, after the window is exposed, so the tests can check that
    // showing the notice leaves the focus there.
    void SetUp() override
    {
        window.resize(500, 320);
        strip->setGeometry(0, 0, 500, 40);
        field->setGeometry(20, 260, 200, 24);
        button->setGeometry(300, 260, 120, 24);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        content->setFixedSize(240, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
    }

    // Anchors on the strip's whole rectangle in the strip's own coordinates, asking for below.
    bool showNotice() { return notice.showRelativeToRect(strip->rect(), strip, CustomPopover::Edge::below); }

    QWidget window;
    QWidget* strip = new QWidget(&window);
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Next"), &window);
    int buttonClicks = 0;
    NoticeContent* content = new NoticeContent;
    // Members initialise in declaration order. The window exists before the widgets parented to
    // it, and content exists before the notice that receives it.
    CustomPopover notice{content, &window, CustomPopover::Presentation::insideWindow};
};

// The strip ends at y 39, so the notice's top is 39 + 1 + 4 = 44, and it is centred on the strip's
// centre x. It is a child widget: no popup, no keyboard grab, no mouse grab.
TEST_F(NoticeFixture, ShowsUnderItsAnchorInsideTheWindowAndTakesNeitherTheKeyboardNorThePointer)
{
    EXPECT_FALSE(notice.isVisible()) << "a notice waits until it is asked for";
    ASSERT_TRUE(showNotice());
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(notice.isWindow());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(notice.geometry().top(), strip->geometry().bottom() + 1 + CustomPopover::gap);
    EXPECT_EQ(notice.geometry().center().x(), strip->geometry().center().x());
    // Over the window's other children.
    const QWidget* onTop = window.childAt(notice.geometry().center());
    // childAt at the notice's centre must find the notice or one of its children, proving it is
    // raised above the window's other children.
    EXPECT_TRUE(onTop == &notice || notice.isAncestorOf(onTop));

    // What the user was typing goes on where it went.
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("still typing"));
    EXPECT_EQ(field->text(), QStringLiteral("still typing"));
    EXPECT_TRUE(notice.isVisible());
}

// The tolerance of 1 allows for QRect's integer centre once the strip shrinks to 300 wide.
TEST_F(NoticeFixture, StaysInsideTheWindowWhenTheWindowChangesSize)
{
    ASSERT_TRUE(showNotice());
    window.resize(300, 200);
    strip->setGeometry(0, 0, 300, 40);
    processEvents();
    EXPECT_TRUE(window.rect().contains(notice.geometry()));
    EXPECT_NEAR(notice.geometry().center().x(), 150, 1);
}

TEST_F(NoticeFixture, NotShownInAWindowOutOfSightOrForAnAnchorElsewhere)
{
    // Qt still reports a minimized window as visible, so showNotice must check for minimizing
    // separately to return false.
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible()) << "a minimized window stays visible to Qt";
    EXPECT_FALSE(showNotice());
    window.hide();
    EXPECT_FALSE(showNotice());
    window.showNormal();
    QWidget elsewhere;
    elsewhere.show();
    // An anchor in another top-level is refused. None of the three refusals reaches the content,
    // so events stays empty until the final showing succeeds.
    EXPECT_FALSE(notice.showRelativeToRect(elsewhere.rect(), &elsewhere));
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(content->events.isEmpty());
    EXPECT_TRUE(showNotice());
}

// Hiding the window hides the notice with it but does not count as a closing. The content hears
// neither disappearance, and "appear" is not repeated on return.
TEST_F(NoticeFixture, HiddenWithItsWindowItComesBackWithIt)
{
    ASSERT_TRUE(showNotice());
    window.hide();
    processEvents();
    window.show();
    processEvents();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(content->events, QStringList{QStringLiteral("appear")});
}

// Escape typed into the window's focused field hides the notice at once. The two disappearance
// events still wait for the drained turn.
TEST_F(NoticeFixture, EscapeInTheWindowClosesIt)
{
    ASSERT_TRUE(showNotice());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(notice.isVisible());
    processEvents();
    EXPECT_EQ(content->events, (QStringList{QStringLiteral("appear"), QStringLiteral("will-disappear"),
                                            QStringLiteral("did-disappear")}));
}

// A press in the window away from the notice closes it and still does what it does there; a press on
// the notice, or in another window of the program, leaves it open.
struct NoticePressCase {
    // Label for the instantiated case, passed in each Values entry.
    const char* name;
    enum class Where { onTheNotice, onAButtonOfTheWindow, onTheWindowsBackground, inAnotherWindow } where;
    bool closes;
};

class NoticePressTest : public NoticeFixture, public ::testing::WithParamInterface<NoticePressCase> {};

// A second top-level is shown so that a press in another window of the program can be tested. It
// is shown and exposed before the switch for every case.
TEST_P(NoticePressTest, ClosesOnlyOnAPressElsewhereInItsWindow)
{
    ASSERT_TRUE(showNotice());
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    switch (GetParam().where) {
    case NoticePressCase::Where::onTheNotice:
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));
        break;
    case NoticePressCase::Where::onAButtonOfTheWindow:
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(buttonClicks, 1) << "the click still reaches the button";
        break;
    case NoticePressCase::Where::onTheWindowsBackground:
        // The point (480, 300) lies right of the button, which ends at x 419, and below the strip,
        // so it hits only the window's background.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(480, 300));
        break;
    case NoticePressCase::Where::inAnotherWindow:
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(50, 50));
        break;
    }
    EXPECT_EQ(notice.isVisible(), !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(
    Notice, NoticePressTest,
    ::testing::Values(NoticePressCase{"OnTheNotice", NoticePressCase::Where::onTheNotice, false},
                      NoticePressCase{"OnAButtonOfTheWindow", NoticePressCase::Where::onAButtonOfTheWindow, true},
                      NoticePressCase{"OnTheWindowsBackground", NoticePressCase::Where::onTheWindowsBackground, true},
                      NoticePressCase{"InAnotherWindow", NoticePressCase::Where::inAnotherWindow, false}),
    TestNames::ByName{});

// A table screen with one editing popover, as the table screens use it.
class TableScreen : public TableContainerController {
public:
    // Builds six rows in two columns; row 5 is marked as a group row in both columns. The model
    // tester checks the model's consistency and is kept as a member so it lives as long as the
    // model.
    TableScreen()
    {
        editor = new RecordingContent;
        popover = std::make_unique<CustomPopover>(editor);
        attachEditor(editor);
        auto* model = new QStandardItemModel(6, 2, this);
        for (int row = 0; row < 6; ++row)
            model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        for (int column = 0; column < 2; ++column)
            model->setData(model->index(5, column), true, CustomTableRow::GroupRowRole);
        tester = std::make_unique<QAbstractItemModelTester>(model);
        tableView()->setModel(model);
        applyDefaultTableStyle();
    }

    // A click on a row asks for the editor on that row.
    void clickRow(int row)
    {
        tableView()->selectRow(row);
        requestPopover(
            [this, row] {
                opened << row;
                // The anchor is column 0's cell in viewport coordinates, so the viewport is passed
                // as the anchor widget.
                popover->showRelativeToRect(tableView()->visualRect(tableView()->model()->index(row, 0)),
                                            tableView()->viewport());
            },
            editor);
    }

    RecordingContent* editor;
    std::unique_ptr<CustomPopover> popover;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QList<int> opened;
};

class TableScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.resize(400, 260);
        screen.show();
    }
    TableScreen screen;
};

// A request made while the first popover is shown does not run even at the synchronous close. It
// waits until after the closing is reported, which takes the two drained turns.
TEST_F(TableScreenTest, ASecondPopoverWaitsForTheFirstToCloseWhenAskedWhileItIsOpen)
{
    screen.clickRow(1);
    EXPECT_EQ(screen.opened, QList<int>{1});
    ASSERT_TRUE(screen.popover->isVisible());

    // The click reaches the table while the first popover is still open, then the popover closes.
    screen.clickRow(3);
    EXPECT_EQ(screen.opened, QList<int>{1});
    screen.popover->close();
    EXPECT_EQ(screen.opened, QList<int>{1});
    processEvents();
    EXPECT_EQ(screen.opened, (QList<int>{1, 3}));
    EXPECT_TRUE(screen.popover->isVisible());
    EXPECT_EQ(screen.editor->events, (QStringList{QStringLiteral("appear"), QStringLiteral("will-disappear"),
                                                  QStringLiteral("did-disappear"), QStringLiteral("appear")}));
}

// A request that comes after close() but before the closing is reported is still kept, not run
// against a popover that is mid-teardown.
TEST_F(TableScreenTest, ASecondPopoverWaitsForTheFirstWhenAskedRightAfterItClosed)
{
    screen.clickRow(1);
    // The pop-up closes first, then the click reaches the table before the closing was reported.
    screen.popover->close();
    screen.clickRow(3);
    EXPECT_EQ(screen.opened, QList<int>{1});
    processEvents();
    EXPECT_EQ(screen.opened, (QList<int>{1, 3}));
    EXPECT_TRUE(screen.popover->isVisible());
    EXPECT_TRUE(screen.editor->active());
}

// With no opening kept, the report of the closing clears the table's selection, and no delayed
// call remains afterwards.
TEST_F(TableScreenTest, ClosingWithNothingPendingDeselectsTheRows)
{
    screen.clickRow(2);
    EXPECT_TRUE(screen.tableView()->selectionModel()->hasSelection());
    screen.popover->close();
    processEvents();
    EXPECT_FALSE(screen.tableView()->selectionModel()->hasSelection());
    EXPECT_FALSE(screen.hasDelayedPopoverCall());
}

// Probes the centre of column 1 in each row, mapped from viewport to screen coordinates for the
// rendered image. The expected stripe colour is the theme's stripe blended over the plain
// background. Rows 1 and 3 must match it and rows 0, 2 and 4 the plain background. Group row 5
// must only differ from the stripe.
TEST_F(TableScreenTest, OddRowsAreStripedButNotAGroupRow)
{
    const QImage image = renderWidget(screen);
    const QColor plain = ThemeManager::sharedInstance().tableBackground();
    const QColor stripe = composite(ThemeManager::sharedInstance().stripe(), plain);
    QTableView* table = screen.tableView();
    for (int row = 0; row < 6; ++row) {
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        const QPoint probe = table->viewport()->mapTo(&screen, cell.center());
        const QColor color = pixel(image, probe.x(), probe.y());
        if (row == 5)
            EXPECT_FALSE(colorNear(color, stripe, 1)) << "group row";
        else if (row % 2 == 1)
            EXPECT_TRUE(colorNear(color, stripe, 1)) << row;
        else
            EXPECT_TRUE(colorNear(color, plain, 1)) << row;
    }
}

// Counts each updateView call so the test can tell when a notification was acted on.
class CountingView : public UpdatableController {
public:
    int updates = 0;
    void updateView() override { ++updates; }
};

// A table screen that opens its editor from an add button and from its rows.
class EditorScreen : public TableContainerController {
public:
    // addButton, editor and popover initialise in declaration order before this body, so
    // openEditorFrom receives objects that already exist. Its callback returns true whatever it is
    // given.
    EditorScreen() : addButton(new QPushButton(QStringLiteral("+"), this))
    {
        auto* model = new QStandardItemModel(4, 1, this);
        for (int row = 0; row < 4; ++row)
            model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        tableView()->setModel(model);
        applyDefaultTableStyle();
        useSingleRowSelection(24);
        layout()->addWidget(addButton);
        editor->setMinimumSize(120, 80);
        openEditorFrom(addButton, editor, popover.get(), [](std::optional<int>) { return true; });
    }

    // Maps only the top-left corner to global coordinates and keeps the size as it is.
    QRect globalRect(const QWidget* widget, const QRect& rect) const
    {
        return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
    }
    // The popover's frame once it is open, after closing any open one.
    QRect openedFrom(const std::function<void()>& click)
    {
        if (popover->isShown()) {
            popover->close();
            processEvents();
        }
        click();
        return popover->isShown() ? popover->geometry() : QRect();
    }

    QPushButton* addButton;
    RecordingContent* editor = new RecordingContent;
    std::unique_ptr<CustomPopover> popover = std::make_unique<CustomPopover>(editor);
};

// For both anchors the popover sits one gap to the right, and the anchor's vertical centre lies
// within the popover's height.
TEST(TableScreenEditor, OpensBesideTheAddButtonAndTheRowOnTheRightOrOnTheLeftWithoutRoom)
{
    EditorScreen screen;
    screen.resize(300, 220);
    const QRect desktop = screen.screen()->availableGeometry();
    screen.move(desktop.topLeft() + QPoint(20, 20));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    const auto button = [&] { return screen.globalRect(screen.addButton, screen.addButton->rect()); };
    const auto row = [&] { return screen.globalRect(screen.tableView()->viewport(), screen.popoverAnchorForRow(1)); };
    QRect popover = screen.openedFrom([&] { screen.addButton->click(); });
    EXPECT_EQ(popover.left(), button().right() + 1 + CustomPopover::gap);
    EXPECT_TRUE(popover.top() <= button().center().y() && button().center().y() <= popover.bottom());
    popover = screen.openedFrom([&] { screen.onRowClicked(1); });
    EXPECT_EQ(popover.left(), row().right() + 1 + CustomPopover::gap);
    EXPECT_TRUE(popover.top() <= row().center().y() && row().center().y() <= popover.bottom());

    // At the screen's right end there is no room on the right.
    screen.move(desktop.right() + 1 - screen.frameGeometry().width(), desktop.top() + 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.frameGeometry().right() == desktop.right(); }));
    popover = screen.openedFrom([&] { screen.addButton->click(); });
    EXPECT_EQ(popover.right(), button().left() - 1 - CustomPopover::gap);
    popover = screen.openedFrom([&] { screen.onRowClicked(1); });
    EXPECT_EQ(popover.right(), row().left() - 1 - CustomPopover::gap);
}

// updateViews is acted on only while the view is shown. Showing it twice still yields one update
// per post, so a repeated show does not count twice.
TEST(UpdatableController, RefreshesOnUpdateViewsOnlyWhileOnScreen)
{
    CountingView view;
    NotificationCenter::defaultCenter().post(Notifications::updateViews);
    EXPECT_EQ(view.updates, 0);
    view.show();
    NotificationCenter::defaultCenter().post(Notifications::updateViews);
    EXPECT_EQ(view.updates, 1);
    view.hide();
    NotificationCenter::defaultCenter().post(Notifications::updateViews);
    EXPECT_EQ(view.updates, 1);
    view.show();
    view.show();
    NotificationCenter::defaultCenter().post(Notifications::updateViews);
    EXPECT_EQ(view.updates, 2);
}

// Two tabs with panes of different heights, and a third tab without a pane.
class TwoPaneSection : public SectionController {
public:
    // Three tabs but only two panes, 300 and 200 high, both hidden until chosen. Segment 0 is
    // selected before updateTabs, so pane0 starts as the current controller.
    TwoPaneSection()
    {
        tabSelection()->setLabels({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        for (int index = 0; index < 2; ++index) {
            auto* pane = new QWidget(this);
            pane->setProperty("identifier", QStringLiteral("pane%1").arg(index));
            pane->setFixedHeight(index == 0 ? 300 : 200);
            pane->hide();
            panes << pane;
        }
        tabSelection()->setSelectedSegment(0);
        updateTabs();
    }

    QList<QWidget*> panes;

protected:
    // QList::value returns a null pointer for an index with no pane, which is what segment 2 gets.
    QWidget* controllerFromSelectedSegment(int segment) override { return panes.value(segment); }
    int segmentFromViewID(const QString& identifier) const override
    {
        // Maps each pane's identifier property back to its segment, and anything else to -1.
        return identifier == QLatin1String("pane0") ? 0 : identifier == QLatin1String("pane1") ? 1 : -1;
    }
};

// Switching from the 300 px pane to the 200 px pane reports 300 - 200 = 100, and clicking the same
// tab again reports 0. Tab 2 has no pane: the current controller stays pane1 and one line is
// logged.
TEST(SectionController, ATabClickSwapsThePaneAndReportsTheHeightDifference)
{
    TwoPaneSection section;
    section.show();
    EXPECT_EQ(section.currentController(), section.panes[0]);
    EXPECT_TRUE(section.panes[0]->isVisible());
    QList<int> differences;
    section.setOnTabWasChanged([&](int difference) { differences << difference; });

    section.tabSelection()->setSelectedSegment(1);
    emit section.tabSelection()->segmentClicked(1);
    EXPECT_EQ(section.currentController(), section.panes[1]);
    EXPECT_TRUE(section.panes[1]->isVisible());
    EXPECT_FALSE(section.panes[0]->isVisible());
    EXPECT_EQ(differences, QList<int>{100});

    // The same tab again changes nothing.
    emit section.tabSelection()->segmentClicked(1);
    EXPECT_EQ(differences, (QList<int>{100, 0}));

    LogCapture log;
    section.tabSelection()->setSelectedSegment(2);
    emit section.tabSelection()->segmentClicked(2);
    EXPECT_EQ(section.currentController(), section.panes[1]);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find next controller!")});
}

} // namespace
