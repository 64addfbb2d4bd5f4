/*
 * Builds one fixed-width timeline row from a clock label, the minute strip and a note button laid
 * out side by side, with a wrapping note label below them. setupWithRowViewModel fills these from
 * a row view model and sizes the row to its note with heightForNote, the same measurement callers
 * can use beforehand. Selections are passed on to the strip in seconds after the row's start, and
 * the note button reports through the callback set with setOnEditNote.
 */
#include "timesheet/TimelineCellView.h"

#include "core/Localizer.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/TextTools.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/TimelineChartContainer.h"
#include "timesheet/TimelineRowViewModel.h"

#include <QLabel>

namespace {

// 8 + 32 + 2 = 42: the note starts just under the strip.
constexpr int noteTop = TimelineCellView::stripTop + TimelineChartContainer::stripHeight + 2;
// 72 + 368 + 10 = 450: just right of the strip.
constexpr int noteButtonLeft = TimelineCellView::stripLeft + TimelineChartContainer::stripWidth + 10;

QFont themeFont(double size, int weight, const QFont& fallback)
{
    return ThemeManager::sharedInstance().systemFontOfSize(size, weight).value_or(fallback);
}

} // namespace

TimelineCellView::TimelineCellView(QWidget* parent)
    : QWidget(parent), m_textField(new QLabel(this)), m_chartContainer(new TimelineChartContainer(this)),
      m_noteButton(new StyledButton(this)), m_noteField(new QLabel(this))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // Moves without a pressed button are passed on to the timeline, which scrolls the list along.
    setMouseTracking(true);
    // The labels let mouse events pass through to the row.
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textField->setFont(themeFont(11, 5, font()));
    // Covers the 60 pixels from x 8, ending 4 pixels before the strip, at the strip's height.
    m_textField->setGeometry(8, stripTop, stripLeft - 12, TimelineChartContainer::stripHeight);
    m_textField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette textPalette = m_textField->palette();
    textPalette.setColor(QPalette::WindowText, theme.generalText());
    m_textField->setPalette(textPalette);

    m_chartContainer->move(stripLeft, stripTop);

    m_noteButton->setTitle(Localizer::text(QStringLiteral("timeline.note.button")));
    m_noteButton->setWidthPadding(16);
    m_noteButton->setToolTip(Localizer::text(QStringLiteral("timeline.note.tooltip")));
    // Sized first, since its height is used to centre it on the strip: a 22-pixel button sits at y
    // 8 + 5 = 13.
    m_noteButton->adjustSize();
    m_noteButton->move(noteButtonLeft, stripTop + (TimelineChartContainer::stripHeight - m_noteButton->height()) / 2);
    connect(m_noteButton, &QAbstractButton::clicked, this, &TimelineCellView::onEditNoteBtn);

    m_noteField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noteField->setFont(noteFont());
    m_noteField->setWordWrap(true);
    m_noteField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_noteField->setPalette(textPalette);
    // Zero height until a note is set.
    m_noteField->setGeometry(stripLeft, noteTop, noteWidth, 0);
    // 520 by 48; only the height changes later.
    setFixedSize(rowWidth, baseHeight);
}

QFont TimelineCellView::noteFont()
{
    return themeFont(11, 3, QFont());
}

int TimelineCellView::heightForNote(const std::optional<NoteRecord>& note)
{
    if (!note)
        return baseHeight;
    // A note measuring 30 pixels high at 360 wide gives a row of 78.
    return TextTools::heightForWidth(note->text(), noteFont(), noteWidth) + baseHeight;
}

void TimelineCellView::setupWithRowViewModel(std::shared_ptr<const TimelineRowViewModel> viewModel,
                                             const std::optional<NoteRecord>& note)
{
    m_viewModel = std::move(viewModel);
    // Without a view model the labels and the strip keep what they showed before.
    if (!m_viewModel)
        return;
    // The label shows the timestamp of the row's minute 0.
    m_textField->setText(m_viewModel->timestampStringForMinute(0));
    m_noteField->setText(note ? note->text() : QString());
    const int height = heightForNote(note);
    // The label takes the height added over the base, so it fills the space under the strip.
    m_noteField->setFixedHeight(height - baseHeight);
    setFixedHeight(height);
    m_chartContainer->redrawWithData(m_viewModel->drawingData());
    // A redraw drops earlier selections, which belonged to the previous data.
    clearSelections();
}

void TimelineCellView::drawSelection(const TimeRange& range)
{
    if (m_viewModel)
        m_chartContainer->drawSelectionFrom(range.start - m_viewModel->startTime(),
                                            range.end - m_viewModel->startTime());
}

void TimelineCellView::clearSelections()
{
    m_chartContainer->clearSelections();
}

void TimelineCellView::onEditNoteBtn()
{
    // Nothing happens without a callback or a row.
    if (m_onEditNote && m_viewModel)
        m_onEditNote(m_noteButton, m_viewModel.get());
}
