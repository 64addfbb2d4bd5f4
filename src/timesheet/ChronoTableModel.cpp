/*
 * Adapts the view model's entries (time headers and rows) to a two-column Qt table model. Every
 * query turns the row into an entry through the view model and gives it a Kind. Roles are then
 * answered from that Kind: size hints and the header background for all cells, the header's clock
 * text in the activity column only, durations and colours in the duration column, and text, icon
 * and source tooltip in the activity column. The view model is held by a QPointer, so once it is
 * destroyed the table reports no rows. After the entries change, setViewModel or reload must be
 * called, because both reset the whole model.
 */
#include "timesheet/ChronoTableModel.h"

#include "core/Localizer.h"
#include "core/Title.h"
#include "core/records/ActivityRecord.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/ChronoTableViewModel.h"
#include "timesheet/TimesheetSharedViewModel.h"

#include <QSize>

ChronoTableModel::ChronoTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ChronoTableModel::setViewModel(ChronoTableViewModel* viewModel)
{
    // The reset around the swap makes attached views drop indexes into the old entries and ask for
    // the row count again.
    beginResetModel();
    m_viewModel = viewModel;
    endResetModel();
}

void ChronoTableModel::reload()
{
    // The model keeps no entries of its own, so the reset alone makes views read the view model's
    // entries again.
    beginResetModel();
    endResetModel();
}

const QStringList& ChronoTableModel::columnIdentifiers()
{
    // The order matches the Column enum, so headerData can index it by section: section 1 gives
    // "activity".
    static const QStringList identifiers{QStringLiteral("duration"), QStringLiteral("activity")};
    return identifiers;
}

ChronoTableModel::Kind ChronoTableModel::kindOf(const ChronoTableRowViewModel& row)
{
    // Idle is checked before the source, so an idle row is never reported as manual or window
    // title, whatever its source value.
    if (row.isIdle())
        return Kind::idle;
    switch (row.activitySource()) {
    case TitleSource::manualActivity:
        return Kind::manual;
    case TitleSource::windowTitle:
        return Kind::windowTitle;
    default:
        return Kind::activity;
    }
}

ChronoTableModel::Kind ChronoTableModel::kindAt(int row) const
{
    // Anything that is not a row counts as a section: a header entry, an index past the list, or
    // no view model.
    const ChronoTableRowViewModel* entry = m_viewModel ? m_viewModel->rowViewModelAt(row) : nullptr;
    return entry ? kindOf(*entry) : Kind::section;
}

int ChronoTableModel::heightFor(Kind kind)
{
    switch (kind) {
    case Kind::section:
        return sectionHeight;
    case Kind::idle:
        return idleHeight;
    case Kind::manual:
        return manualHeight;
    default:
        return activityHeight;
    }
}

int ChronoTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent index has no children.
    return parent.isValid() || !m_viewModel ? 0 : m_viewModel->recordsCount();
}

int ChronoTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

bool ChronoTableModel::holds(const QModelIndex& index) const
{
    // Guards data and flags against indexes from another model, or indexes left over after a reset
    // shortened the list.
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columns;
}

QVariant ChronoTableModel::data(const QModelIndex& index, int role) const
{
    if (!holds(index))
        return {};
    // Kind, background and size hint are answered for both columns before the entry itself is
    // looked at.
    const Kind kind = kindAt(index.row());
    if (role == KindRole)
        return int(kind);
    if (role == Qt::BackgroundRole)
        return kind == Kind::section ? QVariant(ThemeManager::sharedInstance().tableGroupCellBackground()) : QVariant();
    if (role == Qt::SizeHintRole)
        return QSize(-1, heightFor(kind));
    // A header's duration cell stays empty for every role past the three above.
    if (const ChronoTableSectionViewModel* section = m_viewModel->sectionViewModelAt(index.row())) {
        const bool shown =
            index.column() == activityColumn && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole);
        return shown ? QVariant(section->timestampString()) : QVariant();
    }
    // Reaching this point means the in-range entry is not a header.
    const ChronoTableRowViewModel& row = *m_viewModel->rowViewModelAt(index.row());
    return index.column() == durationColumn ? durationData(row, role) : activityData(row, role);
}

QVariant ChronoTableModel::durationData(const ChronoTableRowViewModel& row, int role) const
{
    // An idle row's duration cell is empty; its length and clock times appear in the activity
    // column instead (see activityData).
    if (row.isIdle())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.durationString();
    case Qt::ToolTipRole:
        return row.durationTooltip() ? QVariant(*row.durationTooltip()) : QVariant();
    case ProductivityColorRole: {
        const std::optional<QColor> color = m_viewModel->productivityColorForCategoryId(row.categoryId());
        return color ? QVariant(*color) : QVariant();
    }
    case ProjectColorRole: {
        // Without the shared view model, without a project, or with a project missing from the
        // colour map, no colour is given.
        const TimesheetSharedViewModel* shared = m_viewModel->shared();
        if (!row.projectId() || !shared)
            return {};
        const auto found = shared->projectColors().constFind(*row.projectId());
        return found == shared->projectColors().constEnd() ? QVariant() : QVariant(*found);
    }
    default:
        return {};
    }
}

QVariant ChronoTableModel::activityData(const ChronoTableRowViewModel& row, int role) const
{
    const Kind kind = kindOf(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (kind == Kind::idle)
            return row.durationString();
        // A window-title row shows its name followed by the app in parentheses. SecondaryFromRole
        // gives the name's length, so for the name "Inbox" the quieter part starts at character 5.
        // Rows without an activity id fall back to the plain name.
        if (kind == Kind::windowTitle) {
            if (const std::optional<ChronoActivityText> text = m_viewModel->attributedStringForRow(row))
                return text->plain();
        }
        return row.activityName();
    case SecondaryFromRole:
        if (kind == Kind::windowTitle) {
            if (const std::optional<ChronoActivityText> text = m_viewModel->attributedStringForRow(row))
                return int(text->name.size());
        }
        return {};
    case Qt::DecorationRole:
        if (kind == Kind::idle)
            return {};
        // Every row that is not idle gets an icon from its source and its app's bundle id.
        return m_viewModel->activityIconForSource(row.activitySource(), row.appBundleId());
    case Qt::ToolTipRole: {
        if (kind == Kind::idle)
            return {};
        const std::optional<QString> source = ActivityRecord::activitySourceDisplayName(row.activitySource());
        return source ? QVariant(*source) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ChronoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers get text; the vertical header stays empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns || role != Qt::DisplayRole)
        return {};
    // The key is the prefix plus the column identifier, e.g. "timeline.chrono.titles.duration".
    return Localizer::text(QStringLiteral("timeline.chrono.titles.") + columnIdentifiers().at(section));
}

Qt::ItemFlags ChronoTableModel::flags(const QModelIndex& index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    // Headers and idle rows are enabled but not selectable, so a selection holds only activity,
    // manual and window-title rows.
    switch (kindAt(index.row())) {
    case Kind::section:
    case Kind::idle:
        return Qt::ItemIsEnabled;
    default:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
}
