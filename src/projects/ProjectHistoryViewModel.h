#pragma once

#include "core/money/InvoiceItem.h"
#include "core/records/CategoryRecord.h"
#include "core/totals/ProjectTotals.h"
#include "shell/base/CommonTableViewModel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <variant>

// The heading row of one month of a project history: the month and its tracked time.
struct ProjectHistoryMonth {
    QString text;

    friend bool operator==(const ProjectHistoryMonth&, const ProjectHistoryMonth&) = default;
};

// One row of a project history: a month heading, or one day of the project's time (for a saved
// invoice, one billed range).
using ProjectHistoryRow = std::variant<ProjectHistoryMonth, ProjectTotals>;

// The time assigned to one project, one row per user day under a heading per month. It shows all
// of it, only what no invoice bills yet, or the billed ranges of one saved invoice.
//
// A day row starts when the user's day starts (local midnight plus the day-start shift) and lasts
// until the next one starts, with each date's own offset from UTC: across a change of the clocks a
// day is 23 or 25 hours long, so time billed with that day is found inside it again whenever the
// history is read.
class ProjectHistoryViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    enum Mode : quint64 { allTimeMode = 1, uninvoicedMode = 2, snapshotMode = 3 };
    // The project's time is read in groups of this many seconds (fewer where the day starts off the
    // quarter hours) and the groups filed into days.
    static constexpr qint64 groupFrameLength = 900;

    ProjectHistoryViewModel(Model& model, qint32 projectId, QObject* parent = nullptr);

    qint32 projectId() const { return m_projectId; }
    // 0 until its user sets one of the modes.
    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode) { m_mode = mode; }
    bool selectionEnabled() const { return m_selectionEnabled; }
    void setSelectionEnabled(bool enabled) { m_selectionEnabled = enabled; }

    // Reads the project's time again into the all-time and the uninvoiced rows, and the categories;
    // leaves the rows of a saved invoice alone.
    void reloadData();
    // The billed ranges of every invoice of the project, earliest first.
    QList<InvoiceRange> findInvoicedRanges();
    // One row per range, in the given order, holding the range's billed seconds.
    void createSnapshotTotalsFromRanges(const QList<InvoiceRange>& ranges);

    // The rows of the current mode; none, and a log line, in an unknown mode.
    QList<ProjectHistoryRow> rows() const;
    // Seconds of the day rows.
    qint64 totalDuration() const;
    // "Tracked: 12h 30m" for all time or "Not invoiced: ..." for the uninvoiced time.
    QString totalDurationString() const;
    // The first day row that starts at that second and holds exactly that many seconds; -1 when
    // there is none.
    qsizetype itemIndexForStartTime(qint64 startTime, qint64 duration) const;

    QString nameForCategoryId(int categoryId) const;
    QImage iconForCategoryId(int categoryId);
    // Fills in the day's seconds per category, once, looking up only the activities whose category
    // is not known yet.
    void setupCategoriesInTotals(ProjectTotals& day);

    const QMap<int, CategoryRecord>& categories() const { return m_categories; }

private:
    qint32 m_projectId;
    quint64 m_mode = 0;
    bool m_selectionEnabled = false;
    QList<ProjectHistoryRow> m_allTotals;
    QList<ProjectHistoryRow> m_uninvoicedTotals;
    QList<ProjectHistoryRow> m_snapshotTotals;
    QMap<int, CategoryRecord> m_categories;
    QHash<int, int> m_activityCategories;
};
