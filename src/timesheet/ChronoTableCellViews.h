#pragma once

#include "core/TimeRange.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class StyledButton;

namespace ChronoTableCell {
// Where the content of an activity cell starts, in the drawn rows and in the idle and manual cell
// views alike, so that pictures and texts of all rows stand in one column.
constexpr int leftInset = 8;
} // namespace ChronoTableCell

// The colour mark of a duration cell: a small bar in the productivity colour whose lower end shows
// the project's colour when the row has a project. The picture is made once per row and drawn
// over the mark's bounds.
class ChronoTableColoredView {
public:
    static constexpr int width = 6;
    static constexpr int height = 13;
    static constexpr int cornerRadius = 2;
    static constexpr int projectMarkHeight = 4;

    void setProductivityColor(const std::optional<QColor>& productivity, const std::optional<QColor>& project,
                              qreal devicePixelRatio = 1.0);
    const QImage& buffer() const { return m_buffer; }

private:
    QImage m_buffer;
};

// The activity cell of an idle row: the pause's length and clock times, and a button that offers to
// book manual time into the pause.
class ChronoTableIdleCellView : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(QWidget* sender, const TimeRange& range)>;

    ChronoTableIdleCellView(const QString& text, const TimeRange& range, QWidget* parent = nullptr);

    const TimeRange& timeRange() const { return m_timeRange; }
    void setOnAddManualEntryBtn(Callback callback) { m_onAddManualEntryBtn = std::move(callback); }
    StyledButton* addButton() const { return m_addButton; }
    QLabel* textField() const { return m_text; }

    void onAddManualEntryBtn();

private:
    TimeRange m_timeRange;
    QLabel* m_text;
    StyledButton* m_addButton;
    Callback m_onAddManualEntryBtn;
};

// The activity cell of a manual-time row: the activity's picture and name, and a button that
// removes this stretch of manual time.
class ChronoTableManualCellView : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(int activityId, const TimeRange& range)>;

    ChronoTableManualCellView(int activityId, const TimeRange& range, const QString& name, const QImage& icon,
                              const QString& iconTooltip, QWidget* parent = nullptr);

    int activityId() const { return m_activityId; }
    const TimeRange& timeRange() const { return m_timeRange; }
    void setOnRemoveManualEntryBtn(Callback callback) { m_onRemoveManualEntryBtn = std::move(callback); }
    StyledButton* removeButton() const { return m_removeButton; }
    QLabel* iconView() const { return m_icon; }
    QLabel* textField() const { return m_text; }

    void onRemoveManualEntryBtn();

private:
    int m_activityId;
    TimeRange m_timeRange;
    QLabel* m_icon;
    QLabel* m_text;
    StyledButton* m_removeButton;
    Callback m_onRemoveManualEntryBtn;
};
