/*
 * Shows one list column cell of the hours timesheet as eight fixed lines, each a colour swatch, a
 * duration and a name. setup asks the row view model for exactly lineCount lines in the column's
 * mode and hands each to fillLine, which sets texts, fonts, colours and the swatch. ElidingLabel
 * and ColorSwatch do the drawing for names and swatches.
 */
#include "timesheet/HrTimesheetTableListCellView.h"

#include "shell/kit/ThemeManager.h"

#include <QGridLayout>
#include <QPainter>

namespace {

constexpr double textSize = 11;
// Minimum width of the duration column, so the names of all eight lines start at the same x.
constexpr int timeColumnWidth = 64;

QFont fontOfWeight(int weight)
{
    return ThemeManager::sharedInstance().systemFontOfSize(textSize, weight).value_or(QFont());
}

void setTextColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

void ElidingLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect area = contentsRect();
    // The label draws its own text so the shown text is cut to the content width while text()
    // still holds the whole name.
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent)
{
    setFixedSize(swatchSize, swatchSize);
}

void ColorSwatch::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent* /*event*/)
{
    // An invalid colour leaves the widget transparent, so empty lines and items without a colour
    // show no swatch.
    if (!m_color.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
}

HrTimesheetTableListCellView::HrTimesheetTableListCellView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 8, 10, 8);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(0);
    layout->setColumnMinimumWidth(1, timeColumnWidth);
    // Only the name column stretches; with the name's small minimum width it is the one that
    // shrinks and gets elided.
    layout->setColumnStretch(2, 1);
    for (int index = 0; index < lineCount; ++index) {
        m_swatches.at(index) = new ColorSwatch(this);
        m_timeFields.at(index) = new QLabel(this);
        m_nameFields.at(index) = new ElidingLabel(this);
        for (QLabel* field : {m_timeFields.at(index), static_cast<QLabel*>(m_nameFields.at(index))}) {
            field->setTextFormat(Qt::PlainText);
            field->setFixedHeight(lineHeight);
            field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        m_nameFields.at(index)->setFont(fontOfWeight(3));
        m_nameFields.at(index)->setMinimumWidth(20);
        setTextColor(*m_nameFields.at(index), ThemeManager::sharedInstance().generalText());
        layout->addWidget(m_swatches.at(index), index, 0, Qt::AlignVCenter);
        layout->addWidget(m_timeFields.at(index), index, 1);
        layout->addWidget(m_nameFields.at(index), index, 2);
    }
    // The stretch row below the last line keeps the lines packed at the top of a taller cell.
    layout->setRowStretch(lineCount, 1);
}

void HrTimesheetTableListCellView::setup(const HrTimesheetRowViewModel& viewModel, qint64 mode)
{
    m_mode = mode;
    const std::optional<QList<HrTimesheetListLine>> lines = viewModel.listLinesForMode(mode, lineCount);
    // Without a list every line gets a default line (empty kind, no text, invalid swatch), so the
    // cell goes blank instead of keeping an earlier mode's lines.
    for (int index = 0; index < lineCount; ++index)
        fillLine(index, lines ? lines->at(index) : HrTimesheetListLine{});
}

void HrTimesheetTableListCellView::fillLine(int index, const HrTimesheetListLine& line)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QLabel* time = m_timeFields.at(index);
    const bool shown = line.kind != HrTimesheetListLine::Kind::empty;
    time->setText(line.time);
    // Items and the overflow line show their duration semibold in the general colour; lines past
    // the list's end show their dash regular and dimmed.
    time->setFont(fontOfWeight(shown ? 5 : 3));
    setTextColor(*time, shown ? theme.generalText() : theme.secondaryText());
    ElidingLabel* name = m_nameFields.at(index);
    name->setText(line.name);
    // Only real items get a tooltip, so a name cut by the ellipsis can still be read in full.
    name->setToolTip(line.kind == HrTimesheetListLine::Kind::item ? line.name : QString());
    setTextColor(*name, line.kind == HrTimesheetListLine::Kind::overflow ? theme.secondaryText() : theme.generalText());
    m_swatches.at(index)->setColor(line.swatch);
}
