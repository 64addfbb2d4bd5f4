#include "settings/ContainerEditingPopoverController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Title.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"

#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

constexpr int margin = 14;
constexpr int spacing = 10;
constexpr int contentWidth = 260;
constexpr int containerSource = 888;

} // namespace

ContainerEditingPopoverController::ContainerEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_nameField(new StyledTextField(this)),
      m_categoryController(new CategorySelectionController(this)), m_addDeleteBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("container-editing-popover"));
    const QString nameHint = Localizer::text(QStringLiteral("containers.table.edit.popover.name"));
    m_nameField->setPlaceholderText(nameHint);
    m_nameField->setAccessibleName(nameHint);
    m_nameField->setFixedWidth(contentWidth);
    // The picker offers no "create a category" entry here.
    m_categoryController->setShowGeneralProductivityOption(false);
    m_categoryController->setShowCategoryAdding(false);
    m_categoryController->setOnChangedCallback([this] { updateAddButton(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_nameField);
    layout->addWidget(m_categoryController);
    layout->addWidget(m_addDeleteBtn, 0, Qt::AlignRight);

    connect(m_nameField, &QLineEdit::textChanged, this, [this] { updateAddButton(); });
    // Return in the name field adds, as the button would.
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] {
        if (!m_container && m_addDeleteBtn->isEnabled())
            onAddDeleteBtn();
    });
    connect(m_addDeleteBtn, &QAbstractButton::clicked, this, &ContainerEditingPopoverController::onAddDeleteBtn);
}

ContainerEditingPopoverController::~ContainerEditingPopoverController() = default;

void ContainerEditingPopoverController::setupContainer(const std::optional<ActivityRecord>& container,
                                                       std::shared_ptr<CategorySelectionViewModel> picker,
                                                       const std::optional<AppRecord>& app)
{
    m_picker = std::move(picker);
    m_app = app;
    m_container.reset();
    if (!container)
        return;
    if (container->title().source() == containerSource)
        m_container = container;
    else
        Log::error(QStringLiteral("Container record with a wrong source"));
}

void ContainerEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_buttonRequest.reset();
    if (m_picker)
        m_picker->selectCategory(m_container ? m_container->categoryId() : 0);
    m_categoryController->setupWithViewModel(m_picker);
    if (m_container) {
        m_nameField->setText(m_container->title().text());
        m_addDeleteBtn->setIdentifier(QStringLiteral("containers.table.edit.popover.delete.btn"));
    } else {
        m_nameField->clear();
        m_addDeleteBtn->setIdentifier(QStringLiteral("containers.table.edit.popover.add.btn"));
    }
    updateAddButton();
    adjustSize();
}

void ContainerEditingPopoverController::updateAddButton()
{
    m_addDeleteBtn->setEnabled(m_container || (!m_nameField->text().trimmed().isEmpty() && selectedCategoryId() > 0));
}

qint32 ContainerEditingPopoverController::selectedCategoryId() const
{
    const std::optional<CategoryRecord> category = m_categoryController->recordForSelectedCategory();
    return category ? category->databaseId() : 0;
}

std::optional<ActivityRecord> ContainerEditingPopoverController::createContainerFromInput() const
{
    const std::optional<Title> title = Title::titleWithText(m_nameField->text(), containerSource);
    if (!title)
        return std::nullopt;
    return ActivityRecord(m_container ? m_container->databaseId() : -1, *title,
                          m_container ? m_container->app() : m_app, selectedCategoryId(),
                          m_container ? m_container->isIgnored() : false);
}

bool ContainerEditingPopoverController::settingsWereChanged() const
{
    if (wasClosedWithButton() || !m_container)
        return false;
    return m_nameField->text() != m_container->title().text() || selectedCategoryId() != m_container->categoryId();
}

void ContainerEditingPopoverController::onAddDeleteBtn()
{
    if (m_container) {
        m_buttonRequest.emplace(m_container, std::nullopt);
    } else if (const std::optional<ActivityRecord> made = createContainerFromInput()) {
        m_buttonRequest.emplace(std::nullopt, made);
    }
    closeWithButton();
}

void ContainerEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // The popover has already closed: an alert the owner shows now does not run inside it.
    std::optional<ActivityRecord> oldRecord;
    std::optional<ActivityRecord> newRecord;
    if (m_buttonRequest) {
        std::tie(oldRecord, newRecord) = *std::exchange(m_buttonRequest, std::nullopt);
    } else if (settingsWereChanged()) {
        oldRecord = m_container;
        // An emptied name goes as typed: the owner refuses it.
        Title title = m_container->title();
        title.setText(m_nameField->text());
        newRecord = ActivityRecord(m_container->databaseId(), title, m_container->app(), selectedCategoryId(),
                                   m_container->isIgnored());
    } else {
        return;
    }
    if (m_onContainerChanged)
        m_onContainerChanged(oldRecord, newRecord, m_picker);
}
