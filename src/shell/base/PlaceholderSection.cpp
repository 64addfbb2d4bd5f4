#include "shell/window/sections/PlaceholderSection.h"

#include "shell/kit/StyledSegmentedControl.h"
#include "shell/window/sections/PlaceholderPane.h"

PlaceholderSection::PlaceholderSection(const QString& titleKey, const QString& identifier, const QSize& size,
                                       QWidget* parent)
    : SectionController(parent), m_pane(new PlaceholderPane(titleKey, identifier, size, this))
{
    m_pane->hide();
    tabSelection()->hide();
    resize(size);
    // Chooses the one tab at once; it is placed when the section is first shown.
    updateTabs();
}

QWidget* PlaceholderSection::controllerFromSelectedSegment(int /*segment*/)
{
    return m_pane;
}

int PlaceholderSection::segmentFromViewID(const QString& identifier) const
{
    return identifier == m_pane->property("identifier").toString() ? tabSelection()->selectedSegment() : -1;
}
