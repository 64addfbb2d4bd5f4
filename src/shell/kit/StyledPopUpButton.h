#pragma once

#include "shell/kit/StyledList.h"

#include <QColor>
#include <QComboBox>

// A pop-up button in the theme's style: the styled frame, the chosen item's title on the left
// (cut at the tail when it does not fit) and the up-down arrows on the right. Items carry a tag
// (Qt::UserRole) and may carry a colour for their first character (a project's coloured dot);
// with copyFirstColor on, the shown title keeps that colour on its first character. Its list is a
// StyledList.
class StyledPopUpButton : public QComboBox {
    Q_OBJECT
public:
    static constexpr int TagRole = Qt::UserRole;
    static constexpr int FirstCharacterColorRole = StyledList::firstCharacterColorRole;
    static constexpr int defaultHeight = 25;
    static constexpr double titleSize = 14;
    static constexpr double titleLeft = 8;

    explicit StyledPopUpButton(QWidget* parent = nullptr);

    void addItemWithTag(const QString& title, qint64 tag, const QColor& firstCharacterColor = QColor());
    // Selects the first item with the tag; false when no item has it.
    bool selectItemWithTag(qint64 tag);
    // The chosen item's tag, or none without a chosen item.
    std::optional<qint64> selectedTag() const;

    bool copyFirstColor() const { return m_copyFirstColor; }
    void setCopyFirstColor(bool copy);

    // How wide the title may be drawn: its own width, at most the frame minus the arrows and 16.
    static double titleWidth(double textWidth, double frameWidth, double arrowsWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_copyFirstColor = false;
};
