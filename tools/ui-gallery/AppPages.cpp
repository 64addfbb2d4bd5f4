// Pictures of the console with live tracker lines, the About window and the licences window.
#include "FakeClock.h"
#include "Gallery.h"

#include "FakeDialogs.h"
#include "app/AboutWindowController.h"
#include "app/ConsoleWindowController.h"
#include "app/ConsoleWindowViewModel.h"
#include "core/Clock.h"
#include "shell/Brand.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// The page owns what the console borrows.
class ConsolePage : public QWidget {
public:
    ConsolePage() : m_clock(1772456709000)
    {
        auto* console = m_console = new ConsoleWindowController(m_dialogs, m_clock, {}, true, {}, this);
        // A widget given new flags is hidden; it shows with the page, which lays it out over itself
        // (its placer would put it where a window goes).
        console->setWindowFlags(Qt::Widget);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(console);
        console->setViewModel(std::make_unique<ConsoleWindowViewModel>(
            [this](ConsoleLogCallback callback) { m_callback = std::move(callback); }));
        console->detailsCheckbox()->setChecked(true);
        const struct {
            const char* text;
            int type;
            int seconds;
        } lines[] = {
            {"Logged 3 seconds for Firefox (github.com)", 1, 0},
            {"[Activity] URL: https://github.com/zentalo/zentalo/pulls", 4, 0},
            {"Rule matched: github.com -> Project Zentalo", 3, 3},
            {"Logged 3 seconds for Firefox (github.com)", 1, 3},
            {"Logged 3 seconds for Terminal (Terminal)", 1, 6},
            {"[Activity] Window title: ~/src/zentalo — build", 4, 6},
            {"Not tracking – idle for 2:05", 2, 9},
            {"Not tracking – idle for 2:08", 2, 12},
            {"Logged 2 seconds for Visual Studio Code (AppDelegate.cpp)", 1, 15},
        };
        for (const auto& line : lines) {
            m_clock.setNowMs(1772456709000 + line.seconds * 1000);
            m_callback(QString::fromUtf8(line.text), line.type);
        }
        resize(640, 300);
        console->resize(640, 300);
    }

    // The console hands its callback back on destruction: it goes before what it refers to.
    ~ConsolePage() override { delete m_console; }

private:
    ConsoleWindowController* m_console = nullptr;
    FakeDialogs m_dialogs;
    FakeClock m_clock;
    ConsoleLogCallback m_callback;
};

} // namespace

GALLERY_PAGES(app)
{
    gallery.add(QStringLiteral("app-console"), [] { return std::make_unique<ConsolePage>(); });
    gallery.add(QStringLiteral("app-about"), [] {
        QApplication::setWindowIcon(Brand::icon());
        auto about = std::make_unique<AboutWindowController>();
        return std::unique_ptr<QWidget>(std::move(about));
    });
    gallery.add(QStringLiteral("app-licenses"), [] {
        auto licenses = std::make_unique<LicensesController>();
        licenses->resize(640, 520);
        return std::unique_ptr<QWidget>(std::move(licenses));
    });
}
