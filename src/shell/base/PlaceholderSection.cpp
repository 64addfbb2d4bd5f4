#include "shell/base/PlaceholderSection.h"

#include "shell/base/PlaceholderPane.h"
#include "shell/kit/StyledSegmentedControl.h"

PlaceholderSection::PlaceholderSection(const QString& titleKey, const QString& identifier, const QSize& size,
                                       QWidget* parent)
    : SectionController(parent), m_pane(new PlaceholderPane(titleKey, identifier, size, this))
{
    m_pane->hide();
    tabSelection()->hide();
    resize(size);
}

QWidget* PlaceholderSection::controllerFromSelectedSegment(int /*segment*/)
{
    return m_pane;
}

int PlaceholderSection::segmentFromViewID(const QString& identifier) const
{
    return identifier == m_pane->property("identifier").toString() ? tabSelection()->selectedSegment() : -1;
}
