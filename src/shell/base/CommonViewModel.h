#pragma once

#include "core/RgbaColor.h"
#include "core/TimeRange.h"
#include "core/records/ProjectRecord.h"
#include "shell/base/CategorySelectionViewModel.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>
#include <optional>

class Clock;
class Model;

// One entry of a project pop-up: the title, the tag the pop-up reports when it is chosen (-1 for
// the first entry, else the project's id) and the colour of the title's first character.
struct ProjectPopupItem {
    QString title;
    qint64 tag = -1;
    std::optional<RgbaColor> firstCharacterColor;

    friend bool operator==(const ProjectPopupItem&, const ProjectPopupItem&) = default;
};

// The base of every view model. It works on the one Model without owning it: the Model outlives
// the screens, and a view model never keeps it alive. "Now" is the Model's clock, so a test that
// gives the Model a clock gives it to every view model too.
class CommonViewModel : public QObject {
    Q_OBJECT
public:
    // What the first entry of a project pop-up stands for.
    enum ProjectPopupMode : qint64 { allProjectsMode = 1, noProjectMode = 2 };

    explicit CommonViewModel(Model& model, QObject* parent = nullptr);

    Model& model() const { return m_model; }
    const Clock& clock() const;

    // Whether a screen about to show totals for newRange must read them again: always when the
    // range changed or spans a day or less, else once the last rebuild is a day old.
    bool shouldUpdateTotalsFor(const TimeRange& newRange, const TimeRange& currentTimeRange) const;

    // The category picker's starting point: every category, with the productivity and categories
    // the user picked last.
    std::unique_ptr<CategorySelectionViewModel> categorySelectionViewModel() const;
    void saveLastUsedProductivity(qint32 productivity, const QMap<qint32, qint32>& lastUsedCategoryIds) const;

    // The entries of a project pop-up: "all projects" (mode 1) or "no project" (mode 2) first, then
    // one "● title" entry per project in the given order.
    static QList<ProjectPopupItem> createProjectPopupMenu(const QList<ProjectRecord>& projects, qint64 mode);

private:
    Model& m_model;
};
