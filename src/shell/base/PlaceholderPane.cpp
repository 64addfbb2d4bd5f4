#include "shell/base/PlaceholderPane.h"

#include "core/Localizer.h"
#include "shell/kit/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const QColor& color, double size, int weight, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    if (const auto font = ThemeManager::sharedInstance().systemFontOfSize(size, weight))
        made->setFont(*font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, color);
    made->setPalette(palette);
    made->setAlignment(Qt::AlignHCenter);
    return made;
}

} // namespace

PlaceholderPane::PlaceholderPane(const QString& titleKey, const QString& identifier, const QSize& size, QWidget* parent)
    : QWidget(parent), m_title(Localizer::text(titleKey))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    setProperty("identifier", identifier);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.background());
    setPalette(palette);
    setAutoFillBackground(true);
    setMinimumSize(200, 120);
    resize(size);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(label(m_title, theme.generalText(), 22, 6, this));
    layout->addWidget(
        label(Localizer::text(QStringLiteral("window.section.not-built-yet")), theme.secondaryText(), 13, 3, this));
    m_detail = label(QString(), theme.secondaryText(), 12, 3, this);
    m_detail->hide();
    layout->addWidget(m_detail);
    layout->addStretch(1);
}

void PlaceholderPane::setDetail(const QString& detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}
