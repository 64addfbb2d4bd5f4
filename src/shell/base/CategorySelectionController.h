#pragma once

#include "shell/base/CategorySelectionViewModel.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class StyledPopUpButton;
class StyledSegmentedControl;

// The one category picker of every popover that files something under a category: a segmented
// control of the three productivities (segment 0 productive, 1 neutral, 2 distracting) over a pop-up
// of the visible categories of the productivity shown, sorted by name.
//
// A host makes it once, sets the two flags and the callbacks, adds it to its layout, and calls
// setupWithViewModel with a new picker model (CommonViewModel::categorySelectionViewModel) each
// time its popover is about to show, after selectCategory with the edited record's category where
// there is one. After the popover reports, the owner saves the model's picks
// (CommonViewModel::saveLastUsedProductivity).
//
// Pop-up entries: with showGeneralProductivityOption, first an entry for the whole productivity
// (tag 0); then one entry per category (tag = its id); with showCategoryAdding, last an entry that
// starts creating a category (tag 0), never preselected.
class CategorySelectionController : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit CategorySelectionController(QWidget* parent = nullptr);
    ~CategorySelectionController() override;

    bool showGeneralProductivityOption() const { return m_showGeneralProductivityOption; }
    void setShowGeneralProductivityOption(bool show) { m_showGeneralProductivityOption = show; }
    bool showCategoryAdding() const { return m_showCategoryAdding; }
    void setShowCategoryAdding(bool show) { m_showCategoryAdding = show; }
    // Runs after the user changed the productivity or picked an entry other than the create entry.
    void setOnChangedCallback(Callback callback) { m_onChangedCallback = std::move(callback); }
    // Runs when the user picks the create entry.
    void setOnAddCategoryCallback(Callback callback) { m_onAddCategoryCallback = std::move(callback); }

    // Keeps the model, shows its productivity and fills the pop-up, preselecting the remembered
    // category of that productivity (the first entry when the model ignores the remembered ones).
    // The remembered category is not preselected when it is hidden or gone: then no entry is.
    void setupWithViewModel(std::shared_ptr<CategorySelectionViewModel> viewModel);
    const std::shared_ptr<CategorySelectionViewModel>& viewModel() const { return m_viewModel; }

    // The category of the selected entry; none for the general entry, the create entry or no entry.
    std::optional<CategoryRecord> recordForSelectedCategory() const;
    // The productivity the segmented control shows (with a none record: the whole productivity).
    qint32 selectedProductivity() const;
    static int segmentFromProductivity(qint32 productivity) { return 1 - productivity; }

    // The visible categories of the productivity shown, in the pop-up's order.
    QList<CategoryRecord> currentCategoryGroup() const { return m_categoryGroups.value(selectedProductivity()); }

    StyledSegmentedControl* productivityTypes() const { return m_productivityTypes; }
    StyledPopUpButton* categoryPopup() const { return m_categoryPopup; }

    // The user's actions: a segment was clicked; an entry of the pop-up was picked.
    void onProductivityTypeChanged();
    void onCategoryChanged();

private:
    void buildCategoryGroups();
    void populateCategoriesPopup();
    // The pop-up position of the first category entry.
    int firstCategoryPosition() const { return m_showGeneralProductivityOption ? 1 : 0; }

    bool m_showGeneralProductivityOption = false;
    bool m_showCategoryAdding = false;
    Callback m_onChangedCallback;
    Callback m_onAddCategoryCallback;
    std::shared_ptr<CategorySelectionViewModel> m_viewModel;
    QMap<qint32, QList<CategoryRecord>> m_categoryGroups;
    // The entry shown before the user picked, to go back to after the create entry.
    int m_shownPosition = -1;

    StyledSegmentedControl* m_productivityTypes;
    StyledPopUpButton* m_categoryPopup;
};
