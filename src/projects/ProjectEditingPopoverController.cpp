/*
 * A popover for adding a project or editing an active one, laid out as a title field, a colour
 * grid and one button. The owner calls setupProject before each showing, and viewWillAppear then
 * fills the fields from the record or clears them for a new project. The button only records what
 * it asks for and closes the popover. viewWillDisappear then reports once, either that stored
 * request or, for an edited project, the changed title or colour.
 */
#include "projects/ProjectEditingPopoverController.h"

#include "core/Localizer.h"
#include "shell/kit/ColorGrid.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"

#include <QVBoxLayout>

namespace {

// Margins, spacing between rows, and the fixed width of the title field, all in pixels.
constexpr int margin = 14;
constexpr int spacing = 10;
constexpr int contentWidth = 200;

} // namespace

ProjectEditingPopoverController::ProjectEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_titleField(new StyledTextField(this)),
      m_colorGrid(new ColorGridController(this)), m_addArchiveBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("project-editing-popover"));
    const QString titleHint = Localizer::text(QStringLiteral("projects.projects-table.edit.popover.title"));
    m_titleField->setPlaceholderText(titleHint);
    m_titleField->setAccessibleName(titleHint);
    m_titleField->setFixedWidth(contentWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_titleField);
    layout->addWidget(m_colorGrid, 0, Qt::AlignHCenter);
    layout->addWidget(m_addArchiveBtn, 0, Qt::AlignRight);

    connect(m_titleField, &QLineEdit::textChanged, this, [this] { updateAddArchiveBtnState(); });
    // Return adds a new project as the button would, and closes (saving) an edited one.
    connect(m_titleField, &QLineEdit::returnPressed, this, [this] {
        // For an edited project, Return closes the popover, and viewWillDisappear reports any
        // change. For a new one, Return acts as the button only while the button is enabled,
        // meaning the title is not empty.
        if (m_record)
            closePopover();
        else if (m_addArchiveBtn->isEnabled())
            onAddArchiveBtn();
    });
    connect(m_addArchiveBtn, &QAbstractButton::clicked, this, &ProjectEditingPopoverController::onAddArchiveBtn);
}

void ProjectEditingPopoverController::setupProject(const std::optional<ProjectRecord>& project,
                                                   qint64 activeProjectCount)
{
    m_record = project;
    m_activeProjectCount = activeProjectCount;
}

void ProjectEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    // A request left over from an earlier showing is dropped so it is never reported twice.
    m_buttonRequest.reset();
    if (m_record) {
        m_titleField->setText(m_record->title());
        m_colorGrid->selectHexColor(m_record->hexColor());
        // The button's identifier switches its title between archiving an edited project and
        // adding a new one.
        m_addArchiveBtn->setIdentifier(QStringLiteral("projects.projects-table.edit.popover.archive.btn"));
    } else {
        m_titleField->clear();
        // A new project keeps the colour last chosen; the very first one gets a random colour.
        if (!m_colorGrid->currentHexColor())
            m_colorGrid->selectHexColor(std::nullopt);
        m_addArchiveBtn->setIdentifier(QStringLiteral("projects.projects-table.edit.popover.add.btn"));
    }
    updateAddArchiveBtnState();
    adjustSize();
}

void ProjectEditingPopoverController::updateAddArchiveBtnState()
{
    // An edited project can always be archived; a new one needs a non-empty title before it can be
    // added.
    m_addArchiveBtn->setEnabled(m_record || !m_titleField->text().isEmpty());
}

ProjectRecord ProjectEditingPopoverController::createProjectFromInput() const
{
    // The colour is the grid's choice; failing that, the edited project's stored colour; failing
    // that, the grid's first colour.
    const QString hexColor = m_colorGrid->currentHexColor().value_or(
        m_record ? m_record->hexColor() : ColorGridSelection::hexText(ColorGridSelection::colors().front()));
    // A new project gets id -1 and the active count as its position. With 3 active projects it
    // gets position 3. It is never archived; an edited project is archived only when closed with
    // the button.
    return ProjectRecord(m_record ? m_record->databaseId() : -1, m_titleField->text(), hexColor,
                         m_record ? wasClosedWithButton() : false,
                         m_record ? m_record->position() : int(m_activeProjectCount));
}

bool ProjectEditingPopoverController::settingsWereChanged() const
{
    // A button close is reported through the stored request instead; a new project is never
    // reported here, and neither is an empty title.
    if (wasClosedWithButton() || !m_record || m_titleField->text().isEmpty())
        return false;
    if (m_titleField->text() != m_record->title())
        return true;
    // The colour counts as changed only when the grid has a selection that differs from the stored
    // colour.
    return m_colorGrid->currentHexColor() && *m_colorGrid->currentHexColor() != m_record->hexColor();
}

void ProjectEditingPopoverController::onAddArchiveBtn()
{
    // A new project with no title is ignored even if this is called while the button is disabled.
    if (!m_record && m_titleField->text().isEmpty())
        return;
    // The flag is set before createProjectFromInput, which reads it to mark an edited project
    // archived.
    setWasClosedWithButton(true);
    ProjectRecord made = createProjectFromInput();
    // Archiving with the title cleared keeps the stored title: a project is never left without one.
    if (m_record && made.title().isEmpty())
        made = ProjectRecord(made.databaseId(), m_record->title(), made.hexColor(), true, made.position());
    // The request is only stored here; closeWithButton ends the showing, and viewWillDisappear
    // reports it.
    m_buttonRequest.emplace(m_record, made);
    closeWithButton();
}

void ProjectEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // The popover has already closed: whatever the owner asks now does not run inside it.
    std::optional<ProjectRecord> oldRecord;
    std::optional<ProjectRecord> newRecord;
    if (m_buttonRequest) {
        // std::exchange empties the request as it is read, so each button request is reported
        // exactly once.
        auto request = std::exchange(m_buttonRequest, std::nullopt);
        oldRecord = request->first;
        newRecord = request->second;
    } else if (settingsWereChanged()) {
        oldRecord = m_record;
        newRecord = createProjectFromInput();
    } else {
        return;
    }
    // Without a callback nothing is reported, but the request has already been cleared.
    if (m_onProjectChanged)
        m_onProjectChanged(oldRecord, newRecord);
}
