#include "LogCapture.h"
#include "ModelFixture.h"

#include "core/State.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/CommonViewModel.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

CategoryRecord category(int id, const char* name, int productivity, bool hidden = false)
{
    return CategoryRecord(id, QString::fromLatin1(name).toLower(), QString::fromLatin1(name), productivity, true, false,
                          hidden);
}

// Productive: Writing (1), Design (2), hidden Archive (3), coding (4). Neutral: Email (5).
// Distracting: hidden Games (6) only.
QMap<int, CategoryRecord> someCategories()
{
    QMap<int, CategoryRecord> categories;
    for (const CategoryRecord& record :
         {category(1, "Writing", 1), category(2, "Design", 1), category(3, "Archive", 1, true),
          category(4, "coding", 1), category(5, "Email", 0), category(6, "Games", -1, true)})
        categories.insert(record.databaseId(), record);
    return categories;
}

std::shared_ptr<CategorySelectionViewModel> pickerModel(qint32 productivity = 1, const QMap<qint32, qint32>& picks = {})
{
    auto model = std::make_shared<CategorySelectionViewModel>(someCategories());
    model->setSelectedProductivity(productivity);
    if (!picks.isEmpty())
        model->setSelectedCategoryIds(picks);
    return model;
}

QStringList popupTitles(const CategorySelectionController& picker)
{
    QStringList titles;
    for (int index = 0; index < picker.categoryPopup()->count(); ++index)
        titles << picker.categoryPopup()->itemText(index);
    return titles;
}

QList<qint64> popupTags(const CategorySelectionController& picker)
{
    QList<qint64> tags;
    for (int index = 0; index < picker.categoryPopup()->count(); ++index)
        tags << picker.categoryPopup()->itemData(index, StyledPopUpButton::TagRole).toLongLong();
    return tags;
}

// The user picks the pop-up entry at that position.
void pick(CategorySelectionController& picker, int position)
{
    picker.categoryPopup()->setCurrentIndex(position);
    emit picker.categoryPopup()->activated(position);
}

// The user clicks the segment.
void clickSegment(CategorySelectionController& picker, int segment)
{
    StyledSegmentedControl* control = picker.productivityTypes();
    double left = 0;
    for (int before = 0; before < segment; ++before)
        left += control->segmentWidth(before);
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(static_cast<int>(left + control->segmentWidth(segment) / 2), control->height() / 2));
}

TEST(CategorySelectionViewModel, SelectingACategoryRemembersItForItsProductivity)
{
    CategorySelectionViewModel model(someCategories());
    EXPECT_EQ(model.selectedCategoryIds(), (QMap<qint32, qint32>{{1, 0}, {0, 0}, {-1, 0}}));
    EXPECT_FALSE(model.ignoreCategorySelection());

    model.selectCategory(5);
    EXPECT_EQ(model.selectedProductivity(), 0);
    EXPECT_EQ(model.selectedCategoryIds(), (QMap<qint32, qint32>{{1, 0}, {0, 5}, {-1, 0}}));
    model.selectCategory(2);
    EXPECT_EQ(model.selectedProductivity(), 1);
    EXPECT_EQ(model.selectedCategoryIds(), (QMap<qint32, qint32>{{1, 2}, {0, 5}, {-1, 0}}));
    // A hidden category is still one of the categories.
    model.selectCategory(6);
    EXPECT_EQ(model.selectedProductivity(), -1);
    EXPECT_EQ(model.selectedCategoryIds().value(-1), 6);
}

TEST(CategorySelectionViewModel, AnUnknownIdChangesNothing)
{
    CategorySelectionViewModel model(someCategories());
    model.setSelectedProductivity(-1);
    LogCapture log;
    model.selectCategory(99);
    EXPECT_EQ(model.selectedProductivity(), -1);
    EXPECT_EQ(model.selectedCategoryIds(), (QMap<qint32, qint32>{{1, 0}, {0, 0}, {-1, 0}}));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(CategorySelectionViewModel, WithoutCategoriesSelectingIsLogged)
{
    CategorySelectionViewModel model({});
    LogCapture log;
    model.selectCategory(1);
    EXPECT_EQ(model.selectedProductivity(), 0);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> No categories for category selection view model!")});
}

TEST(CategorySelectionController, SegmentAndProductivityConvertByOneRule)
{
    EXPECT_EQ(CategorySelectionController::segmentFromProductivity(1), 0);
    EXPECT_EQ(CategorySelectionController::segmentFromProductivity(0), 1);
    EXPECT_EQ(CategorySelectionController::segmentFromProductivity(-1), 2);
    CategorySelectionController picker;
    for (const qint32 productivity : {1, 0, -1}) {
        picker.setupWithViewModel(pickerModel(productivity));
        EXPECT_EQ(picker.productivityTypes()->selectedSegment(),
                  CategorySelectionController::segmentFromProductivity(productivity));
        EXPECT_EQ(picker.selectedProductivity(), productivity);
    }
    EXPECT_EQ(picker.productivityTypes()->label(0), QStringLiteral("Productive"));
    EXPECT_EQ(picker.productivityTypes()->label(2), QStringLiteral("Distracting"));
}

TEST(CategorySelectionController, ListsTheVisibleCategoriesByNameWithTheirIds)
{
    CategorySelectionController picker;
    picker.setupWithViewModel(pickerModel(1, {{1, 4}, {0, 0}, {-1, 0}}));
    // A plain comparison: capitals before small letters; the hidden Archive is left out.
    EXPECT_EQ(popupTitles(picker), (QStringList{"Design", "Writing", "coding"}));
    EXPECT_EQ(popupTags(picker), (QList<qint64>{2, 1, 4}));
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), 2);
    EXPECT_EQ(picker.recordForSelectedCategory()->databaseId(), 4);
}

TEST(CategorySelectionController, TheGeneralAndCreateEntriesFrameTheList)
{
    CategorySelectionController picker;
    picker.setShowGeneralProductivityOption(true);
    picker.setShowCategoryAdding(true);
    picker.setupWithViewModel(pickerModel(0));
    EXPECT_EQ(popupTitles(picker), (QStringList{"Neutral time", "Email", "New category…"}));
    EXPECT_EQ(popupTags(picker), (QList<qint64>{0, 5, 0}));
    // Nothing remembered for neutral: the general entry.
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), 0);
    EXPECT_FALSE(picker.recordForSelectedCategory().has_value());
    EXPECT_EQ(picker.selectedProductivity(), 0);
}

TEST(CategorySelectionController, AProductivityWithoutVisibleCategoriesHoldsOnlyTheExtraEntries)
{
    CategorySelectionController picker;
    picker.setShowCategoryAdding(true);
    picker.setupWithViewModel(pickerModel(-1, {{1, 0}, {0, 0}, {-1, 6}}));
    EXPECT_EQ(popupTitles(picker), QStringList{"New category…"});
    // The create entry is never preselected, not even as the only one.
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), -1);
    EXPECT_FALSE(picker.recordForSelectedCategory().has_value());

    picker.setShowGeneralProductivityOption(true);
    picker.setupWithViewModel(pickerModel(-1));
    EXPECT_EQ(popupTitles(picker), (QStringList{"Distracting time", "New category…"}));
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), 0);
    EXPECT_FALSE(picker.recordForSelectedCategory().has_value());
}

TEST(CategorySelectionController, AHiddenOrVanishedRememberedCategoryPreselectsNothing)
{
    CategorySelectionController picker;
    picker.setShowCategoryAdding(true);
    for (const qint32 remembered : {3, 42}) {
        picker.setupWithViewModel(pickerModel(1, {{1, remembered}, {0, 0}, {-1, 0}}));
        EXPECT_FALSE(popupTags(picker).contains(remembered));
        EXPECT_EQ(picker.categoryPopup()->currentIndex(), -1) << remembered;
        EXPECT_FALSE(picker.recordForSelectedCategory().has_value());
    }
}

TEST(CategorySelectionController, IgnoringTheRememberedCategoryOpensOnTheFirstEntry)
{
    CategorySelectionController picker;
    picker.setShowGeneralProductivityOption(true);
    auto model = pickerModel(1, {{1, 1}, {0, 5}, {-1, 0}});
    model->setIgnoreCategorySelection(true);
    picker.setupWithViewModel(model);
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), 0);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Productive time"));
    // Also after the productivity changed.
    picker.productivityTypes()->setSelectedSegment(1);
    picker.onProductivityTypeChanged();
    EXPECT_EQ(picker.categoryPopup()->currentIndex(), 0);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Neutral time"));
}

TEST(CategorySelectionController, SwitchingTheProductivityShowsItsRememberedCategory)
{
    CategorySelectionController picker;
    int changes = 0;
    picker.setOnChangedCallback([&changes] { ++changes; });
    auto model = pickerModel(1, {{1, 1}, {0, 5}, {-1, 0}});
    picker.setupWithViewModel(model);
    picker.show();
    clickSegment(picker, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->selectedProductivity(), 0);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Email"));
    EXPECT_EQ(picker.recordForSelectedCategory()->databaseId(), 5);
    clickSegment(picker, 0);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Writing"));
    // Switching picks nothing new.
    EXPECT_EQ(model->selectedCategoryIds(), (QMap<qint32, qint32>{{1, 1}, {0, 5}, {-1, 0}}));
}

TEST(CategorySelectionController, PickingACategoryOrTheGeneralEntry)
{
    CategorySelectionController picker;
    picker.setShowGeneralProductivityOption(true);
    int changes = 0;
    picker.setOnChangedCallback([&changes] { ++changes; });
    auto model = pickerModel(1, {{1, 2}, {0, 0}, {-1, 0}});
    picker.setupWithViewModel(model);

    pick(picker, 3); // the last category: coding
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->selectedCategoryIds().value(1), 4);
    EXPECT_EQ(picker.recordForSelectedCategory()->displayName(), QStringLiteral("coding"));

    pick(picker, 0); // the whole productivity
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model->selectedCategoryIds().value(1), 4);
    EXPECT_FALSE(picker.recordForSelectedCategory().has_value());
    EXPECT_EQ(picker.selectedProductivity(), 1);
}

TEST(CategorySelectionController, TheCreateEntryStartsACategoryAndLeavesThePickAlone)
{
    CategorySelectionController picker;
    picker.setShowCategoryAdding(true);
    int changes = 0;
    int adds = 0;
    picker.setOnChangedCallback([&changes] { ++changes; });
    picker.setOnAddCategoryCallback([&adds] { ++adds; });
    auto model = pickerModel(1, {{1, 1}, {0, 0}, {-1, 0}});
    picker.setupWithViewModel(model);
    pick(picker, 3);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model->selectedCategoryIds().value(1), 1);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Writing"));

    // Without the create entry's callback, picking it does nothing.
    picker.setOnAddCategoryCallback({});
    pick(picker, 3);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picker.recordForSelectedCategory()->databaseId(), 1);
}

class CategoryPickerOnTheModel : public ::testing::Test, public ModelFixture {
protected:
    CommonViewModel viewModel{start()};
};

TEST_F(CategoryPickerOnTheModel, AHostsRoundTripStartsTheNextPickerWhereTheLastEnded)
{
    CategorySelectionController picker;
    // An edited activity filed under Email.
    const int email = model->categoryIdByName(QStringLiteral("email"));
    std::shared_ptr<CategorySelectionViewModel> first = viewModel.categorySelectionViewModel();
    first->selectCategory(email);
    picker.setupWithViewModel(first);
    EXPECT_EQ(picker.selectedProductivity(), 0);
    EXPECT_EQ(picker.recordForSelectedCategory()->databaseId(), email);
    // Every visible category of the store, by name.
    const QStringList titles = popupTitles(picker);
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(titles, sorted);
    EXPECT_TRUE(titles.contains(QStringLiteral("Uncategorized")));

    // The user switches to distracting and picks Games; the owner saves the picks.
    picker.productivityTypes()->setSelectedSegment(2);
    picker.onProductivityTypeChanged();
    pick(picker, static_cast<int>(popupTitles(picker).indexOf(QStringLiteral("Games"))));
    viewModel.saveLastUsedProductivity(first->selectedProductivity(), first->selectedCategoryIds());

    picker.setupWithViewModel(viewModel.categorySelectionViewModel());
    EXPECT_EQ(picker.selectedProductivity(), -1);
    EXPECT_EQ(picker.categoryPopup()->currentText(), QStringLiteral("Games"));
    picker.productivityTypes()->setSelectedSegment(1);
    picker.onProductivityTypeChanged();
    EXPECT_EQ(picker.recordForSelectedCategory()->databaseId(), email);
}

} // namespace
