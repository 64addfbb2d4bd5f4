// Renders pictures of the interface into PNG files, one per page, in the folder given on the
// command line: `ui-gallery <folder> [page names or patterns such as 'settings-*'...]`. Run it
// under xvfb-run (or with QT_QPA_PLATFORM=offscreen) and look at the pictures. Each area of the
// program adds its pages in a file of its own (see GALLERY_PAGES in Gallery.h).
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QVBoxLayout>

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
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemeManager::sharedInstance().background());
    page->setPalette(palette);
    page->setAutoFillBackground(true);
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
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: ui-gallery <output folder> [page names or patterns...]\n");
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
        std::unique_ptr<QWidget> widget = page.build();
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->adjustSize();
        widget->show();
        QApplication::processEvents();
        const QString path = folder.filePath(page.name + QStringLiteral(".png"));
        if (widget->grab().save(path)) {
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
