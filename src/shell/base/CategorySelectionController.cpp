/*
 * Builds the category picker: a segmented control of the productivities above a pop-up of that
 * productivity's categories. setupWithViewModel keeps the model, shows its productivity, groups
 * the visible categories by productivity in m_categoryGroups and fills the pop-up from the group
 * of the segment shown. User clicks reach onProductivityTypeChanged and onCategoryChanged, which
 * write the picks back into the shared model and run the host's callbacks. A pop-up position maps
 * to a category by subtracting firstCategoryPosition(), and m_shownPosition holds the entry to go
 * back to after the create entry.
 */
#include "shell/base/CategorySelectionController.h"

#include "core/Localizer.h"
#include "shell/base/CommonTableViewModel.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order matches segment = 1 - productivity: productivity 1 is segment 0, 0 is segment 1 and -1
// is segment 2.
constexpr qint32 productivities[] = {1, 0, -1};

// Any value other than 1 or 0 gets the distracting title.
QString generalItemTitle(qint32 productivity)
{
    switch (productivity) {
    case 1:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.productive"));
    case 0:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.neutral"));
    default:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.distractive"));
    }
}

} // namespace

CategorySelectionController::CategorySelectionController(QWidget* parent)
    : QWidget(parent), m_productivityTypes(new StyledSegmentedControl(this)),
      m_categoryPopup(new StyledPopUpButton(this))
{
    QStringList labels;
    // Each of the three values has a name, so no label falls back to the empty string.
    for (const qint32 productivity : productivities)
        labels << CommonTableViewModel::productivityNameForType(productivity).value_or(QString());
    m_productivityTypes->setLabels(labels);
    // Until a model is set, the neutral segment (1 - 0 = 1) is shown.
    m_productivityTypes->setSelectedSegment(segmentFromProductivity(0));
    m_categoryPopup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_productivityTypes, 0, Qt::AlignLeft);
    layout->addWidget(m_categoryPopup);

    connect(m_productivityTypes, &StyledSegmentedControl::segmentClicked, this,
            [this] { onProductivityTypeChanged(); });
    // QComboBox::activated is emitted only on a user's choice, so the setCurrentIndex calls below
    // do not re-enter onCategoryChanged.
    connect(m_categoryPopup, &QComboBox::activated, this, [this] { onCategoryChanged(); });
}

CategorySelectionController::~CategorySelectionController() = default;

void CategorySelectionController::setupWithViewModel(std::shared_ptr<CategorySelectionViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    // Without a model, the picker falls back to neutral, as in the constructor.
    m_productivityTypes->setSelectedSegment(m_viewModel ? segmentFromProductivity(m_viewModel->selectedProductivity())
                                                        : segmentFromProductivity(0));
    // The groups must be built before the pop-up is filled, because populateCategoriesPopup reads
    // them.
    buildCategoryGroups();
    populateCategoriesPopup();
}

void CategorySelectionController::buildCategoryGroups()
{
    // An empty list for each known productivity makes find below fail only for a category whose
    // productivity is none of the three, and such a category is dropped.
    m_categoryGroups.clear();
    for (const qint32 productivity : productivities)
        m_categoryGroups.insert(productivity, {});
    if (!m_viewModel)
        return;
    for (const CategoryRecord& category : m_viewModel->categories()) {
        const auto group = m_categoryGroups.find(category.productivity());
        if (!category.isHidden() && group != m_categoryGroups.end())
            group->append(category);
    }
    // Equal names keep the categories' id order, so the list is the same every time.
    for (QList<CategoryRecord>& group : m_categoryGroups) {
        std::stable_sort(group.begin(), group.end(), [](const CategoryRecord& a, const CategoryRecord& b) {
            // A category without a name sorts as the empty string, before all named ones, and
            // QString compares UTF-16 code units, so case matters.
            return a.displayName().value_or(QString()) < b.displayName().value_or(QString());
        });
    }
}

void CategorySelectionController::populateCategoriesPopup()
{
    m_categoryPopup->clear();
    // Read from the segmented control, so the segment must already show the wanted productivity.
    const qint32 productivity = selectedProductivity();
    if (m_showGeneralProductivityOption)
        m_categoryPopup->addItemWithTag(generalItemTitle(productivity), 0);
    for (const CategoryRecord& category : m_categoryGroups.value(productivity))
        m_categoryPopup->addItemWithTag(category.displayName().value_or(QString()), category.databaseId());

    // Ignoring the remembered picks selects the first entry: the general entry when shown, else
    // the first category, or nothing when the pop-up is empty. Otherwise the remembered id of this
    // productivity (0 when none) is looked up by tag, and the selection is cleared when no entry
    // carries it.
    if (m_viewModel && m_viewModel->ignoreCategorySelection())
        m_categoryPopup->setCurrentIndex(m_categoryPopup->count() > 0 ? 0 : -1);
    else if (!m_categoryPopup->selectItemWithTag(m_viewModel ? m_viewModel->selectedCategoryIds().value(productivity, 0)
                                                             : 0))
        m_categoryPopup->setCurrentIndex(-1);

    // Taken before the create entry is added, so it never points at the create entry.
    m_shownPosition = m_categoryPopup->currentIndex();
    // The create entry goes last. With the general entry and three categories it sits at position
    // 4 = 1 + 3, which is how onCategoryChanged recognises it.
    if (m_showCategoryAdding) {
        m_categoryPopup->addItemWithTag(
            Localizer::text(QStringLiteral("detailed-history.table.activities.popover.create-category")), 0);
        // An empty pop-up selects the first entry added to it.
        m_categoryPopup->setCurrentIndex(m_shownPosition);
    }
}

void CategorySelectionController::onProductivityTypeChanged()
{
    // The model keeps the productivity for the owner to save later; the pop-up itself is filled
    // from the segment.
    if (m_viewModel)
        m_viewModel->setSelectedProductivity(selectedProductivity());
    populateCategoriesPopup();
    if (m_onChangedCallback)
        m_onChangedCallback();
}

void CategorySelectionController::onCategoryChanged()
{
    // -1 means the pop-up has no current entry.
    const int position = m_categoryPopup->currentIndex();
    if (position < 0)
        return;
    const int categoryCount = static_cast<int>(currentCategoryGroup().size());
    // Example: general entry shown and two categories gives positions 0 general, 1 and 2
    // categories, and 3 create; 3 >= 1 + 2.
    if (position >= firstCategoryPosition() + categoryCount) {
        // The create entry starts the creation and is never left showing as the pick.
        m_categoryPopup->setCurrentIndex(m_shownPosition);
        if (m_showCategoryAdding && m_onAddCategoryCallback)
            m_onAddCategoryCallback();
        return;
    }
    m_shownPosition = position;
    // The general entry sits before firstCategoryPosition(), so picking it leaves the model's
    // remembered category untouched.
    if (position >= firstCategoryPosition()) {
        const qint64 tag = m_categoryPopup->itemData(position, StyledPopUpButton::TagRole).toLongLong();
        // Tag 0 marks an entry without a category, so it never becomes a pick.
        if (tag != 0 && m_viewModel)
            m_viewModel->selectCategory(static_cast<qint32>(tag));
    }
    if (m_onChangedCallback)
        m_onChangedCallback();
}

std::optional<CategoryRecord> CategorySelectionController::recordForSelectedCategory() const
{
    const QList<CategoryRecord> group = currentCategoryGroup();
    // Example: general entry shown and current entry 2 gives index 1, the group's second category;
    // current entry 0 (general) or the create entry's position returns none.
    const int index = m_categoryPopup->currentIndex() - firstCategoryPosition();
    if (m_categoryPopup->currentIndex() < firstCategoryPosition() || index >= group.size())
        return std::nullopt;
    return group.at(index);
}

qint32 CategorySelectionController::selectedProductivity() const
{
    // The inverse of segmentFromProductivity: segment 0 gives 1 and segment 2 gives -1.
    return 1 - m_productivityTypes->selectedSegment();
}
