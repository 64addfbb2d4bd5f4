/*
 * Places every element of an invoice on pages whose y runs upward from the bottom edge: a
 * rectangle's y is its lower edge, and a text label of height 0 hangs below its y.
 * InvoiceLayout::layOut makes a temporary InvoiceComposer. The composer draws the first-page
 * header and column titles, splits the items into pages by pageRowCounts, and puts the notes and
 * summary under the last rows. It carries overflowing notes onto pages of their own and numbers
 * the pages last, once their count is known. summaryRowCount feeds both the page split and the
 * amount band's height, so both count the same summary rows.
 */
#include "projects/pdf/InvoiceLayout.h"

#include "core/TimeTools.h"
#include "core/money/CurrencyManager.h"
#include "core/money/InvoiceRecord.h"
#include "projects/pdf/InvoiceParagraph.h"
#include "projects/pdf/InvoiceResources.h"

#include <QImage>

#include <optional>

namespace {

constexpr qreal pageWidth = InvoiceDocument::pageWidth;
constexpr qreal pageHeight = InvoiceDocument::pageHeight;
constexpr qreal margin = 40;
// Later pages start their table this far below the top; notes that go on over pages stop this far
// above the bottom.
constexpr qreal pageEdge = 36;
constexpr qreal tableWidth = pageWidth - 2 * margin;
// The lower edge of the column-title band on the first page, which spans 428 to 460; the first
// item row hangs directly below it.
constexpr qreal firstTableTop = 428;
constexpr qreal laterTableTop = pageHeight - pageEdge;
constexpr qreal rowHeight = 30;
constexpr qreal summaryGap = 20;
constexpr qreal nameX = 56;
constexpr qreal nameWidth = 220;
constexpr qreal columnWidth = 80;
constexpr qreal amountWidth = 100;
// Columns are placed from the right margin leftwards: amount, then rate and hours, each one
// columnWidth further left.
constexpr qreal amountX = pageWidth - margin - amountWidth;
constexpr qreal rateX = amountX - columnWidth;
constexpr qreal hoursX = amountX - 2 * columnWidth;
constexpr qreal summaryLabelWidth = 140;
constexpr qreal summaryRuleWidth = 196;

// Item rows on a full first page and on a full later page when the summary is elsewhere.
constexpr int firstPageRows = 12;
constexpr int laterPageRows = 23;
// Rows a page holds together with the summary (before subtracting the summary rows).
constexpr int onlyPageRowsWithSummary = 11;
constexpr int laterPageRowsWithSummary = 21;

constexpr qreal notesWidth = 280;
constexpr qreal notesHeight = 140;

// Any amount type above amountTypeNone counts as in use, both for the summary rows drawn and for
// their count.
bool isShown(quint64 amountType)
{
    return amountType > InvoiceRecord::amountTypeNone;
}

// Builds one InvoiceDocument for one invoice; compose moves the document out, so each composer
// serves one compose call.
class InvoiceComposer {
public:
    // The rounding handler and the summary row count are taken once here and shared by every
    // amount, the amount band and the summary.
    InvoiceComposer(const InvoiceRecord& invoice, const InvoiceResources& resources, CurrencyManager& currencies)
        : m_invoice(invoice), m_resources(resources), m_currencies(currencies),
          m_handler(currencies.decimalHandlerForCurrency(invoice.currencyCode())),
          m_summaryRows(InvoiceLayout::summaryRowCount(invoice)), m_document(resources.style())
    {
    }

    InvoiceDocument compose(const QImage& logo)
    {
        addHeader(logo);
        addTableHeader();
        // The counts add up to the item count, so itemIndex visits each item once; a last entry of
        // 0 gives the summary a page of its own.
        const QList<int> rowCounts = InvoiceLayout::pageRowCounts(int(m_invoice.items().size()), m_summaryRows);
        int itemIndex = 0;
        QString notesLeft;
        for (int page = 0; page < rowCounts.size(); ++page) {
            // The header and column titles are drawn before any beginPage call, so only the pages
            // after the first are begun here.
            if (page > 0)
                m_document.beginPage();
            const qreal top = page == 0 ? firstTableTop : laterTableTop;
            const bool lastPage = page == rowCounts.size() - 1;
            addAmountBand(top, rowCounts[page], lastPage);
            for (int row = 0; row < rowCounts[page]; ++row)
                addItemRow(m_invoice.items().at(itemIndex++), top, row);
            if (lastPage) {
                // onePage selects the row threshold addNotes uses to decide whether the notes may
                // move lower.
                notesLeft = addNotes(top, rowCounts[page], rowCounts.size() == 1);
                addSummary(top, rowCounts[page]);
            }
        }
        // Each pass puts at least one line on a new page, so the loop ends; the box runs from
        // pageEdge up to the later pages' table top.
        while (!notesLeft.isEmpty()) {
            m_document.beginPage();
            notesLeft = addNotesPart(notesLeft, {margin, pageEdge, notesWidth, laterTableTop - pageEdge}, true);
        }
        // Footers come last because they need the final page count and revisit every page.
        addFooters();
        return std::move(m_document);
    }

private:
    QString text(const char* key) const { return m_resources.text(QString::fromLatin1(key)); }

    // Every amount, item rates included, goes through here, so all share the invoice's currency
    // code and spacing setting.
    QString money(const Decimal& amount) const
    {
        return m_currencies.displayStringFromDecimal(amount, m_invoice.currencyCode(), m_invoice.useCurrencySpace());
    }

    // Fixed first-page positions: logo 700 to 780 at the left, the sender block right-aligned 680
    // to 766, the title at 650, the recipient heading at 590 with its block 480 to 566, and both
    // dates on the right at 590 and 570.
    void addHeader(const QImage& logo)
    {
        m_document.renderImage(logo, {margin, 700, 240, 80});
        m_document.addMultilineLabel(m_invoice.fromInfo(), m_resources.infoTextFont(),
                                     {pageWidth - margin - 260, 680, 260, 86}, InvoiceAlignment::right);
        m_document.addLabel(text("number") + m_invoice.number(), m_resources.bigHeaderFont(), {margin, 650, 450, 0},
                            InvoiceAlignment::left);
        m_document.addLabel(text("to_info"), m_resources.infoHeaderFont(), {margin, 590, 200, 0},
                            InvoiceAlignment::left);
        m_document.addMultilineLabel(m_invoice.toInfo(), m_resources.infoTextFont(), {margin, 480, 280, 86},
                                     InvoiceAlignment::left);
        const qreal datesX = pageWidth - margin - 240;
        m_document.addFirstLabel(text("issue_day"), m_resources.infoHeaderFont(), m_invoice.issueDay(),
                                 m_resources.infoTextFont(), {datesX, 590, 240, 0}, InvoiceAlignment::right);
        m_document.addFirstLabel(text("pay_due_day"), m_resources.infoHeaderFont(), m_invoice.payDueDay(),
                                 m_resources.infoTextFont(), {datesX, 570, 240, 0}, InvoiceAlignment::right);
    }

    void addTableHeader()
    {
        // The title band is drawn only on the first page; later pages list their rows without
        // column titles.
        m_document.renderRect({margin, firstTableTop, tableWidth, 32}, m_resources.style().tableHeaderBackground());
        // The longer German and French column titles take the small font, set 2 points lower.
        const QString& language = m_resources.languageCode();
        addColumnTitle(text("description"), false, {nameX, 453, nameWidth, 0}, InvoiceAlignment::left);
        addColumnTitle(text("hours"),
                       language.contains(QStringLiteral("fr_")) || language.contains(QStringLiteral("de_")),
                       {hoursX, 453, columnWidth, 0}, InvoiceAlignment::center);
        addColumnTitle(text("rate"), language.contains(QStringLiteral("de_")), {rateX, 453, columnWidth, 0},
                       InvoiceAlignment::center);
        addColumnTitle(text("amount"), false, {amountX, 453, amountWidth, 0}, InvoiceAlignment::center);
    }

    void addColumnTitle(const QString& title, bool small, InvoiceRect rect, InvoiceAlignment alignment)
    {
        if (small)
            rect.y -= 2;
        m_document.addLabel(title, small ? m_resources.tableTitleSmallFont() : m_resources.tableTitleFont(), rect,
                            alignment);
    }

    // Shades the amount column behind this page's rows; on the last page it reaches further down
    // over the gap, the summary rows and the total row. Example: 3 rows and 4 summary rows give 90
    // + 20 + 150 = 260 points below top.
    void addAmountBand(qreal top, int rows, bool lastPage)
    {
        qreal height = rowHeight * rows;
        if (lastPage)
            height += (rows > 0 ? summaryGap : 0) + rowHeight * (m_summaryRows + 1);
        if (height > 0)
            m_document.renderRect({amountX, top - height, amountWidth, height},
                                  m_resources.style().tableAmountBackground());
    }

    void addItemRow(const InvoiceItem& item, qreal top, int row)
    {
        // Text sits 7 points below its row's top; the rule under row r lies at top − 30·(r + 1).
        // Example, first page, row 2: text at 361, rule at 338.
        const qreal textTop = top - rowHeight * row - 7;
        const QFont& font = m_resources.tableItemsFont();
        m_document.addLabel(item.name().value_or(QString()), font, {nameX, textTop, nameWidth, 0},
                            InvoiceAlignment::left);
        m_document.addLabel(TimeTools::durationClockStringHM(item.duration()), font, {hoursX, textTop, columnWidth, 0},
                            InvoiceAlignment::center);
        m_document.addLabel(money(item.rate()), font, {rateX, textTop, columnWidth, 0}, InvoiceAlignment::center);
        // The row amount comes from calcAmount with the same rounding handler the summary uses.
        m_document.addLabel(money(item.calcAmount(m_handler)), font, {amountX, textTop, amountWidth, 0},
                            InvoiceAlignment::center);
        m_document.renderLine({margin, top - rowHeight * row - rowHeight, tableWidth, 1});
    }

    // The notes as far as they fit; what is left over for further pages.
    QString addNotes(qreal top, int rows, bool onePage)
    {
        // Short tables leave room: the notes then stand 25 points lower, clear of the last rows.
        const int roomyRows = (onePage ? 9 : 19) - m_summaryRows;
        // Example: one page, 2 rows, 4 summary rows: roomyRows is 5, so the shift is −25. The
        // table ends at 368 and the box spans 183 to 323.
        const qreal shift = rows < roomyRows ? -25 : 0;
        return addNotesPart(m_invoice.notes(), {margin, top - rowHeight * rows - 160 + shift, notesWidth, notesHeight},
                            false);
    }

    // The notes in the box as far as they fit into it above the page's bottom edge; returns the rest,
    // empty when everything fit. A page of its own always takes at least one line.
    QString addNotesPart(const QString& notes, const InvoiceRect& box, bool pageOfItsOwn)
    {
        const QFont& font = m_resources.infoTextFont();
        const InvoiceParagraph paragraph({{notes, font}}, box.width, InvoiceAlignment::left, false);
        // The room is the box height, or less when the box reaches below pageEdge: a box at y 20
        // with height 140 keeps 124 points.
        const qreal room = std::min(box.height, box.y + box.height - pageEdge);
        int fitting = paragraph.linesFitting(room);
        // Without this a line taller than a whole page would never be placed, and the overflow
        // loop in compose would not end.
        if (fitting == 0 && pageOfItsOwn)
            fitting = 1;
        if (fitting >= paragraph.lineCount()) {
            // When everything fits, the notes are drawn as given rather than as the converted
            // paragraph text.
            m_document.addMultilineLabel(notes, font, box, InvoiceAlignment::left);
            return {};
        }
        // The cut indexes paragraph.text(), where each line break is one separator character, so
        // the remainder is taken from that text and not from notes.
        const int cut = paragraph.textStartOfLine(fitting);
        // With no line fitting, nothing is drawn here and the whole text moves on to the next
        // page.
        if (fitting > 0)
            m_document.addMultilineLabel(withoutTrailingBreaks(paragraph.text().left(cut)), font, box,
                                         InvoiceAlignment::left);
        // A remainder of blanks only comes back empty, which ends the overflow loop.
        return withoutLeadingBreaks(paragraph.text().mid(cut));
    }

    // Blanks and line breaks (line separators count as blanks) at a page's turn are left out.
    static QString withoutTrailingBreaks(QString text)
    {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        return text;
    }

    static QString withoutLeadingBreaks(QString text)
    {
        qsizetype start = 0;
        while (start < text.size() && text[start].isSpace())
            ++start;
        return text.mid(start);
    }

    // Rows start summaryGap below the last item row, or right at top when the page holds no rows.
    // Each row with a rule moves y down one rowHeight; the total row comes last and takes none.
    // Labels end 20 points left of the amount column.
    void addSummary(qreal top, int rows)
    {
        qreal y = top - rowHeight * rows - (rows > 0 ? summaryGap : 0);
        const auto addRow = [&](const QString& label, const Decimal& value, bool rule) {
            m_document.addLabel(label, m_resources.tableFinalFont(), {hoursX, y - 5, summaryLabelWidth, 0},
                                InvoiceAlignment::right);
            m_document.addLabel(money(value), m_resources.tableItemsFont(), {amountX, y - 7, amountWidth, 0},
                                InvoiceAlignment::center);
            if (rule) {
                m_document.renderLine({pageWidth - margin - summaryRuleWidth, y - rowHeight, summaryRuleWidth, 1});
                y -= rowHeight;
            }
        };
        // The subtotal appears exactly when a discount or tax row does, matching summaryRowCount's
        // shown + 1.
        if (m_summaryRows > 0)
            addRow(text("subtotal"), m_invoice.calcSubtotal(m_handler), true);
        if (isShown(m_invoice.discountType()))
            addRow(text("discount"), m_invoice.calcDiscount(m_handler), true);
        if (isShown(m_invoice.firstTaxType()))
            addRow(taxLabel(m_invoice.firstTaxName(), m_invoice.firstTaxType()),
                   m_invoice.calcTax(m_invoice.firstTax(), m_invoice.firstTaxType(), m_handler), true);
        if (isShown(m_invoice.secondTaxType()))
            addRow(taxLabel(m_invoice.secondTaxName(), m_invoice.secondTaxType()),
                   m_invoice.calcTax(m_invoice.secondTax(), m_invoice.secondTaxType(), m_handler), true);
        // With useCurrencyCode the label becomes the "total" text followed by the currency code in
        // parentheses.
        const QString total = m_invoice.useCurrencyCode()
                                  ? QStringLiteral("%1 (%2)").arg(text("total"), m_invoice.currencyCode())
                                  : text("total");
        addRow(total, m_invoice.calcTotal(m_handler), false);
    }

    // A name the user gave wins; otherwise the VAT type prints "VAT" in every language, and any
    // other type the language's "tax" text.
    QString taxLabel(const QString& name, quint64 type) const
    {
        if (!name.isEmpty())
            return name;
        if (type == InvoiceRecord::amountTypeValueAddedTax)
            return QStringLiteral("VAT");
        return text("tax");
    }

    void addFooters()
    {
        // A one-page invoice gets no page number.
        if (m_document.pageCount() < 2)
            return;
        for (int page = 0; page < m_document.pageCount(); ++page) {
            // Labels added after turnToPage land on that page.
            m_document.turnToPage(page);
            m_document.addLabel(text("page") + QString::number(page + 1), m_resources.infoTextFont(),
                                {0, 30, pageWidth, 0}, InvoiceAlignment::center);
        }
    }

    const InvoiceRecord& m_invoice;
    const InvoiceResources& m_resources;
    CurrencyManager& m_currencies;
    // Rounding for the invoice's currency, possibly empty, passed unchanged to every calc method.
    const std::optional<DecimalRounding> m_handler;
    const int m_summaryRows;
    InvoiceDocument m_document;
};

} // namespace

// Example: a discount and one tax give 2 shown, hence 3 rows; with none shown there is no subtotal
// either, so 0.
int InvoiceLayout::summaryRowCount(const InvoiceRecord& invoice)
{
    const int shown = int(isShown(invoice.discountType())) + int(isShown(invoice.firstTaxType())) +
                      int(isShown(invoice.secondTaxType()));
    return shown > 0 ? shown + 1 : 0;
}

// Example with 4 summary rows: 5 items give {5}. 10 items exceed the 7 the only page shares with
// the summary but fit the first page, so {10, 0}. 30 items give {12, 18, 0}, since 18 exceeds 17
// but fits 23. 50 items give {12, 23, 15}.
QList<int> InvoiceLayout::pageRowCounts(int itemCount, int summaryRows)
{
    // Zero items land here too, as a single page of 0 rows.
    if (itemCount <= onlyPageRowsWithSummary - summaryRows)
        return {itemCount};
    if (itemCount <= firstPageRows)
        return {itemCount, 0};
    QList<int> counts{firstPageRows};
    int remaining = itemCount - firstPageRows;
    // Later pages take 23 rows each until the rest fits beside the summary.
    while (remaining > laterPageRowsWithSummary - summaryRows) {
        if (remaining <= laterPageRows) {
            counts << remaining << 0;
            return counts;
        }
        counts << laterPageRows;
        remaining -= laterPageRows;
    }
    counts << remaining;
    return counts;
}

InvoiceDocument InvoiceLayout::layOut(const InvoiceRecord& invoice, const InvoiceResources& resources,
                                      CurrencyManager& currencyManager, const QImage& logo)
{
    return InvoiceComposer(invoice, resources, currencyManager).compose(logo);
}
