// Pages of the invoice window: a new project invoice filled in per day, on both tabs, and a
// finalized invoice, on both tabs; and the new invoice as a window on the X server's screen, which
// on a screen smaller than the window (xvfb-run -s '-screen 0 1024x600x24', with openbox) shows it
// fitted with its title bar and buttons within reach.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "TestSupport.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDate>
#include <QPainter>

namespace {

using TestSupport::localTime;

// The shared invoice data: project stays -1 when the project or activity could not be made,
// openDays are the uninvoiced days a new invoice takes, and finalized is the stored invoice when
// it could be read back.
struct GalleryInvoices {
    qint32 project = -1;
    QList<InvoiceRange> openDays;
    std::optional<InvoiceRecord> finalized;
};

// Draws a logo in memory on a transparent 360×120 image, a filled circle beside bold text, for the
// finalized invoice's settings page.
QImage galleryLogo()
{
    QImage logo(360, 120, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2d, 0x6c, 0xa8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(8, 8, 104, 104));
    painter.setPen(QColor(0x22, 0x33, 0x44));
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(128, 0, 232, 120), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Pelinor"));
    return logo;
}

// A project with three weeks of work in March, its first week billed by a stored invoice.
const GalleryInvoices& galleryInvoices()
{
    // The static is built once, on first use, so every invoice page shares one project and one
    // stored invoice in the shared Model.
    static const GalleryInvoices invoices = [] {
        GalleryInvoices made;
        Model& model = galleryModel();
        ModelBuilder build(model);
        const std::optional<ProjectRecord> project =
            build.projectWithRates(QStringLiteral("Mobile app"), *Decimal::fromString(u"85"));
        const std::optional<ActivityRecord> code = build.activity(
            QStringLiteral("org.gnome.builder"), QStringLiteral("app.qml"), 111, QStringLiteral("development"));
        // Without a project or activity, the data stays with project -1, no open days and no
        // finalized invoice.
        if (!project || !code)
            return made;
        made.project = project->databaseId();
        for (QDate date(2026, 2, 23); date <= QDate(2026, 3, 9); date = date.addDays(1)) {
            // Weekends (dayOfWeek 6 and 7) get no work, so every stored day is a weekday.
            if (date.dayOfWeek() > 5)
                continue;
            const qint64 morning = localTime(date.year(), date.month(), date.day(), 9);
            // Each day starts at 09:00 and lasts 3 hours plus half an hour per step of day % 4: a
            // day numbered 25 gives 25 % 4 = 1, so 3 × 3600 + 1800 = 12600 seconds.
            build.historySpan(*code, morning, 3 * 3600 + (date.day() % 4) * 1800, made.project);
        }
        ProjectHistoryViewModel history(model, made.project);
        history.setMode(ProjectHistoryViewModel::uninvoicedMode);
        history.reloadData();
        QList<InvoiceRange> days;
        // Only the ProjectTotals rows of the uninvoiced history become ranges; any other kind of
        // row in the variant is skipped.
        for (const ProjectHistoryRow& row : history.rows()) {
            if (const auto* totals = std::get_if<ProjectTotals>(&row))
                days << InvoiceRange(totals->startTime(), totals->frameLength(), totals->duration());
        }
        // The ranges are sorted by start time, so mid(0, 5) takes the earliest five days and
        // mid(5, 4) the four after them.
        std::sort(days.begin(), days.end(),
                  [](const InvoiceRange& a, const InvoiceRange& b) { return a.startTime() < b.startTime(); });

        InvoiceRecord stored(-1, false, made.project, false);
        stored.setupNumber(QStringLiteral("260302-1"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-16"));
        stored.setupFromInfo(QStringLiteral("Pelinor Studio\nKastanienallee 12\n10435 Berlin"),
                             QStringLiteral("Nordlicht GmbH\nAccounts payable\nHafenstraße 3\n20457 Hamburg"),
                             QStringLiteral("Payable within 14 days by bank transfer."));
        const QList<InvoiceRange> firstWeek = days.mid(0, 5);
        QList<InvoiceItem> items;
        // One item per billed day, labelled with its weekday and date in US English at the
        // project's rate of 85, and given positions 0 to 4 in order.
        for (const InvoiceRange& day : firstWeek) {
            InvoiceItem item(
                QLocale(QStringLiteral("en_US"))
                    .toString(QDateTime::fromSecsSinceEpoch(day.startTime()), QStringLiteral("dddd, MMM d, yyyy")),
                day.duration(), Decimal::fromString(u"85"), false);
            item.setPosition(qint32(items.size()));
            items << item;
        }
        stored.setupInvoicedRanges(firstWeek, items, InvoiceRecord::itemsModeAutomatic);
        stored.setupDiscountType(InvoiceRecord::amountTypePercent, *Decimal::fromString(u"5"));
        stored.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, *Decimal::fromString(u"19"), QString());
        stored.setupCurrencyCode(QStringLiteral("EUR"), true, true);
        stored.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
        stored.seal();
        // Passing no earlier record stores the sealed invoice as a new one; it is then read back
        // from the Model, so the pages show the stored record.
        model.overwriteInvoiceRecord(std::nullopt, stored);
        const QList<InvoiceRecord> all = model.invoicesForProject(made.project);
        if (!all.isEmpty())
            made.finalized = all.first();
        // These four days follow the billed ones and stay uninvoiced, and they fill the new
        // invoice; with fewer stored days, mid returns fewer.
        made.openDays = days.mid(5, 4);
        return made;
    }();
    return invoices;
}

std::unique_ptr<QWidget> windowPage(const InvoiceRecord& invoice, int tab)
{
    auto window = std::make_unique<InvoiceWindowController>(galleryDialogs());
    window->setViewModel(std::make_unique<InvoiceWindowViewModel>(galleryModel()));
    // The window gets a project history of the invoice's own project, which its time tab draws
    // from, and then the requested tab is opened.
    window->setupWithInvoice(invoice,
                             std::make_unique<ProjectHistoryViewModel>(galleryModel(), invoice.projectDatabaseId()));
    window->onTabClicked(tab);
    return window;
}

// A new invoice as the projects screen makes it: the project's template, prefilled from the last
// invoice, with the next days selected.
InvoiceRecord newInvoice()
{
    const GalleryInvoices& made = galleryInvoices();
    // With a stored invoice, the template is prefilled from it; without one, an empty template for
    // the project is used.
    InvoiceRecord record = made.finalized
                               ? InvoiceRecord::createTemplateForProjectId(made.project, *made.finalized, -1, false,
                                                                           galleryModel().clock())
                               : InvoiceRecord::createEmptyTemplateForProjectId(made.project, galleryModel().clock());
    // A new record copies every field of the template, then takes the open days in place of its
    // ranges with no items in automatic mode, and is sealed like the stored invoice.
    InvoiceRecord withDays(record.databaseId(), true, made.project, false);
    withDays.setupNumber(record.number(), record.issueDay(), record.payDueDay());
    withDays.setupFromInfo(record.fromInfo(), record.toInfo(), record.notes());
    withDays.setupDiscountType(record.discountType(), record.discount());
    withDays.setupFirstTaxType(record.firstTaxType(), record.firstTax(), record.firstTaxName());
    withDays.setupSecondTaxType(record.secondTaxType(), record.secondTax(), record.secondTaxName());
    withDays.setupInvoicedRanges(made.openDays, {}, InvoiceRecord::itemsModeAutomatic);
    withDays.setupCurrencyCode(record.currencyCode(), record.useCurrencySpace(), record.useCurrencyCode());
    withDays.setupLanguageCode(record.languageCode(), record.style());
    withDays.seal();
    return withDays;
}

} // namespace

GALLERY_PAGES(invoice)
{
    gallery.add(QStringLiteral("invoice-new-settings"),
                [] { return windowPage(newInvoice(), InvoiceWindowController::settingsTab); });
    gallery.add(QStringLiteral("invoice-new-time"),
                [] { return windowPage(newInvoice(), InvoiceWindowController::timeTab); });
    gallery.add(QStringLiteral("invoice-finalized-settings"), [] {
        // The downcast holds because windowPage always builds an InvoiceWindowController; only
        // this page also gets the drawn logo.
        auto page = windowPage(*galleryInvoices().finalized, InvoiceWindowController::settingsTab);
        static_cast<InvoiceWindowController*>(page.get())->settingsController()->setLogoImage(galleryLogo());
        return page;
    });
    gallery.add(QStringLiteral("invoice-finalized-time"),
                [] { return windowPage(*galleryInvoices().finalized, InvoiceWindowController::timeTab); });
    // The on-screen page does nothing to the window once it is shown; its picture is the window as
    // the X server's screen places it.
    gallery.addOnScreen(
        QStringLiteral("invoice-onscreen-window"),
        [] { return windowPage(newInvoice(), InvoiceWindowController::settingsTab); }, [](QWidget&) {});
}
