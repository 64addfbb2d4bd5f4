#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class FakeDialogs;
class Model;
struct ScreenServices;

// The pages the gallery renders: each is a name (the PNG file's name) and a function that builds
// the widget to picture. A page pictured on the screen also acts on its widget once that is shown as
// a window (opens a list, clicks, types), and its picture is then the whole screen as the X server
// shows it, pop-up windows included; such pages need a real X server (xvfb-run) and are skipped on
// any other platform.
struct GalleryPage {
    QString name;
    std::function<std::unique_ptr<QWidget>()> build;
    std::function<void(QWidget&)> actOnScreen;
};

class Gallery {
public:
    using AddPages = void (*)(Gallery&);

    void add(const QString& name, std::function<std::unique_ptr<QWidget>()> build)
    {
        m_pages.push_back({name, std::move(build), {}});
    }
    void addOnScreen(const QString& name, std::function<std::unique_ptr<QWidget>()> build,
                     std::function<void(QWidget&)> act)
    {
        m_pages.push_back({name, std::move(build), std::move(act)});
    }
    const std::vector<GalleryPage>& pages() const { return m_pages; }

    // Every area's pages, in the order of the areas' names. GALLERY_PAGES registers an area.
    static void addAllPages(Gallery& gallery);
    static bool registerArea(const char* area, AddPages addPages);

private:
    std::vector<GalleryPage> m_pages;
};

// How an area of the program adds its pages: one file of its own in this folder (picked up by the
// build, nothing else to edit) with
//
//     GALLERY_PAGES(reports)
//     {
//         gallery.add(QStringLiteral("reports-dashboard"), [] { ... return widget; });
//     }
//
// Page names start with the area's name, so `ui-gallery <folder> 'reports-*'` renders one area.
#define GALLERY_PAGES(area)                                                                                            \
    static void addGalleryPages_##area(Gallery& gallery);                                                              \
    [[maybe_unused]] static const bool galleryAreaRegistered_##area =                                                  \
        Gallery::registerArea(#area, &addGalleryPages_##area);                                                         \
    static void addGalleryPages_##area(Gallery& gallery)

// A backdrop in the window colour with the given widgets stacked on it, as a screen shows them.
std::unique_ptr<QWidget> backdrop(const std::vector<QWidget*>& rows);

// The one Model the pages draw from: a real Model over a temporary database, with a fixed clock
// (Tuesday 10 March 2026, 11:00 in Berlin) and a played desktop. Pages fill it with ModelBuilder
// (tests/support/model) as they need; what one page stores, the later pages see too.
Model& galleryModel();

// Dialogs that answer what a page queues and nothing else, shared by every page.
FakeDialogs& galleryDialogs();
// What screens are given in the gallery: those dialogs, and links that always open.
ScreenServices galleryServices();
// Seconds of a local time on the gallery clock's day.
qint64 galleryTodayAt(int hour, int minute, int second = 0);
