#pragma once

#include "shell/base/CustomPopover.h"

#include <QPointer>
#include <QWidget>

// The content of a popover. The popover tells it when it is about to be shown and, after it has
// closed, that it went away.
class PopoverContent : public QWidget {
    Q_OBJECT
public:
    explicit PopoverContent(QWidget* parent = nullptr);

    CustomPopover* popover() const { return m_popover.data(); }
    void setPopover(CustomPopover* popover) { m_popover = popover; }

    // Called by the popover: just before showing, once it is on screen, and after closing, once each.
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    // Closes the popover that shows this content, if it is open.
    void closePopover();

private:
    QPointer<CustomPopover> m_popover;
};
