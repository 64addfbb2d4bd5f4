#include "reports/ManualActivityEditingPopoverController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Title.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"

#include <QPointer>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

constexpr int margin = 14;
constexpr int spacing = 10;
constexpr int contentWidth = 260;
constexpr int manualSource = 999;

} // namespace

ManualActivityEditingPopoverController::ManualActivityEditingPopoverController(const Clock& clock, QWidget* parent)
    : DelayedPopoverController(parent), m_clock(clock), m_nameField(new StyledTextField(this)),
      m_categoryController(new CategorySelectionController(this)), m_addDeleteBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("manual-activity-editing-popover"));
    m_nameField->setPlaceholderText(Localizer::text(QStringLiteral("settings.manual-time.table.edit.popover.name")));
    m_nameField->setAccessibleName(Localizer::text(QStringLiteral("settings.manual-time.table.edit.popover.name")));
    m_nameField->setFixedWidth(contentWidth);
    m_categoryController->setShowGeneralProductivityOption(false);
    m_categoryController->setShowCategoryAdding(false);
    QPointer<ManualActivityEditingPopoverController> self(this);
    m_categoryController->setOnAddCategoryCallback([self] {
        if (self)
            self->onAddCategory();
    });
    m_categoryController->setOnChangedCallback([self] {
        if (self)
            self->updateAddButton();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_nameField);
    layout->addWidget(m_categoryController);
    layout->addWidget(m_addDeleteBtn, 0, Qt::AlignRight);

    connect(m_nameField, &QLineEdit::textChanged, this, [this] { updateAddButton(); });
    // Return in the name field adds, as the button would.
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] {
        if (!m_record && m_addDeleteBtn->isEnabled())
            onAddDeleteBtn();
    });
    connect(m_addDeleteBtn, &QAbstractButton::clicked, this, &ManualActivityEditingPopoverController::onAddDeleteBtn);
}

ManualActivityEditingPopoverController::~ManualActivityEditingPopoverController() = default;

void ManualActivityEditingPopoverController::setupManualActivity(const std::optional<ActivityRecord>& record,
                                                                 std::shared_ptr<CategorySelectionViewModel> picker,
                                                                 const std::optional<AppRecord>& app)
{
    m_picker = std::move(picker);
    m_app = app;
    m_record.reset();
    if (!record)
        return;
    if (record->title().source() == manualSource)
        m_record = record;
    else
        Log::error(QStringLiteral("Manual activity record with a wrong source"));
}

void ManualActivityEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_buttonRequest.reset();
    if (m_picker)
        m_picker->selectCategory(m_record ? m_record->categoryId() : 0);
    m_categoryController->setupWithViewModel(m_picker);
    if (m_record) {
        m_nameField->setText(m_record->title().text());
        m_addDeleteBtn->setIdentifier(QStringLiteral("settings.manual-time.table.edit.popover.delete.btn"));
    } else {
        m_nameField->clear();
        m_addDeleteBtn->setIdentifier(QStringLiteral("settings.manual-time.table.edit.popover.add.btn"));
    }
    updateAddButton();
    adjustSize();
}

void ManualActivityEditingPopoverController::updateAddButton()
{
    // Deleting is always possible; adding needs what a manual activity cannot be stored without.
    m_addDeleteBtn->setEnabled(m_record || (!m_nameField->text().trimmed().isEmpty() && selectedCategoryId() > 0));
}

qint32 ManualActivityEditingPopoverController::selectedCategoryId() const
{
    const std::optional<CategoryRecord> category = m_categoryController->recordForSelectedCategory();
    return category ? category->databaseId() : 0;
}

std::optional<ActivityRecord> ManualActivityEditingPopoverController::createManualActivityFromInput() const
{
    const std::optional<Title> title = Title::titleWithText(m_nameField->text(), manualSource);
    if (!title)
        return std::nullopt;
    return ActivityRecord(m_record ? m_record->databaseId() : -1, *title, m_app, selectedCategoryId(), false);
}

bool ManualActivityEditingPopoverController::settingsWereChanged() const
{
    if (wasClosedWithButton() || !m_record)
        return false;
    if (m_nameField->text() != m_record->title().text())
        return true;
    return selectedCategoryId() != m_record->categoryId();
}

void ManualActivityEditingPopoverController::onAddDeleteBtn()
{
    if (m_record) {
        m_buttonRequest.emplace(m_record, std::nullopt);
    } else {
        const std::optional<ActivityRecord> made = createManualActivityFromInput();
        // An empty name makes no title: nothing to add, the owner is told nothing.
        if (made)
            m_buttonRequest.emplace(std::nullopt, made);
    }
    closeWithButton();
}

void ManualActivityEditingPopoverController::onAddCategory()
{
    closeWithButton();
    if (m_onAddCategoryCallback)
        m_onAddCategoryCallback();
}

void ManualActivityEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // The popover has already closed: an alert the owner shows now does not run inside it.
    std::optional<ActivityRecord> oldRecord;
    std::optional<ActivityRecord> newRecord;
    if (m_buttonRequest) {
        std::tie(oldRecord, newRecord) = *std::exchange(m_buttonRequest, std::nullopt);
    } else if (settingsWereChanged()) {
        // The name goes as typed, even emptied: the owner decides what it accepts.
        Title title = m_record->title();
        title.setText(m_nameField->text());
        ActivityRecord changed(m_record->databaseId(), title, m_record->app(), selectedCategoryId(),
                               m_record->isIgnored());
        changed.setLatestUse(m_clock.now());
        oldRecord = m_record;
        newRecord = changed;
    } else {
        return;
    }
    if (m_onManualActivityChanged)
        m_onManualActivityChanged(oldRecord, newRecord, m_picker);
}
