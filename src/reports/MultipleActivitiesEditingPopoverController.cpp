/*
 * Shows a popover for several selected history rows: their count, their total time, a delete
 * button and a category picker that refiles them all. The owner calls setupActivities before each
 * showing, and viewWillAppear fills the labels and preselects the uncategorized category. Nothing
 * is reported until viewWillDisappear. A delete reports the old records with no new ones. A close
 * with the button reports nothing. Any other close files every row under the picked category
 * through reportChange.
 */
#include "reports/MultipleActivitiesEditingPopoverController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/Title.h"
#include "reports/PopoverLayout.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Fixed height; the width is the shared PopoverLayout width.
constexpr int contentHeight = 150;

} // namespace

MultipleActivitiesEditingPopoverController::MultipleActivitiesEditingPopoverController(const Clock& clock,
                                                                                       QWidget* parent)
    : DelayedPopoverController(parent), m_clock(clock), m_activitiesCount(new QLabel(this)),
      m_activitiesTotalTime(new QLabel(this)), m_deleteBtn(new StyledButton(this)),
      m_categoryController(new CategorySelectionController(this))
{
    setProperty("identifier", QStringLiteral("multiple-activities-editing-popover"));
    PopoverLayout::styleTitle(*m_activitiesCount);
    ThemedLabel::style(*m_activitiesTotalTime, 12, ThemeManager::sharedInstance().secondaryText());
    m_deleteBtn->setTitle(
        Localizer::text(QStringLiteral("detailed-history.table.activities.multiple-popover.delete.btn")));
    m_categoryController->setShowGeneralProductivityOption(false);
    m_categoryController->setShowCategoryAdding(false);
    // The picked category is read only when the popover closes, so picking itself does nothing.
    m_categoryController->setOnChangedCallback([] {});

    auto* totalRow = new QHBoxLayout;
    totalRow->setSpacing(PopoverLayout::spacing);
    // Stretch factor 1 gives the total label the free width and keeps the delete button at its own
    // size on the right.
    totalRow->addWidget(m_activitiesTotalTime, 1);
    totalRow->addWidget(m_deleteBtn);

    QVBoxLayout* layout = PopoverLayout::verticalLayout(*this);
    layout->addWidget(m_activitiesCount);
    layout->addLayout(totalRow);
    layout->addSpacing(PopoverLayout::spacing);
    layout->addWidget(m_categoryController);
    layout->addStretch(1);
    setFixedSize(PopoverLayout::width, contentHeight);

    connect(m_deleteBtn, &QAbstractButton::clicked, this, &MultipleActivitiesEditingPopoverController::onDeleteBtn);
}

MultipleActivitiesEditingPopoverController::~MultipleActivitiesEditingPopoverController() = default;

void MultipleActivitiesEditingPopoverController::setupActivities(const QList<ActivityRecord>& activities,
                                                                 qint64 totalDuration,
                                                                 std::shared_ptr<CategorySelectionViewModel> picks,
                                                                 int uncategorizedId)
{
    m_activities = activities;
    m_totalDuration = totalDuration;
    m_picks = std::move(picks);
    m_uncategorizedId = uncategorizedId;
}

void MultipleActivitiesEditingPopoverController::viewWillAppear()
{
    // Reset on each showing, so a flag left from an earlier showing cannot turn this close into a
    // deletion.
    m_deletionRequested = false;
    DelayedPopoverController::viewWillAppear();
    m_activitiesCount->setText(Localizer::counted(
        QStringLiteral("detailed-history.table.activities.multiple-popover.count"), m_activities.size()));
    m_activitiesTotalTime->setText(
        Localizer::text(QStringLiteral("detailed-history.table.activities.multiple-popover.total"))
            .arg(TimeTools::localizedDurationStringFor(m_totalDuration, 4)));
    m_deleteBtn->setWidthPadding(33);
    // Preselecting the uncategorized id means an untouched picker reports nothing on close.
    if (m_picks)
        m_picks->selectCategory(m_uncategorizedId);
    m_categoryController->setupWithViewModel(m_picks);
}

void MultipleActivitiesEditingPopoverController::onDeleteBtn()
{
    // Reported once the popover has gone, where the owner may ask for confirmation.
    m_deletionRequested = true;
    closeWithButton();
}

void MultipleActivitiesEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // std::exchange reads and clears the flag in one step, so a deletion is reported once. It is
    // reported only with a picker model, since the callback takes the model by reference.
    if (std::exchange(m_deletionRequested, false)) {
        if (m_onSettingsChanged && m_picks)
            m_onSettingsChanged(m_activities, std::nullopt, *m_picks);
        return;
    }
    // Delete has already returned above, so this skips only other closes with the button.
    if (!wasClosedWithButton())
        reportChange();
}

void MultipleActivitiesEditingPopoverController::reportChange()
{
    // Nothing picked (the uncategorized category is hidden, or the group is empty): nothing is
    // filed, rather than under an id that names no category.
    const std::optional<CategoryRecord> picked = m_categoryController->recordForSelectedCategory();
    if (!picked || picked->databaseId() == m_uncategorizedId || m_activities.isEmpty())
        return;
    // For example, with three rows and picked category 7, each row becomes a copy with category 7
    // and latest use now. m_activities stays unchanged.
    const int category = picked->databaseId();
    const qint64 now = m_clock.now();
    QList<ActivityOrAppRecord> changed;
    for (const ActivityRecord& activity : m_activities) {
        // A row titled by its application's name is refiled as the application record. Its other
        // settings are kept.
        if (activity.title().source() == TitleSource::applicationName) {
            if (!activity.app()) {
                Log::error(QStringLiteral("Application activity %1 has no application: the selection is not filed")
                               .arg(activity.databaseId()));
                // One missing application stops the whole batch, including rows already built, so
                // the selection is never filed in part.
                return;
            }
            const AppRecord& app = *activity.app();
            AppRecord filed(app.databaseId(), app.bundleId(), app.localizedName(), category, app.trackWindows(),
                            app.showWindowsAsActivities(), app.isIgnored());
            filed.setLatestUse(now);
            changed.append(filed);
        } else {
            // The copy keeps the id, title, app and ignored state; only the category and latest
            // use change.
            ActivityRecord filed(activity.databaseId(), activity.title(), activity.app(), category,
                                 activity.isIgnored());
            filed.setLatestUse(now);
            changed.append(filed);
        }
    }
    // The new records follow the old ones one for one, in the same order, so the owner can pair
    // them.
    if (m_onSettingsChanged && m_picks)
        m_onSettingsChanged(m_activities, changed, *m_picks);
}
