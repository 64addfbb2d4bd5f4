/*
 * Computes the texts of one top-five card from the Model's history totals. Depending on the
 * settings, it lists categories, sorted here, or the top activities in the order the totals give
 * them. It fills exactly five rows, each with the value chosen by the durations setting and the
 * other figure as its tooltip. textsChanged is emitted once, after every row is written.
 */
#include "reports/TopFiveViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/State.h"
#include "core/totals/TotalsSnapshot.h"
#include "reports/ReportTexts.h"
#include "tracking/Model.h"

#include <algorithm>

namespace {

// The value and tooltip of an empty row.
const QString noValue = QStringLiteral("\u2013");

bool isKnownProductivity(int productivity)
{
    return productivity >= -1 && productivity <= 1;
}

} // namespace

TopFiveViewModel::TopFiveViewModel(Model& model, int productivity, QObject* parent)
    : CommonViewModel(model, parent), m_productivity(productivity)
{
}

// Adds each listed category's duration to total rather than resetting it, so the caller passes in
// 0. Categories with zero or negative time are skipped and not counted.
QList<TopFiveViewModel::Entry> TopFiveViewModel::categoryEntries(qint64& total) const
{
    QList<Entry> entries;
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    if (!totals)
        return entries;
    for (const CategoryRecord& category :
         totals->categoriesForProductive(m_productivity == 1, m_productivity == 0, m_productivity == -1)) {
        if (category.totalDuration() <= 0)
            continue;
        total += category.totalDuration();
        entries.append(Entry{category.displayName().value_or(QString()), category.totalDuration()});
    }
    // Longest first; equal times by name, so the order does not change from one redraw to the next.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // For example, A with 300 s, B with 500 s and C with 300 s give the order B, A, C.
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
    return entries;
}

QList<TopFiveViewModel::Entry> TopFiveViewModel::activityEntries() const
{
    QList<Entry> entries;
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    if (!totals)
        return entries;
    const std::optional<QList<TotalHistoryRecord>> top =
        totals->activitiesTopForProductive(m_productivity == 1, m_productivity == 0, m_productivity == -1);
    // Without a list there are no entries. The order is kept as given, and the count is not
    // limited here.
    for (const TotalHistoryRecord& node : top.value_or(QList<TotalHistoryRecord>())) {
        const ActivityRecord& activity = node.activityRecord();
        // Ignored activities, and activities whose app is ignored, take no row.
        if (activity.isIgnored() || (activity.app() && activity.app()->isIgnored()))
            continue;
        entries.append(Entry{activity.title().unicodeText(), node.time().durationForProductivity(m_productivity)});
    }
    return entries;
}

void TopFiveViewModel::updateTops()
{
    const State* state = model().state();
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    // Without a State the card lists activities and shows durations.
    const bool showCategories = state && state->showCategoriesInOverview();
    const bool showDurations = !state || state->showDurationsInOverview();

    QList<Entry> entries;
    if (!isKnownProductivity(m_productivity)) {
        // No rows; the categories' total is that of no category, the activities' total stays.
        Log::error(QStringLiteral("Wrong productivity!"));
        if (showCategories)
            m_totalTime = ReportTexts::durationText(0, model());
    } else if (showCategories) {
        qint64 total = 0;
        entries = categoryEntries(total);
        m_totalTime = ReportTexts::durationText(total, model());
    } else {
        qint64 total = 0;
        if (totals) {
            // In activity mode the total is the sum of the card's productivity, not the sum of the
            // listed rows.
            total = m_productivity == 1   ? totals->productiveDurationsSum()
                    : m_productivity == 0 ? totals->neutralDurationsSum()
                                          : totals->distractiveDurationsSum();
        }
        m_totalTime = ReportTexts::durationText(total, model());
        entries = activityEntries();
    }

    // Shares are of all recorded time of the period, not of the card's total.
    const qint64 allRecorded = totals ? totals->allDurationsSum() : 0;
    // Rows past the last entry get the "none" text with the placeholder as value and tooltip.
    // Entries past the fifth are dropped.
    for (int i = 0; i < rowCount; ++i) {
        TopFiveRow& row = m_rows[size_t(i)];
        if (i >= entries.size()) {
            row = {Localizer::text(QStringLiteral("dashboard.top.none")), noValue, noValue};
            continue;
        }
        const Entry& entry = entries.at(i);
        const QString time = ReportTexts::durationText(entry.seconds, model());
        QString share;
        // With nothing recorded, the share is shown as 0 and the problem is logged with an excerpt
        // of the name.
        if (allRecorded < 1) {
            Log::error(QStringLiteral("Total duration is 0 for: %1").arg(Log::excerpt(entry.name)));
            share = ReportTexts::percentText(0);
        } else {
            share = ReportTexts::percentText(ReportTexts::truncatedPercent(entry.seconds, allRecorded));
        }
        // With durations on, the time is the value and the share the tooltip. With them off, the
        // two swap.
        row = showDurations ? TopFiveRow{entry.name, time, share} : TopFiveRow{entry.name, share, time};
    }
    emit textsChanged();
}
