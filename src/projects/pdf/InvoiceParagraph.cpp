/*
 * Wraps Qt's QTextLayout to measure and draw invoice text. Runs in different fonts are joined into
 * one string with one format range per run and laid out at a fixed width. The result is either one
 * unwrapped line, elided when too wide, or wrapped lines, each shifted by its alignment. Line
 * positions and heights then answer how many lines fit a height and where a line starts in the
 * text, which lets callers split text across pages and draw only the lines that fit.
 */
#include "projects/pdf/InvoiceParagraph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Sizes within this of the room still fit: measuring and drawing may differ in the last digits.
constexpr qreal measuringTolerance = 0.01;

// "\r\n" is replaced first so that one such break becomes one blank, not two.
QString asOneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    text.replace(QChar::LineSeparator, u' ');
    text.replace(QChar::ParagraphSeparator, u' ');
    return text;
}

// Every break ends up as one line separator, at which QTextLayout breaks without starting a new
// paragraph; "\r\n" goes first so it yields one break.
QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// The runs cut, with an ellipsis, so that together they fit the width; a run that no longer fits
// at all is left out.
QList<InvoiceTextRun> elided(const QList<InvoiceTextRun>& runs, qreal width)
{
    // Example: width 100 with runs 60 and 70 wide keeps the first, elides the second into the
    // remaining 40, and drops any runs after it.
    QList<InvoiceTextRun> fitted;
    qreal used = 0;
    for (const InvoiceTextRun& run : runs) {
        const QFontMetricsF metrics(run.font);
        const qreal runWidth = metrics.horizontalAdvance(run.text);
        if (used + runWidth <= width) {
            fitted.append(run);
            used += runWidth;
            continue;
        }
        const QString cut = metrics.elidedText(run.text, Qt::ElideRight, width - used);
        if (!cut.isEmpty())
            fitted.append({cut, run.font});
        break;
    }
    return fitted;
}

// The share of a line's spare width that goes to its left.
qreal alignmentFactor(InvoiceAlignment alignment)
{
    switch (alignment) {
    case InvoiceAlignment::right:
        return 1;
    case InvoiceAlignment::center:
        return 0.5;
    case InvoiceAlignment::left:
        break;
    }
    return 0;
}

} // namespace

InvoiceParagraph::InvoiceParagraph(const QList<InvoiceTextRun>& runs, qreal width, InvoiceAlignment alignment,
                                   bool singleLine)
    : m_width(width), m_alignment(alignment), m_singleLine(singleLine)
{
    // Empty runs are dropped; when all are empty no layout is made and the paragraph has 0 lines.
    QList<InvoiceTextRun> prepared;
    for (const InvoiceTextRun& run : runs) {
        if (!run.text.isEmpty())
            prepared.append({singleLine ? asOneLine(run.text) : withLineSeparators(run.text), run.font});
    }
    layOut(prepared);
    // Only a single line is laid out again, once, from the elided runs.
    if (singleLine && naturalWidth() > m_width + measuringTolerance)
        layOut(elided(prepared, m_width));
}

InvoiceParagraph::~InvoiceParagraph() = default;

void InvoiceParagraph::layOut(const QList<InvoiceTextRun>& runs)
{
    m_text.clear();
    m_layout.reset();
    if (runs.isEmpty())
        return;
    QList<QTextLayout::FormatRange> formats;
    for (const InvoiceTextRun& run : runs) {
        QTextLayout::FormatRange range;
        range.start = int(m_text.size());
        range.length = int(run.text.size());
        range.format.setFont(run.font);
        formats.append(range);
        m_text += run.text;
    }
    // The first run's font is the base; the format ranges set each run's own font.
    m_layout = std::make_unique<QTextLayout>(m_text, runs.first().font);
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(m_singleLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Design metrics give unhinted widths, so the measured layout does not depend on the device
    // that later draws it.
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);

    m_layout->beginLayout();
    qreal y = 0;
    // Each line goes directly below the previous one, leading included, so a line's y plus its
    // height is the paragraph's height through that line.
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();

    // Alignment is applied once the natural widths are known: width 200 and natural width 120,
    // centred, give x = 40.
    const qreal factor = alignmentFactor(m_alignment);
    for (int index = 0; index < m_layout->lineCount(); ++index) {
        QTextLine line = m_layout->lineAt(index);
        line.setPosition(QPointF((m_width - line.naturalTextWidth()) * factor, line.position().y()));
    }
}

int InvoiceParagraph::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

qreal InvoiceParagraph::height(int lines) const
{
    // Counts past the last line are clamped, so height(100) of a 3-line paragraph is its full
    // height.
    const int count = lines < 0 ? lineCount() : std::min(lines, lineCount());
    if (count == 0)
        return 0;
    const QTextLine last = m_layout->lineAt(count - 1);
    return last.position().y() + last.height();
}

int InvoiceParagraph::linesFitting(qreal height) const
{
    int lines = 0;
    // The first line that overflows stops the count, so the result can be 0.
    while (lines < lineCount() && this->height(lines + 1) <= height + measuringTolerance)
        ++lines;
    return lines;
}

int InvoiceParagraph::textStartOfLine(int line) const
{
    if (line >= lineCount())
        return int(m_text.size());
    return m_layout->lineAt(std::max(line, 0)).textStart();
}

qreal InvoiceParagraph::naturalWidth() const
{
    qreal widest = 0;
    for (int index = 0; index < lineCount(); ++index)
        widest = std::max(widest, m_layout->lineAt(index).naturalTextWidth());
    return widest;
}

void InvoiceParagraph::draw(QPainter& painter, const QPointF& topLeft, int lines) const
{
    const int count = std::min(lines, lineCount());
    for (int index = 0; index < count; ++index)
        m_layout->lineAt(index).draw(&painter, topLeft);
}
