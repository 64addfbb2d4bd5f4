/*
 * Draws the timeline column of an hour row: a 20 by 140 image of 60 minute bars in six bands,
 * shown in a label, and beside each band a checkable DetailBlockButton labelled with that block's
 * start time. setup rebuilds the image from the row's timeline slots, enables only blocks with
 * history and checks the current detail level's button. onDetailButton keeps the buttons exclusive
 * and reports the chosen level, or -1, with the row to the callback.
 */
#include "timesheet/HrTimesheetTableTimelineCellView.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/HrTimesheetRowViewModel.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int cellMargin = 8;
constexpr int stripLeft = 12;
constexpr int buttonsLeft = 40;
constexpr double buttonTitleSize = 11;

} // namespace

DetailBlockButton::DetailBlockButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFont(KitPainting::controlFont(buttonTitleSize));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize DetailBlockButton::sizeHint() const
{
    return {buttonWidth, HrTimesheetTableTimelineCellView::bandHeight};
}

void DetailBlockButton::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    const QRectF bounds = rect();
    KitPainting::beginButtonFace(painter, bounds, theme.uiItemBackground(), isEnabled());
    // The chosen block stands out in the accent of the theme's check boxes.
    if (isChecked())
        painter.fillRect(bounds, theme.checkboxBackground());
    if (isDown())
        painter.fillRect(bounds, theme.tint());
    painter.setPen(theme.generalText());
    QFont title = font();
    title.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    painter.setFont(title);
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text());
    KitPainting::endButtonFace(painter, bounds);
}

HrTimesheetTableTimelineCellView::HrTimesheetTableTimelineCellView(QWidget* parent)
    : QWidget(parent), m_timelineView(new QLabel(this))
{
    m_timelineView->setGeometry(stripLeft, cellMargin, stripWidth, stripHeight);
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        auto* button = new DetailBlockButton(this);
        // Each button lines up with its band, e.g. button 2 at 8 + 2 × 24 = 56, the same y as band
        // 2 of the strip.
        button->setGeometry(buttonsLeft, cellMargin + int(index) * (bandHeight + bandGap),
                            DetailBlockButton::buttonWidth, bandHeight);
        connect(button, &QAbstractButton::clicked, this, [this, button] { onDetailButton(button); });
        m_buttons.at(index) = button;
    }
}

void HrTimesheetTableTimelineCellView::fillTimelineImageBackground(QImage& image)
{
    QPainter painter(&image);
    // Only the band rectangles are filled; the gaps stay transparent from the fill done in
    // timelineImageFor.
    for (int band = 0; band < 6; ++band)
        painter.fillRect(QRect(0, band * (bandHeight + bandGap), image.width(), bandHeight),
                         ThemeManager::sharedInstance().border());
}

QImage HrTimesheetTableTimelineCellView::timelineImageFor(const HrTimesheetRowViewModel& viewModel,
                                                          bool showProjectTimeline)
{
    QImage image(stripWidth, stripHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    fillTimelineImageBackground(image);
    QPainter painter(&image);
    // Minute 0 is the top bar; every ten minutes the bars move on by a band gap.
    for (const HrTimelineSlot& slot : viewModel.timelineData()) {
        const int minute = int(slot.number());
        // Ten 2-pixel bars fill a 20-pixel band, so one band gap is added per finished ten
        // minutes: minute 23 lands at 23 × 2 + 4 × 2 = 54, the fourth bar of band 2, which starts
        // at 48.
        const int y = minute * barHeight + bandGap * (minute / 10);
        painter.fillRect(QRect(0, y, stripWidth, barHeight),
                         showProjectTimeline ? slot.projectColor() : slot.activityColor());
    }
    return image;
}

void HrTimesheetTableTimelineCellView::setup(std::shared_ptr<const HrTimesheetRowViewModel> viewModel,
                                             bool showProjectTimeline, int detailLevel)
{
    m_viewModel = std::move(viewModel);
    // With no row the cell keeps its earlier image and buttons.
    if (!m_viewModel)
        return;
    m_timelineImage = timelineImageFor(*m_viewModel, showProjectTimeline);
    m_timelineView->setPixmap(QPixmap::fromImage(m_timelineImage));
    const auto enabled = m_viewModel->enabledDetailButtons();
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        DetailBlockButton* button = m_buttons.at(index);
        button->setText(m_viewModel->timestampForRow(int(index)));
        button->setProperty("tag", int(index));
        button->setEnabled(enabled.at(index));
        // Only the button whose index equals detailLevel is checked, so -1 leaves all unchecked.
        button->setChecked(int(index) == detailLevel);
    }
}

void HrTimesheetTableTimelineCellView::onDetailButton(DetailBlockButton* button)
{
    for (DetailBlockButton* other : m_buttons) {
        // clicked comes after the checkable button toggled, so only the others are cleared and the
        // clicked one's state is the user's new choice.
        if (other != button)
            other->setChecked(false);
    }
    // The tag set in setup is the block index; unchecking the chosen block gives -1, the whole
    // hour.
    const int level = button->isChecked() ? button->property("tag").toInt() : -1;
    if (m_onDetailLevelChanged && m_viewModel)
        m_onDetailLevelChanged(level, m_viewModel.get());
}
