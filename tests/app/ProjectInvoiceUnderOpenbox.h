#pragma once

// The real program under openbox with one project, and a new invoice of it, opened from the main window,
// whose first tax is typed into.
#include "ControlPlaces.h"
#include "Keysyms.h"
#include "ProgramUnderOpenbox.h"

#include "core/Localizer.h"

#include <QProcess>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProjectInvoiceUnderOpenbox : public ProgramUnderOpenbox {
protected:
    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screen = projectsScreenPlaces(projectTitle);
        tax = firstTaxPlaces();
        ASSERT_NO_FATAL_FAILURE(storeBeforeTheStart(
            [](ModelBuilder& build, qint64) { ASSERT_TRUE(build.project(QString::fromLatin1(projectTitle))); }));
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    // From the main window, active: Ctrl+4 for the Advanced screen, the project, then the panel's button for
    // a new invoice. Gives the invoice's window once it is shown and active.
    void openNewInvoice()
    {
        harness->press({controlKeysym}, '4');
        ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*main).size() == screen.projectRow.windowSize; }, 10000))
            << "the Advanced screen's window is " << areaOf(*main).width() << "x" << areaOf(*main).height();
        clickAt(*main, screen.projectRow.centre);
        // Once the program has taken the click, the panel of the chosen project shows.
        ASSERT_TRUE(programPing().roundTrip(*main));
        clickAt(*main, screen.newInvoice.centre);
        const QString title =
            Localizer::text(QStringLiteral("invoice.window.title.create")).arg(QString::fromLatin1(projectTitle));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (invoice = managedWindowTitled(title)).has_value(); }, 15000))
            << describeWindows();
        ASSERT_NO_FATAL_FAILURE(activate(*invoice));
    }

    // Chooses a percentage for the first tax in its menu and types the text into its field.
    void typeTax(const char* typed)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*invoice).size() == tax.value.windowSize; }, 10000))
            << "the invoice's window is " << areaOf(*invoice).width() << "x" << areaOf(*invoice).height();
        clickAt(*invoice, tax.type.centre);
        // The menu's list, not a helper window of a pixel that may be shown.
        std::optional<xcb_window_t> menu;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                menu = largestShownPopup();
                return menu && areaOf(*menu).height() > 20;
            },
            10000));
        // None, Amount, Percent.
        harness->press({}, downKeysym);
        harness->press({}, downKeysym);
        harness->press({}, returnKeysym);
        // The menu flashes the item chosen before it goes, holding the keys until then; once the
        // program has answered a ping, it has let them go.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*menu); }, 10000));
        ASSERT_TRUE(programPing().roundTrip(*invoice));
        clickAt(*invoice, tax.value.centre);
        ASSERT_TRUE(programPing().roundTrip(*invoice));
        harness->press({controlKeysym}, 'a');
        for (const char* character = typed; *character; ++character)
            harness->press({}, uint32_t(*character));
        ASSERT_TRUE(programPing().roundTrip(*invoice));
    }

    // Does what brings up a question or message over the window and gives that, once it is up.
    void bringUpOver(xcb_window_t owner, const std::function<void()>& action, std::optional<xcb_window_t>& dialog)
    {
        const std::vector<xcb_window_t> known = programWindows(program->processId());
        action();
        ASSERT_NO_FATAL_FAILURE(waitForDialogOver(program->processId(), owner, known, dialog));
    }

    static constexpr const char* projectTitle = "Website";
    ProjectsScreenPlaces screen;
    FirstTaxPlaces tax;
    std::unique_ptr<QProcess> program;
    std::optional<xcb_window_t> main;
    std::optional<xcb_window_t> invoice;
};
