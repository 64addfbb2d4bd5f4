#pragma once

#include "core/records/ProjectRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <optional>
#include <utility>

class ColorGridController;
class StyledButton;
class StyledTextField;

// The popover that adds a project or edits an active one: a title, a colour, and a button that adds
// the new project or archives the edited one (with the title and colour as edited). It stores
// nothing: it reports once it has gone, with the old and the new record. Closing it any other way
// reports an edited project whose title or colour changed, as long as the title is not empty; a new
// project is only ever added by the button.
class ProjectEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<ProjectRecord>& oldRecord,
                                              const std::optional<ProjectRecord>& newRecord)>;

    explicit ProjectEditingPopoverController(QWidget* parent = nullptr);

    // Before each showing: the project to edit (none to add one) and how many projects are active, the
    // place a new project takes.
    void setupProject(const std::optional<ProjectRecord>& project, qint64 activeProjectCount);
    void setOnProjectChanged(ChangeCallback callback) { m_onProjectChanged = std::move(callback); }

    const std::optional<ProjectRecord>& projectRecord() const { return m_record; }
    // The record the fields describe: the edited project's id and position (-1 and after the active
    // projects for a new one), the title as typed, the chosen colour, archived only when an edited
    // project goes with the button.
    ProjectRecord createProjectFromInput() const;
    bool settingsWereChanged() const;
    void updateAddArchiveBtnState();
    void onAddArchiveBtn();

    StyledTextField* titleField() const { return m_titleField; }
    ColorGridController* colorGridController() const { return m_colorGrid; }
    StyledButton* addArchiveBtn() const { return m_addArchiveBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    std::optional<ProjectRecord> m_record;
    qint64 m_activeProjectCount = 0;
    // What the button asked for, reported once the popover has gone.
    std::optional<std::pair<std::optional<ProjectRecord>, ProjectRecord>> m_buttonRequest;
    ChangeCallback m_onProjectChanged;

    StyledTextField* m_titleField;
    ColorGridController* m_colorGrid;
    StyledButton* m_addArchiveBtn;
};
