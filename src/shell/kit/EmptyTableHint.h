#pragma once

#include <QLabel>

// The line that stands in an empty table or outline, centred over the whole of its viewport in the
// secondary text colour; it follows the viewport's size.
class EmptyTableHint : public QLabel {
    Q_OBJECT
public:
    explicit EmptyTableHint(QWidget* viewport);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
