/*
 * Holds what every view model shares: the Model's clock, the decision to recompute totals, the
 * category picker's starting state and its saving through the Model's State, and the entries of a
 * project pop-up.
 */
#include "shell/base/CommonViewModel.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "tracking/Model.h"

CommonViewModel::CommonViewModel(Model& model, QObject* parent) : QObject(parent), m_model(model) {}

const Clock& CommonViewModel::clock() const
{
    return m_model.clock();
}

bool CommonViewModel::shouldUpdateTotalsFor(const TimeRange& newRange, const TimeRange& currentTimeRange) const
{
    // Any change of range needs new totals at once.
    if (!TimeTools::timeRangeIsEqualTo(newRange, currentTimeRange))
        return true;
    // A day is recomputed on every refresh, also one of 25 hours.
    if (currentTimeRange.end - currentTimeRange.start <= TimeTools::longestDay)
        return true;
    // A longer, unchanged range is rebuilt once the last totals update is at least a day old. For
    // example, a week shown again two hours after the update gives false.
    return clock().now() - m_model.lastTotalsUpdate() >= TimeTools::secondsPerDay;
}

std::unique_ptr<CategorySelectionViewModel> CommonViewModel::categorySelectionViewModel() const
{
    // Every category the model finds, hidden ones included; the picker hides them itself.
    auto selection = std::make_unique<CategorySelectionViewModel>(m_model.findAllCategories());
    State* state = m_model.state();
    // Without a State the picker starts neutral, with no category remembered for any productivity.
    if (!state)
        return selection;
    selection->setSelectedProductivity(state->uiState().lastUsedProductivity());
    // Nothing remembered yet: the picker keeps its own starting picks.
    const QMap<qint32, qint32> lastUsed = state->uiState().lastUsedCategoryIds();
    if (!lastUsed.isEmpty())
        selection->setSelectedCategoryIds(lastUsed);
    return selection;
}

void CommonViewModel::saveLastUsedProductivity(qint32 productivity,
                                               const QMap<qint32, qint32>& lastUsedCategoryIds) const
{
    State* state = m_model.state();
    // Without a State the picks are not stored anywhere.
    if (!state)
        return;
    state->uiState().setLastUsedProductivity(productivity);
    state->uiState().setLastUsedCategoryIds(lastUsedCategoryIds);
}

QList<ProjectPopupItem> CommonViewModel::createProjectPopupMenu(const QList<ProjectRecord>& projects, qint64 mode)
{
    QList<ProjectPopupItem> items;
    // The first entry keeps the default tag -1; an unknown mode is logged and leaves its title
    // empty, but the entry is still added.
    ProjectPopupItem first;
    if (mode == allProjectsMode) {
        first.title = Localizer::text(QStringLiteral("common.projects.popup.all-projects"));
    } else if (mode == noProjectMode) {
        first.title = Localizer::text(QStringLiteral("common.projects.popup.no-project"));
    } else {
        Log::error(QStringLiteral("Incorrect project popup menu mode!"));
    }
    items.append(first);
    for (const ProjectRecord& project : projects) {
        // Each title is a bullet, a space, the project's title and four trailing spaces, tagged
        // with the project's id and coloured by the project's colour.
        items.append(ProjectPopupItem{QStringLiteral("\u25CF %1    ").arg(project.title()), project.databaseId(),
                                      project.color()});
    }
    return items;
}
