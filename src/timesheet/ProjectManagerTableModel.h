#pragma once

#include "core/totals/TotalHistoryRecord.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QImage>

#include <functional>
#include <optional>

// One list of the project manager as its table reads it: the activities of one project's (or of no
// project's) day, in the columns "duration" and "activity". Rows are dragged to the other list as
// their activity ids, one per line, under the project-sorting type.
class ProjectManagerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { durationColumn = 0, activityColumn = 1, columns = 2 };
    // The part of the activity text (from this character on) drawn in the quieter colour.
    static constexpr int SecondaryFromRole = Qt::UserRole + 1;
    // The productivity colour of the activity's category, if it has one.
    static constexpr int ProductivityColorRole = Qt::UserRole + 2;

    static const QString mimeType;

    explicit ProjectManagerTableModel(QObject* parent = nullptr);

    // The rows of the list of that project (-1: unassigned time; 0: no list, no rows).
    void setRows(int projectId, const QList<TotalHistoryRecord>& rows);
    int projectId() const { return m_projectId; }
    const QList<TotalHistoryRecord>& rows() const { return m_rows; }
    // Looks up icons and productivity colours for the rows.
    void setIconForActivity(std::function<QImage(const ActivityRecord&)> icon) { m_icon = std::move(icon); }
    void setColorForCategory(std::function<std::optional<QColor>(int)> color) { m_color = std::move(color); }

    static const QStringList& columnIdentifiers();
    // The list's seconds of the activity as the duration cell shows them: hours and minutes from an
    // hour on, else down to seconds.
    static QString durationText(qint64 seconds);
    // The activity ids a drag carries; ids below 1 are logged and left out.
    static QList<int> activityIdsFrom(const QMimeData* data);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    int m_projectId = 0;
    QList<TotalHistoryRecord> m_rows;
    std::function<QImage(const ActivityRecord&)> m_icon;
    std::function<std::optional<QColor>(int)> m_color;
};
