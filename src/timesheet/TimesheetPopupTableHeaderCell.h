#pragma once

#include "shell/kit/CustomTableHeader.h"

#include <QImage>

// The column header of the hours timesheet and the project manager tables. The title sits at an
// indent that suits its column, and the headers whose click opens a menu of list modes ("left"
// and "right") show small arrows right after their title.
class TimesheetPopupTableHeaderCell : public CustomTableHeaderCell {
public:
    static constexpr int arrowsGap = 4;

    explicit TimesheetPopupTableHeaderCell(QString identifier, const std::optional<QString>& localizationPrefix = {});

    // The "left" and "right" list columns.
    bool isPopup() const;
    // The project manager's tables set this on every header.
    bool isProjectHeader() const { return m_isProjectHeader; }
    void setIsProjectHeader(bool isProjectHeader) { m_isProjectHeader = isProjectHeader; }

    int determineShift() const override;
    void draw(QPainter& painter, const QRect& frame, bool highlighted = false) const override;

    // Where the arrows go for a title of that width in that frame.
    QPointF arrowsPosition(const QRect& frame, double titleWidth) const;
    const QImage& arrows() const { return m_arrows; }

private:
    QImage m_arrows;
    bool m_isProjectHeader = false;
};
