#include "shell/base/PlaceholderScreen.h"

#include "shell/base/PlaceholderPane.h"

#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString& titleKey, const QString& identifier, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent), m_pane(new PlaceholderPane(titleKey, identifier, size, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    resize(size);
}

void PlaceholderScreen::refresh()
{
    emit refreshed();
}
