#pragma once

#include "shell/base/SectionController.h"

class PlaceholderPane;

// A tabbed section whose tabs are not in the program yet: one pane, shown as its only tab, with
// the tab control hidden. Asked to refresh, it says so.
class PlaceholderSection : public SectionController {
    Q_OBJECT
public:
    PlaceholderSection(const QString& titleKey, const QString& identifier, const QSize& size,
                       QWidget* parent = nullptr);

    PlaceholderPane* pane() const { return m_pane; }

signals:
    void refreshed();

protected:
    QWidget* controllerFromSelectedSegment(int segment) override;
    int segmentFromViewID(const QString& identifier) const override;

private:
    PlaceholderPane* m_pane;
};
