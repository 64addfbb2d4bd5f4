#include "shell/base/DelayedPopoverController.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Whether a widget is a field the user types into, as a whole (the line edit inside a spin box or
// an editable combo box is part of its field).
bool takesTyping(const QWidget& widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        const QWidget* parent = line->parentWidget();
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(parent) &&
               !qobject_cast<const QComboBox*>(parent);
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->isEditable();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(&widget))
        return !rich->isReadOnly();
    return false;
}

// Reading order: a field clearly higher comes first, else the one further left.
bool readsBefore(const QPoint& candidate, const QPoint& best)
{
    constexpr int sameRow = 8;
    if (qAbs(candidate.y() - best.y()) > sameRow)
        return candidate.y() < best.y();
    return candidate.x() < best.x();
}

} // namespace

DelayedPopoverController::DelayedPopoverController(QWidget* parent)
    : PopoverContent(parent), m_workaround(new QLineEdit(this))
{
    // Out of sight but able to take the focus.
    m_workaround->setGeometry(-100, -100, 1, 1);
    m_workaround->setFocusPolicy(Qt::StrongFocus);
    m_workaround->setAccessibleName(QStringLiteral("focus holder"));
}

void DelayedPopoverController::closeWithButton()
{
    m_wasClosedWithButton = true;
    closePopover();
}

void DelayedPopoverController::viewWillAppear()
{
    switchToDummyField();
    m_wasClosedWithButton = false;
    m_active = true;
}

void DelayedPopoverController::viewDidAppear()
{
    QWidget* field = firstField();
    if (!field) {
        switchToDummyField();
        return;
    }
    field->setFocus(Qt::PopupFocusReason);
    // A one-line field is typed over whole; in a text of several lines the writing goes on at its end.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->moveCursor(QTextCursor::End);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->moveCursor(QTextCursor::End);
}

QWidget* DelayedPopoverController::firstField() const
{
    QWidget* best = nullptr;
    QPoint bestPlace;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget == m_workaround || !widget->isVisibleTo(this) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus) || !takesTyping(*widget))
            continue;
        const QPoint place = widget->mapTo(this, QPoint(0, widget->height() / 2));
        if (!best || readsBefore(place, bestPlace)) {
            best = widget;
            bestPlace = place;
        }
    }
    return best;
}

void DelayedPopoverController::viewWillDisappear()
{
    switchToDummyField();
    if (m_onViewWillDisappear)
        m_onViewWillDisappear();
}

void DelayedPopoverController::viewDidDisappear()
{
    m_active = false;
    if (m_onViewDidDisappear)
        m_onViewDidDisappear();
}

void DelayedPopoverController::switchToDummyField()
{
    m_workaround->setFocus(Qt::OtherFocusReason);
}
