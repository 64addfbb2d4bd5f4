/*
 * Builds and drives the popover that creates, changes or deletes a category. The owner calls
 * setState and setOnCategorySettingsChanged once, then setupCategory before each showing;
 * setupCategory also sets the height by whether the button is shown. viewWillAppear clears the
 * button flag and fills the fields from the record, or blanks them for a new category. When the
 * popover disappears, the callback receives one of three pairs: old with none after a delete
 * press, none with new after an add press, or old with new when a field differs. Productivity
 * values map to the three segments in the fixed order 1, 0, -1.
 */
#include "reports/CategoryEditingPopoverController.h"

#include "core/Localizer.h"
#include "core/State.h"
#include "reports/PopoverLayout.h"
#include "shell/base/CommonTableViewModel.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Looks up the localized text under a Latin-1 key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

int segmentFromProductivity(int productivity)
{
    // 1 maps to segment 0, 0 to segment 1, and any other value to segment 2. This mirrors
    // selectedProductivity, so for example -1 goes to 2 and back to -1.
    return productivity == 1 ? 0 : productivity == 0 ? 1 : 2;
}

} // namespace

CategoryEditingPopoverController::CategoryEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_actionTitle(new QLabel(this)), m_editableName(new StyledTextField(this)),
      m_uneditableName(new QLabel(this)), m_productivityType(new StyledSegmentedControl(this)),
      m_isHiddenBtn(new StyledCheckbox(text("detailed-history.table.categories.popover.hidden.btn"), this)),
      m_alwaysTrackTimeBtn(
          new StyledCheckbox(text("detailed-history.table.categories.popover.always-track.btn"), this)),
      m_trackingHint(new QLabel(this)), m_saveDeleteBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("category-editing-popover"));
    const ThemeManager& theme = ThemeManager::sharedInstance();
    PopoverLayout::styleTitle(*m_actionTitle);
    ThemedLabel::style(*m_uneditableName, 13, theme.generalText());
    ThemedLabel::style(*m_trackingHint, 11, theme.secondaryText());
    m_trackingHint->setWordWrap(true);
    m_editableName->setPlaceholderText(text("detailed-history.table.categories.popover.name.placeholder"));
    // The labels are added in the same 1, 0, -1 order that segmentFromProductivity and
    // selectedProductivity use.
    QStringList labels;
    for (const int productivity : {1, 0, -1})
        labels << CommonTableViewModel::productivityNameForType(productivity).value_or(QString());
    m_productivityType->setLabels(labels);

    QVBoxLayout* layout = PopoverLayout::verticalLayout(*this);
    layout->addWidget(m_actionTitle);
    layout->addWidget(m_editableName);
    layout->addWidget(m_uneditableName);
    layout->addWidget(m_productivityType, 0, Qt::AlignLeft);
    layout->addWidget(m_isHiddenBtn);
    layout->addWidget(m_alwaysTrackTimeBtn);
    layout->addWidget(m_trackingHint);
    layout->addStretch(1);
    layout->addWidget(m_saveDeleteBtn, 0, Qt::AlignRight);
    // The popover starts at the taller height; setupCategory shrinks it for a built-in category.
    setFixedSize(PopoverLayout::width, heightWithButton);

    connect(m_saveDeleteBtn, &QAbstractButton::clicked, this, &CategoryEditingPopoverController::onSaveDeleteBtn);
}

CategoryEditingPopoverController::~CategoryEditingPopoverController() = default;

void CategoryEditingPopoverController::setState(const State* state)
{
    m_state = state;
}

void CategoryEditingPopoverController::setupCategory(const std::optional<CategoryRecord>& category)
{
    m_categoryRecord = category;
    // showsButton is false only for a built-in category, which gets 192 instead of 222.
    setFixedSize(PopoverLayout::width, showsButton() ? heightWithButton : heightWithoutButton);
    if (CustomPopover* shown = popover())
        shown->adjustSize();
}

void CategoryEditingPopoverController::viewWillAppear()
{
    m_buttonPressed = false;
    DelayedPopoverController::viewWillAppear();
    updateElementStates();
}

void CategoryEditingPopoverController::updateElementStates()
{
    if (m_categoryRecord) {
        const CategoryRecord& category = *m_categoryRecord;
        m_actionTitle->setText(text("detailed-history.table.categories.popover.title.modify"));
        const QString name = category.displayName().value_or(QString());
        m_editableName->setVisible(!category.isDefault());
        m_uneditableName->setVisible(category.isDefault());
        // A built-in category shows its name with a suffix text in a label, and the field is
        // cleared.
        if (category.isDefault()) {
            m_uneditableName->setText(name + text("detailed-history.table.categories.popover.name.default"));
            m_editableName->clear();
        } else {
            m_editableName->setText(name);
        }
        m_productivityType->setSelectedSegment(segmentFromProductivity(category.productivity()));
        m_isHiddenBtn->setChecked(category.isHidden());
        // The always-track box is the inverse of canBeIdle.
        m_alwaysTrackTimeBtn->setChecked(!category.canBeIdle());
        m_saveDeleteBtn->setTitle(text("detailed-history.table.categories.popover.delete-category.btn"));
    } else {
        m_actionTitle->setText(text("detailed-history.table.categories.popover.title.create"));
        m_editableName->setVisible(true);
        m_uneditableName->setVisible(false);
        m_editableName->clear();
        // A new category starts on segment 1, which is neutral (0).
        m_productivityType->setSelectedSegment(1);
        m_isHiddenBtn->setChecked(false);
        m_alwaysTrackTimeBtn->setChecked(false);
        m_saveDeleteBtn->setTitle(text("detailed-history.table.categories.popover.add-category.btn"));
    }
    m_saveDeleteBtn->setVisible(showsButton());
    // With no State set, the hint counts 0 minutes.
    const int idleMinutes = m_state ? m_state->minutesUntilIdle() : 0;
    m_trackingHint->setText(
        Localizer::counted(QStringLiteral("detailed-history.table.categories.popover.idle.hint"), idleMinutes));
}

qint32 CategoryEditingPopoverController::selectedProductivity() const
{
    switch (m_productivityType->selectedSegment()) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return -1;
    }
}

CategoryRecord CategoryEditingPopoverController::createCategoryFromInput() const
{
    const bool isDefault = m_categoryRecord && m_categoryRecord->isDefault();
    const std::optional<QString> displayName =
        isDefault ? m_categoryRecord->displayName() : std::optional<QString>(m_editableName->text());
    // A new category gets id -1 and an empty internal name, and canBeIdle is written as the
    // inverse of the always-track box.
    return CategoryRecord(m_categoryRecord ? m_categoryRecord->databaseId() : -1,
                          m_categoryRecord ? m_categoryRecord->name() : QString(), displayName, selectedProductivity(),
                          !m_alwaysTrackTimeBtn->isChecked(), isDefault, m_isHiddenBtn->isChecked());
}

bool CategoryEditingPopoverController::settingsWereChanged() const
{
    // Creating reports only through the add button, so a new category's fields are never treated
    // as a change.
    if (wasClosedWithButton() || !m_categoryRecord)
        return false;
    const CategoryRecord& category = *m_categoryRecord;
    // The name is compared only for non-built-in categories, since a built-in category's field
    // stays cleared.
    if (!category.isDefault() && m_editableName->text() != category.displayName().value_or(QString()))
        return true;
    if (selectedProductivity() != category.productivity())
        return true;
    if (m_isHiddenBtn->isChecked() != category.isHidden())
        return true;
    return m_alwaysTrackTimeBtn->isChecked() != !category.canBeIdle();
}

void CategoryEditingPopoverController::onSaveDeleteBtn()
{
    // Reported once the popover has gone, where the owner may ask for confirmation.
    m_buttonPressed = true;
    closeWithButton();
}

void CategoryEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // With no callback set, the button flag is left as is; viewWillAppear clears it before the
    // next showing.
    if (!m_onCategorySettingsChanged)
        return;
    if (std::exchange(m_buttonPressed, false)) {
        // The button meaning depends on the record: with a shown category it deletes it, and
        // without one it adds the category from the fields.
        if (m_categoryRecord)
            m_onCategorySettingsChanged(m_categoryRecord, std::nullopt);
        else
            m_onCategorySettingsChanged(std::nullopt, createCategoryFromInput());
        return;
    }
    if (settingsWereChanged())
        m_onCategorySettingsChanged(m_categoryRecord, createCategoryFromInput());
}
