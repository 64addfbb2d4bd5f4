#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The pages the gallery renders: each is a name (the PNG file's name) and a function that builds
// the widget to picture. Each area of the program adds its pages in its own file.
struct GalleryPage {
    QString name;
    std::function<std::unique_ptr<QWidget>()> build;
};

class Gallery {
public:
    void add(const QString& name, std::function<std::unique_ptr<QWidget>()> build)
    {
        m_pages.push_back({name, std::move(build)});
    }
    const std::vector<GalleryPage>& pages() const { return m_pages; }

private:
    std::vector<GalleryPage> m_pages;
};

// A backdrop in the window colour with the given widgets stacked on it, as a screen shows them.
std::unique_ptr<QWidget> backdrop(const std::vector<QWidget*>& rows);

void addKitPages(Gallery& gallery);
void addShellBasePages(Gallery& gallery);
void addWindowPages(Gallery& gallery);
void addAppPages(Gallery& gallery);
void addTrayPages(Gallery& gallery);
