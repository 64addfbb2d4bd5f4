#include "shell/base/NamedActivityEditingPopoverController.h"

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

} // namespace

NamedActivityEditingPopoverController::NamedActivityEditingPopoverController(Kind kind, QWidget* parent)
    : DelayedPopoverController(parent), m_kind(std::move(kind)), m_nameField(new StyledTextField(this)),
      m_categoryController(new CategorySelectionController(this)), m_addDeleteBtn(new StyledButton(this))
{
    setProperty("identifier", m_kind.identifier);
    const QString nameHint = Localizer::text(m_kind.textKeyPrefix + QStringLiteral(".name"));
    m_nameField->setPlaceholderText(nameHint);
    m_nameField->setAccessibleName(nameHint);
    m_nameField->setFixedWidth(contentWidth);
    // The picker offers neither the general productivities nor a "create a category" entry here.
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
        if (!m_record && m_addDeleteBtn->isEnabled())
            onAddDeleteBtn();
    });
    connect(m_addDeleteBtn, &QAbstractButton::clicked, this, &NamedActivityEditingPopoverController::onAddDeleteBtn);
}

NamedActivityEditingPopoverController::~NamedActivityEditingPopoverController() = default;

void NamedActivityEditingPopoverController::setup(const std::optional<ActivityRecord>& record,
                                                  std::shared_ptr<CategorySelectionViewModel> picker,
                                                  const std::optional<AppRecord>& app)
{
    m_picker = std::move(picker);
    m_app = app;
    m_record.reset();
    if (!record)
        return;
    if (record->title().source() == m_kind.source)
        m_record = record;
    else
        Log::error(QStringLiteral("%1 record with a wrong source").arg(m_kind.recordName));
}

void NamedActivityEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_buttonRequest.reset();
    if (m_picker)
        m_picker->selectCategory(m_record ? m_record->categoryId() : 0);
    m_categoryController->setupWithViewModel(m_picker);
    if (m_record) {
        m_nameField->setText(m_record->title().text());
        m_addDeleteBtn->setIdentifier(m_kind.textKeyPrefix + QStringLiteral(".delete.btn"));
    } else {
        m_nameField->clear();
        m_addDeleteBtn->setIdentifier(m_kind.textKeyPrefix + QStringLiteral(".add.btn"));
    }
    updateAddButton();
    adjustSize();
}

void NamedActivityEditingPopoverController::updateAddButton()
{
    m_addDeleteBtn->setEnabled(m_record || (!m_nameField->text().trimmed().isEmpty() && categoryToFile() > 0));
}

qint32 NamedActivityEditingPopoverController::categoryToFile() const
{
    // Nothing picked (the edited record's category is hidden, so the picker cannot show it): the
    // record keeps its category rather than being filed under an id that names none.
    const std::optional<CategoryRecord> category = m_categoryController->recordForSelectedCategory();
    if (category)
        return category->databaseId();
    return m_record ? m_record->categoryId() : 0;
}

std::optional<ActivityRecord> NamedActivityEditingPopoverController::createFromInput() const
{
    const std::optional<Title> title = Title::titleWithText(m_nameField->text(), m_kind.source);
    if (!title)
        return std::nullopt;
    return ActivityRecord(m_record ? m_record->databaseId() : -1, *title, m_record ? m_record->app() : m_app,
                          categoryToFile(), m_record ? m_record->isIgnored() : false);
}

bool NamedActivityEditingPopoverController::settingsWereChanged() const
{
    if (wasClosedWithButton() || !m_record)
        return false;
    return m_nameField->text() != m_record->title().text() || categoryToFile() != m_record->categoryId();
}

void NamedActivityEditingPopoverController::onAddDeleteBtn()
{
    if (m_record) {
        m_buttonRequest.emplace(m_record, std::nullopt);
    } else if (const std::optional<ActivityRecord> made = createFromInput()) {
        // An empty name makes no title: nothing to add, the owner is told nothing.
        m_buttonRequest.emplace(std::nullopt, made);
    }
    closeWithButton();
}

void NamedActivityEditingPopoverController::prepareChange(ActivityRecord&) const {}

void NamedActivityEditingPopoverController::viewWillDisappear()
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
        ActivityRecord changed(m_record->databaseId(), title, m_record->app(), categoryToFile(), m_record->isIgnored());
        prepareChange(changed);
        oldRecord = m_record;
        newRecord = changed;
    } else {
        return;
    }
    if (m_onChanged)
        m_onChanged(oldRecord, newRecord, m_picker);
}
