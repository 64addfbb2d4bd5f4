// Pages of the shell's shared parts: the period control with its calendar and hours popovers, the
// time-jump warning, the permission popover, a table screen with an editing popover, and the
// table icons. Popovers are drawn in place below their anchors, as they appear on screen.
#include "CalendarClicks.h"
#include "FakeClock.h"
#include "Gallery.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Title.h"
#include "core/records/CategoryRecord.h"
#include "shell/base/CommonTableViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/DelayedPopoverController.h"
#include "shell/base/ProjectPopup.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "shell/popovers/AccessibilityPopoverController.h"
#include "shell/popovers/TimeJumpPopoverController.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/PeriodPopoverController.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Space kept around the page content, the smallest left edge a popover may take, and the padding
// below the lowest widget when a page's size is worked out.
constexpr int margin = 16;

// Wednesday 18 March 2026, 14:00 local time.
const Clock& galleryClock()
{
    // One static clock, so every page reads the same now. It is built from local time in the
    // system zone, so it shows 14:00 on any machine.
    static const FakeClock clock(
        QDateTime(QDate(2026, 3, 18), QTime(14, 0), QTimeZone::systemTimeZone()).toMSecsSinceEpoch());
    return clock;
}

State& galleryState()
{
    // The settings file lives in a temporary folder, so the gallery never touches the user's real
    // settings. Static locals are destroyed in reverse order, so the State and QSettings go before
    // the folder is removed.
    static QTemporaryDir folder;
    static QSettings settings(folder.filePath(QStringLiteral("gallery.conf")), QSettings::IniFormat);
    static State state(settings);
    return state;
}

// A page in the window colour with the widget at the top and the popover drawn below the anchor.
std::unique_ptr<QWidget> pageWithPopover(QWidget* top, CustomPopover* popover, QWidget* anchor, int minimumWidth = 0)
{
    auto page = std::make_unique<QWidget>();
    FrameTools::applyThemeBackground(*page);
    // The page takes ownership of the top widget, so callers hand over a raw pointer that is no
    // longer theirs.
    top->setParent(page.get());
    top->adjustSize();
    // A hidden widget lays its children out only when shown; the anchor's place is needed now.
    if (top->layout())
        top->layout()->setGeometry(top->rect());
    top->move(margin, margin);

    // Without Qt::Widget the popover would stay a window of its own. As a child it is drawn inside
    // the page.
    popover->setWindowFlags(Qt::Widget);
    popover->setParent(page.get());
    // The content gets its appear step before adjustSize, so the size is measured on what the
    // content shows.
    if (PopoverContent* content = popover->content())
        content->viewWillAppear();
    popover->adjustSize();
    // The anchor's rectangle in page coordinates, which is where the popover is placed.
    const QRect anchorRect(anchor->mapTo(page.get(), QPoint(0, 0)), anchor->size());
    // Centres the popover under the anchor but never further left than the margin. For example, an
    // anchor at x 16 and width 100 with a popover 300 wide gives 16 + 50 - 150 = -84, so x becomes
    // 16.
    const int x = qMax(margin, anchorRect.x() + anchorRect.width() / 2 - popover->width() / 2);
    // QRect::bottom() is the last row inside the anchor, so the extra 1 starts below it, before
    // adding the popover's gap.
    popover->move(x, anchorRect.bottom() + 1 + CustomPopover::gap);
    // The widest of the minimum, the top widget's right edge and the popover's right edge, plus
    // the margin on the right.
    const int width = std::max({minimumWidth, top->x() + top->width(), popover->x() + popover->width()}) + margin;
    const int height = popover->y() + popover->height() + margin;
    // The second qMax keeps the top widget's bottom inside the page if the popover ends above it.
    page->setFixedSize(qMax(width, top->x() + top->width() + margin), qMax(height, top->y() + top->height() + margin));
    return page;
}

std::unique_ptr<QWidget> periodCalendarPage()
{
    auto* selector = new PeriodSelectorController(galleryClock(), &galleryState());
    // A Monday-to-Friday pick with a day start shifted by 18000 seconds (five hours). The calendar
    // below gets the same shift, so both agree on where days begin.
    selector->setTimeRange(PeriodSelection::calendarPick(QDate(2026, 3, 9), QDate(2026, 3, 13), 18000));
    PeriodPopoverController* calendar = selector->periodPopoverController();
    calendar->setTimeRange(selector->timeRange());
    calendar->setDayStartShift(18000);
    auto page = pageWithPopover(selector, selector->periodPopover(), selector->periodPopup(), 480);
    // The first day of a range picked: the calendar waits for the second.
    calendar->onDateSelectionChanged(QDate(2026, 3, 9));
    calendar->datePicker()->setSelectedDate(QDate(2026, 3, 9));
    return page;
}

// The period control alone, on the screen.
std::unique_ptr<QWidget> periodSelectorOnScreen()
{
    auto* selector = new PeriodSelectorController(galleryClock(), &galleryState());
    auto page = backdrop({selector});
    // The same 480 width the popover pages use, so the control is laid out alike.
    page->setMinimumWidth(480);
    return page;
}

// The custom period chosen from the control's list, then days clicked in its calendar.
void pickCustomDays(QWidget& page, const QList<QDate>& days)
{
    auto* selector = page.findChild<PeriodSelectorController*>();
    // Chooses the custom entry by its data, as a change in the list would, which opens the
    // calendar.
    selector->onPopupValueChanged(selector->periodPopup()->findData(DisplayPeriod::customRange));
    // One day leaves the calendar waiting for the end of the range. A second day completes it.
    for (const QDate& day : days)
        clickCalendarDay(*selector->periodPopoverController()->datePicker(), day);
}

std::unique_ptr<QWidget> hoursPopoverPage()
{
    auto* selector = new PeriodSelectorController(galleryClock(), &galleryState());
    // The current week under the clock, with the same five-hour day start.
    TimeRange range = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, 18000, galleryClock());
    // Hours are counted in seconds into the day: 32400 is 09:00 and 17 * 3600 + 1800 = 63000 is
    // 17:30.
    range.hourIntervalStart = 9 * 3600;
    range.hourIntervalEnd = 17 * 3600 + 1800;
    selector->setTimeRange(range);
    // The popover is given the range itself, so its fields show the same hours as the control.
    selector->hoursRangePopoverController()->setTimeRange(range);
    return pageWithPopover(selector, selector->hoursRangePopover(), selector->hoursPartBtn(), 480);
}

// A strip like the main window's toolbar, for the window-level popovers to hang from.
QWidget* toolbarStrip()
{
    auto* strip = new QWidget;
    // The strip is both the top widget and the anchor. A popover is therefore centred under its
    // 520-pixel width: x = 16 + 260 - width / 2.
    strip->setFixedSize(520, 38);
    FrameTools::applyThemeBackground(*strip, ThemeManager::sharedInstance().toolbarBackground());
    return strip;
}

std::unique_ptr<QWidget> timeJumpPage()
{
    auto* strip = toolbarStrip();
    auto* content = new TimeJumpPopoverController(galleryClock());
    // The last record is stamped 3 * 3600 + 25 * 60 = 12300 seconds after the clock's now.
    content->setLastRecordTimeStamp(galleryClock().now() + 3 * 3600 + 25 * 60);
    auto* popover = new CustomPopover(content);
    return pageWithPopover(strip, popover, strip);
}

std::unique_ptr<QWidget> accessibilityPage()
{
    auto* strip = toolbarStrip();
    auto* popover = new CustomPopover(new AccessibilityPopoverController);
    return pageWithPopover(strip, popover, strip);
}

// An activity editor like the report screens open on a row.
class ActivityEditor : public DelayedPopoverController {
public:
    // The form has three labelled fields and Cancel and Save buttons. Nothing is connected, so the
    // picture is static.
    ActivityEditor()
    {
        auto* title = new StyledTextField;
        title->setText(QStringLiteral("Editor"));
        title->setFixedWidth(220);
        auto* category = new StyledPopUpButton;
        category->addItemWithTag(QStringLiteral("\u25CF Development    "), 1,
                                 ThemeManager::sharedInstance().productive());
        // There is a single category item, tagged 1 and drawn in the productive colour.
        category->setCopyFirstColor(true);
        category->setFixedWidth(220);
        auto* project = new StyledPopUpButton;
        // The project list is built from one record with id 3, then that tag is selected, so the
        // button shows the project.
        ProjectPopup::fill(
            *project, CommonViewModel::createProjectPopupMenu(
                          {ProjectRecord(3, QStringLiteral("Website redesign"), QStringLiteral("#1F83E9"), false, 1)},
                          CommonViewModel::noProjectMode));
        project->selectItemWithTag(3);
        project->setFixedWidth(220);
        auto* save = new StyledButton;
        save->setTitle(QStringLiteral("Save"));
        auto* cancel = new StyledButton;
        cancel->setTitle(QStringLiteral("Cancel"));

        auto* form = new QGridLayout;
        form->setHorizontalSpacing(10);
        form->setVerticalSpacing(8);
        const QString labels[] = {QStringLiteral("Title"), QStringLiteral("Category"), QStringLiteral("Project")};
        QWidget* fields[] = {title, category, project};
        // Labels go right-aligned in column 0, with their fields beside them in column 1.
        for (int row = 0; row < 3; ++row) {
            auto* label = new QLabel(labels[row]);
            label->setFont(*ThemeManager::sharedInstance().systemFontOfSize(13, 3));
            form->addWidget(label, row, 0, Qt::AlignRight);
            form->addWidget(fields[row], row, 1);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->setSpacing(12);
        layout->addLayout(form);
        layout->addLayout(buttons);
    }
};

class ActivityTableScreen : public TableContainerController {
public:
    // Members are built before the body runs, so the view model is ready for the icon calls below.
    ActivityTableScreen() : viewModel(galleryModel(), this)
    {
        auto* model = new QStandardItemModel(0, 3, this);
        model->setHorizontalHeaderLabels(
            {QStringLiteral("Activity"), QStringLiteral("Category"), QStringLiteral("Time")});
        struct Row {
            const char* activity;
            int source;
            const char* app;
            const char* category;
            int productivity;
            const char* time;
        };
        // Each row uses a different title source, and productivity runs over 1, 0 and -1, so the
        // icons and tooltips vary.
        const Row rows[] = {
            {"Editor", TitleSource::applicationName, "org.gnome.gedit", "Development", 1, "2h 10m"},
            {"Home folder", TitleSource::windowTitle, "org.gnome.nautilus", "Uncategorized", 0, "14m"},
            {"docs.example.org", TitleSource::webDomain, "org.mozilla.firefox", "Reading", 0, "48m"},
            {"A talk on type systems", TitleSource::youtubeVideo, "org.mozilla.firefox", "Video", -1, "25m"},
            {"#release", TitleSource::slackChannel, "com.tinyspeck.slackmacgap", "Communication", 0, "31m"},
            {"Team meeting", TitleSource::manualActivity, "", "Meetings", 1, "1h 00m"},
            {"Office apps", TitleSource::container, "", "Development", 1, "22m"},
        };
        for (const Row& row : rows) {
            auto* activity = new QStandardItem(QString::fromUtf8(row.activity));
            activity->setIcon(
                QPixmap::fromImage(viewModel.activityIconForSource(row.source, QString::fromLatin1(row.app))));
            const QString categoryName = QString::fromLatin1(row.category);
            // The category is keyed by its lower-case name with the row's productivity, which is
            // what the icon is chosen from.
            const CategoryRecord category(1,
                                          categoryName == QLatin1String("Uncategorized")
                                              ? QStringLiteral("uncategorized")
                                              : categoryName.toLower(),
                                          categoryName, row.productivity, true, false, false);
            auto* categoryItem = new QStandardItem(categoryName);
            categoryItem->setIcon(QPixmap::fromImage(viewModel.categoryIconForRecord(category)));
            // The tooltip is empty when the productivity has no name.
            categoryItem->setToolTip(
                CommonTableViewModel::productivityNameForType(row.productivity).value_or(QString()));
            model->appendRow({activity, categoryItem, new QStandardItem(QString::fromLatin1(row.time))});
        }
        tableView()->setModel(model);
        applyDefaultTableStyle();
        tableView()->horizontalHeader()->setStretchLastSection(true);
        tableView()->setColumnWidth(0, 230);
        tableView()->setColumnWidth(1, 150);
        // Row 2 is the one the editor hangs from in tablePopoverPage.
        tableView()->selectRow(2);
        // The height is a 28-pixel header, seven rows of 24 and 6 spare, giving 202.
        setFixedSize(500, 28 + 7 * 24 + 6);
        // Row heights are set after the default style, matching the 24 used in the fixed height.
        for (int row = 0; row < model->rowCount(); ++row)
            tableView()->setRowHeight(row, 24);
    }

    CommonTableViewModel viewModel;
};

std::unique_ptr<QWidget> tablePopoverPage()
{
    auto* screen = new ActivityTableScreen;
    auto* editor = new ActivityEditor;
    auto* popover = new CustomPopover(editor);
    // The page is first built with the popover under the whole table. Only its height is then
    // redone, because x stays as pageWithPopover set it.
    screen->attachEditor(editor);
    auto page = pageWithPopover(screen, popover, screen);
    // Hang the editor from the selected row rather than the whole table.
    QTableView* table = screen->tableView();
    // The rectangle is in viewport coordinates, so it is mapped from the viewport rather than the
    // table.
    const QRect rowRect = table->visualRect(table->model()->index(2, 0));
    const QPoint rowBottom = table->viewport()->mapTo(page.get(), rowRect.bottomLeft());
    popover->move(popover->x(), rowBottom.y() + 1 + CustomPopover::gap);
    page->setFixedHeight(qMax(screen->y() + screen->height(), popover->y() + popover->height()) + margin);
    return page;
}

std::unique_ptr<QWidget> iconsPage()
{
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    // There are sixteen names, placed two per row in the loop below.
    const QStringList names{QStringLiteral("activity-app-icon"),           QStringLiteral("activity-window-icon"),
                            QStringLiteral("activity-finder-icon"),        QStringLiteral("activity-domain-icon"),
                            QStringLiteral("activity-youtube-icon"),       QStringLiteral("activity-reddit-icon"),
                            QStringLiteral("activity-skype-icon"),         QStringLiteral("activity-slack-icon"),
                            QStringLiteral("activity-telegram-icon"),      QStringLiteral("activity-container-icon"),
                            QStringLiteral("activity-manual-time-icon"),   QStringLiteral("category-productive-icon"),
                            QStringLiteral("category-neutral-icon"),       QStringLiteral("category-distractive-icon"),
                            QStringLiteral("category-uncategorized-icon"), QStringLiteral("slider-knob")};
    CommonTableViewModel viewModel(galleryModel());
    // Index 5 goes to row 2, with its picture in column 2 and its name in column 3. Sixteen names
    // fill eight rows.
    for (int index = 0; index < names.size(); ++index) {
        auto* picture = new QLabel;
        picture->setPixmap(QPixmap::fromImage(viewModel.iconForName(names[index])));
        auto* name = new QLabel(names[index]);
        grid->addWidget(picture, index / 2, (index % 2) * 2);
        grid->addWidget(name, index / 2, (index % 2) * 2 + 1);
    }
    return backdrop({sheet});
}

} // namespace

GALLERY_PAGES(shell)
{
    gallery.add(QStringLiteral("shell-period-selector-calendar"), periodCalendarPage);
    gallery.add(QStringLiteral("shell-hours-popover"), hoursPopoverPage);
    // Each on-screen page is built by the first function, then the second acts on it once it is
    // shown.
    gallery.addOnScreen(QStringLiteral("shell-onscreen-period-list"), periodSelectorOnScreen,
                        [](QWidget& page) { page.findChild<PeriodSelectorController*>()->periodPopup()->showPopup(); });
    // Both custom-period pages start from the same control. One stops after the first day, the
    // other clicks a second day.
    gallery.addOnScreen(QStringLiteral("shell-onscreen-custom-period-first-day"), periodSelectorOnScreen,
                        [](QWidget& page) { pickCustomDays(page, {QDate(2026, 3, 3)}); });
    gallery.addOnScreen(QStringLiteral("shell-onscreen-custom-period-second-day"), periodSelectorOnScreen,
                        [](QWidget& page) {
                            pickCustomDays(page, {QDate(2026, 3, 3), QDate(2026, 3, 9)});
                        });
    gallery.add(QStringLiteral("shell-time-jump-popover"), timeJumpPage);
    gallery.add(QStringLiteral("shell-accessibility-popover"), accessibilityPage);
    gallery.add(QStringLiteral("shell-table-with-editing-popover"), tablePopoverPage);
    gallery.add(QStringLiteral("shell-table-icons"), iconsPage);
}
