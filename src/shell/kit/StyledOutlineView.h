#pragma once

#include <QTreeView>

// An outline with the program's row look carried into the branch area at the left: group rows and
// selected rows are filled across their whole width.
class StyledOutlineView : public QTreeView {
public:
    explicit StyledOutlineView(QWidget* parent = nullptr) : QTreeView(parent) {}

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
