// Renders pictures of the interface into PNG files, one per page, in the folder given on the
// command line: `ui-gallery [--dark] <folder> [page names or patterns such as 'settings-*'...]`. Run
// it under xvfb-run (or with QT_QPA_PLATFORM=offscreen) and look at the pictures; the pages pictured
// on the screen ('onscreen-*') need xvfb-run, best with a window manager such as openbox. --dark
// gives the program the palette a dark desktop theme hands it. Each area of the program adds its
// pages in a file of its own (see GALLERY_PAGES in Gallery.h).
#include "Gallery.h"

#include "DesktopPalettes.h"
#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/FrameTools.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, Gallery::AddPages>& areas()
{
    static std::map<std::string, Gallery::AddPages> registered;
    return registered;
}

bool isWanted(const QString& name, const QStringList& patterns)
{
    if (patterns.isEmpty())
        return true;
    return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& pattern) {
        return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch();
    });
}

// Lets the program run for a while, so windows appear and repaint.
void runFor(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The widget as the screen shows it: a window of its own, the page's action done, then the whole
// screen grabbed from the X server.
QPixmap pictureOnScreen(QWidget& widget, const std::function<void(QWidget&)>& act)
{
    widget.move(40, 40);
    widget.show();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && elapsed.elapsed() < 5000)
        runFor(20);
    widget.activateWindow();
    runFor(300);
    act(widget);
    runFor(700);
    const QPixmap picture = widget.screen()->grabWindow(0);
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    runFor(100);
    return picture;
}

} // namespace

bool Gallery::registerArea(const char* area, AddPages addPages)
{
    areas()[area] = addPages;
    return true;
}

void Gallery::addAllPages(Gallery& gallery)
{
    for (const auto& [area, addPages] : areas())
        addPages(gallery);
}

std::unique_ptr<QWidget> backdrop(const std::vector<QWidget*>& rows)
{
    auto page = std::make_unique<QWidget>();
    FrameTools::applyThemeBackground(*page);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    for (QWidget* row : rows)
        layout->addWidget(row, 0, Qt::AlignLeft);
    return page;
}

Model& galleryModel()
{
    static ModelFixture fixture;
    if (!fixture.model)
        fixture.start();
    return *fixture.model;
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.removeAll(QStringLiteral("--dark")) > 0)
        QApplication::setPalette(darkDesktopPalette());
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: ui-gallery [--dark] <output folder> [page names or patterns...]\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList wanted = arguments.mid(2);

    Gallery gallery;
    Gallery::addAllPages(gallery);

    int failures = 0;
    for (const GalleryPage& page : gallery.pages()) {
        if (!isWanted(page.name, wanted))
            continue;
        const bool onScreen = static_cast<bool>(page.actOnScreen);
        if (onScreen && QGuiApplication::platformName() != QLatin1String("xcb")) {
            std::printf("%s skipped: it is pictured on an X server (run under xvfb-run)\n", qPrintable(page.name));
            continue;
        }
        std::unique_ptr<QWidget> widget = page.build();
        QPixmap picture;
        if (onScreen) {
            picture = pictureOnScreen(*widget, page.actOnScreen);
        } else {
            widget->setAttribute(Qt::WA_DontShowOnScreen);
            widget->adjustSize();
            widget->show();
            QApplication::processEvents();
            picture = widget->grab();
        }
        const QString path = folder.filePath(page.name + QStringLiteral(".png"));
        if (picture.save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

FakeDialogs& galleryDialogs()
{
    static FakeDialogs dialogs;
    return dialogs;
}

ScreenServices galleryServices()
{
    return ScreenServices{galleryDialogs(), [](const QUrl&) { return true; }, {}};
}

qint64 galleryTodayAt(int hour, int minute, int second)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(galleryModel().clock().now());
    return QDateTime(now.date(), QTime(hour, minute, second)).toSecsSinceEpoch();
}
