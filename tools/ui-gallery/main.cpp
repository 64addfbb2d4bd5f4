// Renders pictures of the interface into PNG files, one per page, in the folder given on the
// command line: `ui-gallery <folder> [page names...]`. Run it under xvfb-run (or with
// QT_QPA_PLATFORM=offscreen) and look at the pictures.
#include "Gallery.h"

#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

#include <cstdio>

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

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: ui-gallery <output folder> [page names...]\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList wanted = arguments.mid(2);

    Gallery gallery;
    addKitPages(gallery);
    addShellBasePages(gallery);
    addWindowPages(gallery);
    addAppPages(gallery);
    addTrayPages(gallery);

    int failures = 0;
    for (const GalleryPage& page : gallery.pages()) {
        if (!wanted.isEmpty() && !wanted.contains(page.name))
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
