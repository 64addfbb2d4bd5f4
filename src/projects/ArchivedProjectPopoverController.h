#pragma once

#include "core/records/ProjectRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class StyledButton;

// The popover of an archived project: its title, and buttons to unarchive it (it goes after every
// active project) or to delete it. It stores nothing: it reports once it has gone, with the project
// and the unarchived record, or with the project and no record for a deletion (which the owner
// confirms first). Closing it any other way reports nothing.
class ArchivedProjectPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<ProjectRecord>& oldRecord,
                                              const std::optional<ProjectRecord>& newRecord)>;

    explicit ArchivedProjectPopoverController(QWidget* parent = nullptr);

    void setupProject(const std::optional<ProjectRecord>& project, qint64 activeProjectCount);
    void setOnProjectChanged(ChangeCallback callback) { m_onProjectChanged = std::move(callback); }
    const std::optional<ProjectRecord>& projectRecord() const { return m_record; }

    void onUnarchiveProjectBtn();
    void onDeleteProjectBtn();

    QLabel* titleLabel() const { return m_titleLabel; }
    StyledButton* unarchiveBtn() const { return m_unarchiveBtn; }
    StyledButton* deleteBtn() const { return m_deleteBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    std::optional<ProjectRecord> m_record;
    qint64 m_activeProjectCount = 0;
    std::optional<std::pair<ProjectRecord, std::optional<ProjectRecord>>> m_buttonRequest;
    ChangeCallback m_onProjectChanged;

    QLabel* m_titleLabel;
    StyledButton* m_unarchiveBtn;
    StyledButton* m_deleteBtn;
};
