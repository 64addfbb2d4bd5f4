#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceItem.h"
#include "core/money/InvoiceRecord.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AlertRecord.h"
#include "core/records/NoteRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/ReminderRecord.h"
#include "core/records/RuleRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Model;

// Stored data for tests and the gallery, written into a real Model's database: through the Model's
// own edit operations where it has one, through its stores where only the tracker writes (tracked
// history, rates). Each call answers the stored record (with its row id), or none when storing
// failed. Nothing here refreshes the Model's totals: call refreshTodayDynamicTotals or
// updateHistoryTotalsFor after building.
class ModelBuilder {
public:
    explicit ModelBuilder(Model& model) : m_model(model) {}

    // The id of the category with that internal name ("uncategorized", "productive-work"...), -1
    // when there is none.
    int categoryId(const QString& name);

    // The application (found or added by its identifier, matched without regard to letter case)
    // and its activity with that title and source, filed under the named category when one is
    // given (else where the catalogue files it).
    std::optional<ActivityRecord> activity(const QString& bundleId, const QString& title,
                                           int source = 111 /* window title */, const QString& category = {});
    // Tracked time of the activity, [start, start + seconds), cut at every minute as the tracker
    // writes it, on the project (-1 none). Spans may be written in any order.
    bool historySpan(const ActivityRecord& activity, qint64 start, qint64 seconds, int projectId = -1);

    // The manual activity of that name, found or added (in the named category when one is given).
    std::optional<ActivityRecord> manualActivity(const QString& name, const QString& category = {});
    // Manual time of the named manual activity (made when missing), as the manual-time entry books
    // it; false when the Model refuses it (overlap, future, no length).
    bool manualTime(const QString& activityName, qint64 start, qint64 seconds, int projectId = -1);

    // A project at the end of its group.
    std::optional<ProjectRecord> project(const QString& title, const QString& hexColor = QStringLiteral("#336699"),
                                         bool archived = false);
    // A project with its default rate and rates by key, as invoicing leaves them.
    std::optional<ProjectRecord> projectWithRates(const QString& title, const Decimal& defaultRate,
                                                  const QHash<QString, Decimal>& rates = {});
    // An issued invoice of the project with the items, in the currency.
    std::optional<InvoiceRecord> invoice(const ProjectRecord& project, const QString& number,
                                         const QList<InvoiceItem>& items,
                                         const QString& currency = QStringLiteral("EUR"), bool paid = false);

    // A rule at the end of the list.
    std::optional<RuleRecord> rule(int sourceType, int matchType, const QString& matchString, int targetType,
                                   int targetId);
    std::optional<AlertRecord> productivityAlert(qint64 thresholdSec, int productivity,
                                                 quint64 periodType = AlertRecord::periodToday,
                                                 const QString& daysMask = QStringLiteral("1111111"));
    // An alert on the category with that internal name.
    std::optional<AlertRecord> categoryAlert(qint64 thresholdSec, const QString& category,
                                             quint64 periodType = AlertRecord::periodToday,
                                             const QString& daysMask = QStringLiteral("1111111"));
    std::optional<ReminderRecord> reminder(qint64 intervalSec, const QString& name,
                                           const QString& daysMask = QStringLiteral("1111111"));
    std::optional<NoteRecord> note(qint64 timestamp, const QString& text);

private:
    std::optional<AlertRecord> alert(const AlertRecord& alert);

    Model& m_model;
};
