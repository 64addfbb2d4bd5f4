/*
 * Builds and drives the popover that edits one history row that is not a category. The owner calls
 * setState and the callback setters once, then setupActivity before each showing. viewWillAppear
 * clears the per-showing flags and fills the widgets from the stored record, and every picker
 * change rechecks the submit offer. When the popover disappears, a pending deletion is reported
 * with no new record. Otherwise, if settingsWereChanged finds a difference, reportChange builds a
 * new ActivityRecord or AppRecord and passes the old and new records to the matching callback.
 * setupHeight remeasures the layout whenever the optional areas may have shown or hidden.
 */
#include "reports/ActivityEditingPopoverController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/Title.h"
#include "reports/PopoverLayout.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Looks up the localized text under a Latin-1 key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

// Every widget is parented to this controller or to one of its two subviews, so Qt deletes them
// with it. The three checkbox titles are set here; the button titles are set in the body.
ActivityEditingPopoverController::ActivityEditingPopoverController(const Clock& clock, QWidget* parent)
    : DelayedPopoverController(parent), m_clock(clock), m_activityName(new QLabel(this)),
      m_activityType(new QLabel(this)), m_deleteBtn(new StyledButton(this)), m_appSubview(new QWidget(this)),
      m_viewWindowsListBtn(new StyledButton(m_appSubview)),
      m_trackWindowsBtn(
          new StyledCheckbox(text("detailed-history.table.activities.popover.track-windows.btn"), m_appSubview)),
      m_showWindowsAsActivitiesBtn(new StyledCheckbox(
          text("detailed-history.table.activities.popover.windows-as-activities.btn"), m_appSubview)),
      m_categoryController(new CategorySelectionController(this)), m_offerToSubmitSubview(new QWidget(this)),
      m_submitBtn(
          new StyledCheckbox(text("detailed-history.table.activities.popover.submit.btn"), m_offerToSubmitSubview)),
      m_ignoreBtn(new StyledCheckbox(this))
{
    setProperty("identifier", QStringLiteral("activity-editing-popover"));
    const ThemeManager& theme = ThemeManager::sharedInstance();
    PopoverLayout::styleTitle(*m_activityName);
    ThemedLabel::style(*m_activityType, 12, theme.secondaryText());
    m_deleteBtn->setTitle(text("detailed-history.table.activities.popover.delete.btn"));
    m_viewWindowsListBtn->setTitle(text("detailed-history.table.activities.popover.view-windows.btn"));
    m_submitBtn->setToolTip(text("detailed-history.table.activities.popover.submit.hint"));

    // Every selection change rechecks the submit offer, and the picker's add entry goes through
    // onAddCategory rather than straight to the owner.
    m_categoryController->setShowGeneralProductivityOption(false);
    m_categoryController->setShowCategoryAdding(true);
    m_categoryController->setOnChangedCallback([this] { updateSubmitBtn(); });
    m_categoryController->setOnAddCategoryCallback([this] { onAddCategory(); });

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(m_activityType, 1);
    typeRow->addWidget(m_deleteBtn);

    auto* appLayout = new QVBoxLayout(m_appSubview);
    appLayout->setContentsMargins(0, 0, 0, 0);
    appLayout->setSpacing(PopoverLayout::tightSpacing);
    appLayout->addWidget(m_viewWindowsListBtn, 0, Qt::AlignLeft);
    appLayout->addWidget(m_trackWindowsBtn);
    appLayout->addWidget(m_showWindowsAsActivitiesBtn);

    auto* offerLayout = new QVBoxLayout(m_offerToSubmitSubview);
    offerLayout->setContentsMargins(0, 0, 0, 0);
    offerLayout->addWidget(m_submitBtn);

    // Widgets stack top to bottom in this order. The first setupHeight measures with no activity
    // set, so the application area is hidden, and the offer is hidden too while no canSend
    // function is set.
    QVBoxLayout* layout = PopoverLayout::verticalLayout(*this);
    layout->addWidget(m_activityName);
    layout->addLayout(typeRow);
    layout->addWidget(m_appSubview);
    layout->addWidget(m_categoryController);
    layout->addWidget(m_offerToSubmitSubview);
    layout->addWidget(m_ignoreBtn);
    layout->addStretch(1);
    setupHeight();

    connect(m_submitBtn, &QAbstractButton::clicked, this, &ActivityEditingPopoverController::onSubmitBtn);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &ActivityEditingPopoverController::onDeleteBtn);
    connect(m_viewWindowsListBtn, &QAbstractButton::clicked, this,
            &ActivityEditingPopoverController::onViewWindowsListBtn);
}

ActivityEditingPopoverController::~ActivityEditingPopoverController() = default;

// m_state is a QPointer, so it reads as null once the State object is destroyed; every use checks
// it first.
void ActivityEditingPopoverController::setState(const State* state)
{
    m_state = state;
}

// Only stores the record and model; the widgets are filled in viewWillAppear. The size is updated
// now so the popover opens at the right height.
void ActivityEditingPopoverController::setupActivity(const ActivityRecord& activity,
                                                     std::shared_ptr<CategorySelectionViewModel> picks)
{
    m_activityRecord = activity;
    m_picks = std::move(picks);
    setupHeight();
}

void ActivityEditingPopoverController::setupHeight()
{
    // Only the areas this activity shows take room.
    m_appSubview->setVisible(usingAppSubview());
    // An unset m_canSendSuggestions counts as false and hides the offer.
    m_offerToSubmitSubview->setVisible(m_canSendSuggestions && m_canSendSuggestions());
    // The layout is invalidated so that sizeHint reflects the visibility just changed rather than
    // a cached size.
    layout()->invalidate();
    m_popoverHeight = layout()->sizeHint().height();
    setFixedSize(PopoverLayout::width, m_popoverHeight);
    // If the popover is already on screen, it is resized to the new fixed size.
    if (CustomPopover* shown = popover())
        shown->adjustSize();
}

// True only when all of these hold: the row is an application-name row, a State is set, the record
// has an app, and the State lists that bundle id as a custom behaviour.
bool ActivityEditingPopoverController::isCustomApp() const
{
    return m_activityRecord && m_activityRecord->title().source() == TitleSource::applicationName && m_state &&
           m_activityRecord->app() && m_state->isCustomAppBehaviour(m_activityRecord->app()->bundleId());
}

bool ActivityEditingPopoverController::usingAppSubview() const
{
    return m_activityRecord && m_activityRecord->title().source() == TitleSource::applicationName && !isCustomApp();
}

QString ActivityEditingPopoverController::typeText(int source, const std::optional<AppRecord>& app)
{
    const QString kind = ActivityRecord::activitySourceDisplayName(source).value_or(QStringLiteral("??"));
    if ((source == TitleSource::webDomain || source == TitleSource::windowTitle) && app)
        return QStringLiteral("%1 (%2)").arg(kind, app->localizedName());
    return kind;
}

void ActivityEditingPopoverController::viewWillAppear()
{
    // Both flags are cleared before the base class runs, so nothing from an earlier showing
    // carries over.
    m_submitWasManuallyDisabled = false;
    m_deletionRequested = false;
    DelayedPopoverController::viewWillAppear();
    updateElementStates();
    m_deleteBtn->setWidthPadding(33);
}

void ActivityEditingPopoverController::updateElementStates()
{
    // With no record, the widgets keep whatever an earlier showing left.
    if (!m_activityRecord)
        return;
    const ActivityRecord& activity = *m_activityRecord;
    const int source = activity.title().source();
    // Long titles are cut in the middle to the content width; the tooltip keeps the full title.
    m_activityName->setText(m_activityName->fontMetrics().elidedText(activity.title().unicodeText(), Qt::ElideMiddle,
                                                                     PopoverLayout::contentWidth()));
    m_activityName->setToolTip(activity.title().unicodeText());
    m_activityType->setText(typeText(source, activity.app()));
    // Only non-application rows can be deleted.
    m_deleteBtn->setVisible(source != TitleSource::applicationName);

    if (usingAppSubview()) {
        m_trackWindowsBtn->setChecked(activity.app()->trackWindows());
        m_showWindowsAsActivitiesBtn->setChecked(activity.app()->showWindowsAsActivities());
    }

    // The model is told the current category before the controller is set up with it, so the
    // picker opens on that category.
    if (m_picks)
        m_picks->selectCategory(activity.categoryId());
    m_categoryController->setupWithViewModel(m_picks);

    // The offer starts off and unticked; updateSubmitBtn turns it on only after the picker
    // changes.
    m_submitBtn->setChecked(false);
    m_submitBtn->setEnabled(false);

    // Manual activities and custom apps cannot be ignored, so the box is disabled and unticked for
    // them.
    if (source == TitleSource::manualActivity || isCustomApp()) {
        m_ignoreBtn->setEnabled(false);
        m_ignoreBtn->setChecked(false);
    } else {
        m_ignoreBtn->setEnabled(true);
        m_ignoreBtn->setChecked(activity.isIgnored());
    }
    m_ignoreBtn->setTitle(source == TitleSource::applicationName
                              ? text("detailed-history.table.activities.popover.ignore.btn.app")
                              : text("detailed-history.table.activities.popover.ignore.btn.window"));
    // Remeasured because the delete button and the application area may have changed visibility.
    setupHeight();
}

std::optional<CategoryRecord> ActivityEditingPopoverController::pickedCategory() const
{
    return m_categoryController->recordForSelectedCategory();
}

int ActivityEditingPopoverController::categoryToFile() const
{
    // Nothing picked (the activity's category is hidden, so the picker cannot show it): the
    // activity keeps its category rather than being filed under an id that names none.
    const std::optional<CategoryRecord> picked = pickedCategory();
    // Expects m_activityRecord to be set, since it is dereferenced when nothing is picked.
    return picked ? picked->databaseId() : m_activityRecord->categoryId();
}

bool ActivityEditingPopoverController::categoryCanBeSubmitted() const
{
    // Every check must pass. Example: a web domain in "uncategorized" moved to a built-in
    // category, with submissions allowed, passes. The same move to a user-made category fails the
    // isDefault test.
    if (!m_activityRecord || !m_picks || !m_state)
        return false;
    const std::optional<CategoryRecord> picked = pickedCategory();
    if (!picked || picked->databaseId() == m_activityRecord->categoryId() || !picked->isDefault())
        return false;
    if (!m_state->allowSubmissions())
        return false;
    const auto current = m_picks->categories().constFind(m_activityRecord->categoryId());
    // The current category must be found in the picker's model and carry the internal name
    // "uncategorized"; a missing entry counts as not uncategorized.
    if (current == m_picks->categories().constEnd() || current->name() != QLatin1String("uncategorized"))
        return false;
    const int source = m_activityRecord->title().source();
    return source == TitleSource::applicationName || source == TitleSource::webDomain;
}

void ActivityEditingPopoverController::updateSubmitBtn()
{
    const bool offered = categoryCanBeSubmitted();
    m_submitBtn->setEnabled(offered);
    // The box stays ticked across later picker changes unless the user unticked it during this
    // showing.
    m_submitBtn->setChecked(offered && !m_submitWasManuallyDisabled);
}

void ActivityEditingPopoverController::onSubmitBtn()
{
    // Remembers an untick so the next updateSubmitBtn does not tick the box again; viewWillAppear
    // clears it.
    m_submitWasManuallyDisabled = !m_submitBtn->isChecked();
}

void ActivityEditingPopoverController::onDeleteBtn()
{
    // Reported once the popover has gone: the owner asks for confirmation, and no alert may open
    // while the pop-up still holds the mouse.
    m_deletionRequested = true;
    closeWithButton();
}

void ActivityEditingPopoverController::onViewWindowsListBtn()
{
    if (m_activityRecord && m_activityRecord->app() && m_onViewAppWindowList)
        m_onViewAppWindowList(m_activityRecord->app()->bundleId());
    // Closed the way onAddCategory closes, so edits made before this click are still compared when
    // the popover disappears.
    closePopover();
}

void ActivityEditingPopoverController::onAddCategory()
{
    // Not closed as by a button: what the user changed here is kept, as a click outside keeps it,
    // before the new category's popover opens.
    if (m_onAddCategoryCallback)
        m_onAddCategoryCallback();
    closePopover();
}

bool ActivityEditingPopoverController::settingsWereChanged() const
{
    // A button close, which only the delete button makes, reports nothing here. Example: ticking
    // ignore on a window row while the category is unchanged returns true.
    if (wasClosedWithButton() || !m_activityRecord)
        return false;
    const ActivityRecord& activity = *m_activityRecord;
    // For a custom app the ignore box is disabled, so its state is not counted as a change.
    if (m_ignoreBtn->isChecked() != activity.isIgnored() && !isCustomApp())
        return true;
    if (usingAppSubview() && (m_trackWindowsBtn->isChecked() != activity.app()->trackWindows() ||
                              m_showWindowsAsActivitiesBtn->isChecked() != activity.app()->showWindowsAsActivities()))
        return true;
    return categoryToFile() != activity.categoryId();
}

bool ActivityEditingPopoverController::submitsSuggestion() const
{
    // isVisibleTo checks the offer area against this widget, so the result holds even while the
    // popover itself is hidden.
    return m_state && m_state->allowSubmissions() && m_offerToSubmitSubview->isVisibleTo(this) &&
           m_submitBtn->isChecked();
}

void ActivityEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // std::exchange reads and clears the flag in one step, so a deletion is reported once. It is
    // reported with no new record and submit false, and the other edits are dropped.
    if (std::exchange(m_deletionRequested, false)) {
        if (m_activityRecord && m_onActivitySettingsChanged && m_picks)
            m_onActivitySettingsChanged(*m_activityRecord, std::nullopt, *m_picks, false);
        return;
    }
    if (settingsWereChanged())
        reportChange();
}

// Called only after settingsWereChanged returned true, so the record is present. Both new records
// get the current clock time as their latest use.
void ActivityEditingPopoverController::reportChange()
{
    const ActivityRecord& activity = *m_activityRecord;
    const int category = categoryToFile();
    const bool submit = submitsSuggestion();
    const qint64 now = m_clock.now();
    if (activity.title().source() != TitleSource::applicationName) {
        // Keeps the id, title and app, and takes the filed category and the ignore box from the
        // popover.
        ActivityRecord changed(activity.databaseId(), activity.title(), activity.app(), category,
                               m_ignoreBtn->isChecked());
        changed.setLatestUse(now);
        if (m_onActivitySettingsChanged && m_picks)
            m_onActivitySettingsChanged(activity, changed, *m_picks, submit);
        return;
    }
    if (!activity.app()) {
        Log::error(
            QStringLiteral("Application activity %1 has no application: nothing to change").arg(activity.databaseId()));
        return;
    }
    const AppRecord& app = *activity.app();
    const bool appSettings = usingAppSubview();
    // The window settings come from the boxes only when the application area was shown; otherwise
    // the app's stored values are kept.
    const bool trackWindows = appSettings ? m_trackWindowsBtn->isChecked() : app.trackWindows();
    const bool showWindowsAsActivities =
        appSettings ? m_showWindowsAsActivitiesBtn->isChecked() : app.showWindowsAsActivities();
    // A custom app is always written as not ignored, whatever the disabled box shows.
    const bool ignored = isCustomApp() ? false : m_ignoreBtn->isChecked();
    AppRecord changed(app.databaseId(), app.bundleId(), app.localizedName(), category, trackWindows,
                      showWindowsAsActivities, ignored);
    changed.setLatestUse(now);
    if (m_onAppSettingsChanged && m_picks)
        m_onAppSettingsChanged(app, changed, *m_picks, submit);
}
