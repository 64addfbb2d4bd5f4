#pragma once

#include "shell/base/PopoverContent.h"

#include <functional>

class QLineEdit;

// The base of every editing popover's content. It is active from just before it shows until it
// has gone and remembers whether one of its own buttons closed it. Once on screen, its first field
// (the topmost, then leftmost, that takes typing) has the keyboard focus with its text selected, so
// typing at once replaces it; content without such a field parks the focus on a hidden field. The
// focus goes to the hidden field again when the popover closes, so a field being edited commits its
// text.
class DelayedPopoverController : public PopoverContent {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit DelayedPopoverController(QWidget* parent = nullptr);

    bool active() const { return m_active; }
    bool wasClosedWithButton() const { return m_wasClosedWithButton; }
    void setWasClosedWithButton(bool closedWithButton) { m_wasClosedWithButton = closedWithButton; }
    // Marks the popover as closed by one of its buttons and closes it.
    void closeWithButton();

    void setOnViewWillDisappear(Callback callback) { m_onViewWillDisappear = std::move(callback); }
    void setOnViewDidDisappear(Callback callback) { m_onViewDidDisappear = std::move(callback); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;

    void switchToDummyField();
    QLineEdit* dummyField() const { return m_workaround; }
    // The field that takes the focus when the popover opens, or none.
    QWidget* firstField() const;

private:
    QLineEdit* m_workaround;
    bool m_active = false;
    bool m_wasClosedWithButton = false;
    Callback m_onViewWillDisappear;
    Callback m_onViewDidDisappear;
};
