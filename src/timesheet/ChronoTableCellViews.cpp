#include "timesheet/ChronoTableCellViews.h"

#include "core/Localizer.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/TableIcon.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int buttonSize = 18;

QLabel* cellText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    label->setFont(theme.systemFontOfSize(11, 3).value_or(label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.secondaryText());
    label->setPalette(palette);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

StyledButton* cellButton(const QString& title, const QString& identifier, const QString& tooltipKey, QWidget* parent)
{
    auto* button = new StyledButton(parent);
    button->setIdentifier(identifier);
    button->setTitle(title);
    button->setWidthPadding(0);
    button->setFixedSize(buttonSize, buttonSize);
    button->setToolTip(Localizer::text(tooltipKey));
    return button;
}

QHBoxLayout* cellLayout(QWidget* cell)
{
    cell->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(ChronoTableCell::leftInset, 0, 8, 0);
    layout->setSpacing(6);
    return layout;
}

} // namespace

void ChronoTableColoredView::setProductivityColor(const std::optional<QColor>& productivity,
                                                  const std::optional<QColor>& project, qreal devicePixelRatio)
{
    m_buffer = QImage(QSize(width, height) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    m_buffer.setDevicePixelRatio(devicePixelRatio);
    m_buffer.fill(Qt::transparent);
    QPainter painter(&m_buffer);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    if (productivity)
        painter.fillRect(QRectF(0, 0, width, height), *productivity);
    if (project)
        painter.fillRect(QRectF(0, height - projectMarkHeight, width, projectMarkHeight), *project);
}

ChronoTableIdleCellView::ChronoTableIdleCellView(const QString& text, const TimeRange& range, QWidget* parent)
    : QWidget(parent), m_timeRange(range), m_text(cellText(text, this)),
      m_addButton(cellButton(QStringLiteral("+"), QStringLiteral("chrono-add-manual-time"),
                             QStringLiteral("timeline.chrono.add-manual-time"), this))
{
    setProperty("identifier", QStringLiteral("activity-idle"));
    QHBoxLayout* layout = cellLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_addButton);
    connect(m_addButton, &QAbstractButton::clicked, this, &ChronoTableIdleCellView::onAddManualEntryBtn);
}

void ChronoTableIdleCellView::onAddManualEntryBtn()
{
    if (m_onAddManualEntryBtn)
        m_onAddManualEntryBtn(m_addButton, m_timeRange);
}

ChronoTableManualCellView::ChronoTableManualCellView(int activityId, const TimeRange& range, const QString& name,
                                                     const QImage& icon, const QString& iconTooltip, QWidget* parent)
    : QWidget(parent), m_activityId(activityId), m_timeRange(range), m_icon(new QLabel(this)),
      m_text(cellText(name, this)),
      m_removeButton(cellButton(QStringLiteral("\u2212"), QStringLiteral("chrono-remove-manual-time"),
                                QStringLiteral("timeline.chrono.remove-manual-time"), this))
{
    setProperty("identifier", QStringLiteral("activity-manual"));
    QHBoxLayout* layout = cellLayout(this);
    m_icon->setFixedSize(TableIcon::size, TableIcon::size);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(QPixmap::fromImage(icon));
    m_icon->setToolTip(iconTooltip);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().generalText());
    m_text->setPalette(palette);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_removeButton);
    connect(m_removeButton, &QAbstractButton::clicked, this, &ChronoTableManualCellView::onRemoveManualEntryBtn);
}

void ChronoTableManualCellView::onRemoveManualEntryBtn()
{
    if (m_onRemoveManualEntryBtn)
        m_onRemoveManualEntryBtn(m_activityId, m_timeRange);
}
