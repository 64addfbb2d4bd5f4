/*
 * Sets up a fixture for the projects tests: it starts a Model through ModelFixture, checks that it
 * started without a problem, and adds one project plus two activities in different categories. Its
 * helpers book a span of time on that project for a chosen activity. They also store an invoice
 * for the project and read it back from the store by number, so the caller gets the stored copy. A
 * printer for Decimal makes failed comparisons of amounts readable.
 */
#pragma once

#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestPrinters.h"
#include "TestSupport.h"

#include "core/money/InvoiceRecord.h"
#include "core/records/ActivityRecord.h"
#include "core/records/ProjectRecord.h"
#include "tracking/Model.h"

#include <gtest/gtest.h>

#include <algorithm>

using TestSupport::localTime;

// gtest uses a PrintTo overload that it can find for a value's type when it prints a failed
// expectation; this one prints the decimal's text form.
inline void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

// A real Model over a temporary database (clock at Tuesday 10 March 2026, 11:00 in Berlin) with a
// project and two activities in different categories to book time on.
class ProjectsModelTest : public ::testing::Test {
protected:
    // The startup check runs first, so later building happens on a started model. A failed ASSERT
    // returns early, leaving coding and mailing empty, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_EQ(model.startupProblem(), Model::StartupProblem::none);
        const std::optional<ProjectRecord> made = build.project(QStringLiteral("Website"));
        ASSERT_TRUE(made);
        project = *made;
        const std::optional<ActivityRecord> code = build.activity(
            QStringLiteral("org.gnome.builder"), QStringLiteral("main.cpp"), 111, QStringLiteral("development"));
        const std::optional<ActivityRecord> mail = build.activity(
            QStringLiteral("org.gnome.evolution"), QStringLiteral("Inbox"), 111, QStringLiteral("email"));
        ASSERT_TRUE(code && mail);
        coding = code;
        mailing = mail;
    }

    // Time of the project on the coding activity.
    void track(qint64 start, qint64 seconds, const ActivityRecord& activity)
    {
        ASSERT_TRUE(build.historySpan(activity, start, seconds, project.databaseId()));
    }
    // Books on the coding activity, which is dereferenced without a check; SetUp has already
    // asserted that it is present.
    void track(qint64 start, qint64 seconds) { track(start, seconds, *coding); }

    // An invoice of the project as the invoice window stores it: billed days, items, currency,
    // due day and paid flag.
    std::optional<InvoiceRecord> storeInvoice(const QString& number, const QList<InvoiceRange>& ranges,
                                              const QList<InvoiceItem>& items = {},
                                              const QString& currency = QStringLiteral("EUR"), bool paid = false,
                                              const QString& payDueDay = QStringLiteral("2026-03-31"),
                                              bool useSpace = true)
    {
        // The record starts with id -1 and is sealed only after every setup call. Because no old
        // record is passed, it is stored as a new one.
        InvoiceRecord record(-1, false, project.databaseId(), paid);
        record.setupNumber(number, QStringLiteral("2026-03-01"), payDueDay);
        record.setupInvoicedRanges(ranges, items, InvoiceRecord::itemsModeAutomatic);
        record.setupCurrencyCode(currency, useSpace, false);
        record.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
        record.seal();
        if (!model.overwriteInvoiceRecord(std::nullopt, record))
            return std::nullopt;
        // The stored copy is found by number among the project's invoices. The result is empty if
        // storing failed or no invoice has that number; with a repeated number, the first one in
        // the store's list is returned.
        const QList<InvoiceRecord> stored = model.invoicesForProject(project.databaseId());
        const auto found = std::find_if(stored.begin(), stored.end(),
                                        [&number](const InvoiceRecord& invoice) { return invoice.number() == number; });
        return found == stored.end() ? std::nullopt : std::optional<InvoiceRecord>(*found);
    }

    ModelFixture fixture;
    Model& model = fixture.start();
    ModelBuilder build{model};
    ProjectRecord project;
    std::optional<ActivityRecord> coding;
    std::optional<ActivityRecord> mailing;
};
