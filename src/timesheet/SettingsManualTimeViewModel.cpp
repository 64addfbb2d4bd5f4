/*
 * Keeps a cached copy of the manual activities and the categories read from the model, and checks
 * each change to them before passing it on. Each edit or reorder that reaches the model is
 * followed by reloadData, so the cache matches what the database holds after the write, whether it
 * succeeded or not. Rejected edits return before the model is touched. The table model reads its
 * rows, names and icons from this cache.
 */
#include "timesheet/SettingsManualTimeViewModel.h"

#include "core/Log.h"
#include "tracking/Model.h"

SettingsManualTimeViewModel::SettingsManualTimeViewModel(Model& model, QObject* parent)
    : CommonTableViewModel(model, parent), m_state(model.state())
{
    // Read at construction so the table model can size itself from recordsCount right away.
    reloadData();
}

void SettingsManualTimeViewModel::reloadData()
{
    m_manualActivities = model().findManualActivities();
    m_categories = model().findAllCategories();
}

std::optional<ActivityRecord> SettingsManualTimeViewModel::recordForRow(int row) const
{
    if (row < 0 || row >= m_manualActivities.size())
        return std::nullopt;
    return m_manualActivities.at(row);
}

ManualActivityEdit
SettingsManualTimeViewModel::overwriteManualActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                                           const std::optional<ActivityRecord>& newRecord)
{
    if (newRecord) {
        // Checks run in this order, so a blank name is reported even when the category is missing
        // too; trimming only serves the test, and the record goes on with its name as given.
        if (newRecord->title().text().trimmed().isEmpty()) {
            Log::error(QStringLiteral("A manual activity needs a name; nothing is stored"));
            return ManualActivityEdit::blankName;
        }
        // The categories are read fresh rather than from the cache, so one removed since the last
        // reload is caught; contains tests the map's ids.
        if (!model().findAllCategories().contains(newRecord->categoryId())) {
            Log::error(QStringLiteral("Manual activity \"%1\" has no valid category (%2); nothing is stored")
                           .arg(newRecord->title().text())
                           .arg(newRecord->categoryId()));
            return ManualActivityEdit::noCategory;
        }
        // An add clashes with any listed name: adding "email" next to "Email" is refused.
        if (!oldRecord && !manualActivityNameIsAvailable(newRecord->title().text()))
            return ManualActivityEdit::duplicateName;
        // The store keeps one activity per name, letter case ignored: a rename onto another's name
        // would be lost.
        if (oldRecord && nameIsTakenByAnother(newRecord->title().text(), oldRecord->databaseId()))
            return ManualActivityEdit::duplicateName;
    }
    // A deletion (no new record) skips every check and comes straight here.
    const bool stored = model().overwriteActivityRecord(oldRecord, newRecord);
    // Reads again even after a refusal, so the list shows what the database now holds.
    reloadData();
    return stored ? ManualActivityEdit::saved : ManualActivityEdit::notStored;
}

bool SettingsManualTimeViewModel::manualActivityNameIsAvailable(const QString& text) const
{
    for (const ActivityRecord& activity : m_manualActivities) {
        // The text is compared as given, without trimming, against the cached list.
        if (activity.title().text().compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool SettingsManualTimeViewModel::nameIsTakenByAnother(const QString& text, int databaseId) const
{
    for (const ActivityRecord& activity : m_manualActivities) {
        // Skipping the record's own id lets a change keep its name or alter only its letter case.
        if (activity.databaseId() != databaseId && activity.title().text().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SettingsManualTimeViewModel::moveManualActivityFromRow(int from, int to)
{
    // Both rows must lie in the current list; to is checked against the full length, before the
    // take.
    if (from < 0 || from >= m_manualActivities.size() || to < 0 || to >= m_manualActivities.size()) {
        Log::error(QStringLiteral("Can't move manual activity from row %1 to row %2 of %3")
                       .arg(from)
                       .arg(to)
                       .arg(m_manualActivities.size()));
        return false;
    }
    QList<ActivityRecord> reordered = m_manualActivities;
    const ActivityRecord moved = reordered.takeAt(from);
    // After takeAt the list is one shorter, so a to of the last row lands at the end: with four
    // activities, from 1 to 3 takes the second and appends it, giving the old order 0, 2, 3, 1.
    reordered.insert(qMin(to, int(reordered.size())), moved);
    // The whole reordered list is handed over, so every position is stored in one call.
    const bool stored = model().setManualActivityPositions(reordered);
    reloadData();
    return stored;
}

std::optional<AppRecord> SettingsManualTimeViewModel::wrapperApp() const
{
    return model().findOrAddManualActivityWrapper();
}

std::optional<QString> SettingsManualTimeViewModel::categoryNameForId(int categoryId) const
{
    const auto found = m_categories.constFind(categoryId);
    // Looks in the cache from the last reload; an id not found there gives no name.
    return found == m_categories.constEnd() ? std::nullopt : found->displayName();
}

QImage SettingsManualTimeViewModel::categoryIconForId(int categoryId)
{
    const auto found = m_categories.constFind(categoryId);
    // An unknown id passes no record to categoryIconForRecord.
    return categoryIconForRecord(found == m_categories.constEnd() ? std::nullopt
                                                                  : std::optional<CategoryRecord>(*found));
}
