// The lists that open from the styled pop-up buttons and combo boxes, on a light and on a dark
// desktop palette: opaque everywhere (a see-through list shows black on a desktop without a
// compositor) and the theme's dark text on the control fill.
#include "KitTestSupport.h"
#include "TestNames.h"

#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemView>

#include <memory>
#include <optional>

namespace {

struct ListCase {
    const char* name;
    bool editable;
    bool darkDesktop;
};

class StyledListTest : public ::testing::TestWithParam<ListCase> {};

std::unique_ptr<QComboBox> makeBox(bool editable)
{
    const QStringList titles{QStringLiteral("1 minute"), QStringLiteral("5 minutes"), QStringLiteral("10 minutes")};
    if (editable) {
        auto box = std::make_unique<StyledCombobox>();
        box->addItems(titles);
        return box;
    }
    auto box = std::make_unique<StyledPopUpButton>();
    for (int index = 0; index < titles.size(); ++index)
        box->addItemWithTag(titles[index], index);
    return box;
}

TEST_P(StyledListTest, OpenListIsOpaqueWithTheThemesTextOnTheControlFill)
{
    const ListCase& c = GetParam();
    std::optional<ScopedDesktopPalette> desktop;
    if (c.darkDesktop)
        desktop.emplace(darkDesktopPalette());
    const std::unique_ptr<QComboBox> box = makeBox(c.editable);
    box->resize(200, 25);
    box->show();
    box->showPopup();
    QAbstractItemView* list = box->view();
    QWidget* window = list->window();
    ASSERT_NE(window, box->window());
    ASSERT_TRUE(window->isVisible());

    const QImage image = renderWidget(*window);
    const QRect viewport(list->viewport()->mapTo(window, QPoint(0, 0)), list->viewport()->size());
    int seeThrough = 0;
    for (int y = viewport.top(); y <= viewport.bottom(); ++y)
        for (int x = viewport.left(); x <= viewport.right(); ++x)
            seeThrough += image.pixelColor(x, y).alpha() < 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0);

    // The last item is not the current one: the control fill, with dark text on it.
    const QRect item =
        list->visualRect(box->model()->index(2, 0)).translated(list->viewport()->mapTo(window, QPoint(0, 0)));
    ASSERT_FALSE(item.isEmpty());
    EXPECT_TRUE(colorNear(image.pixelColor(item.right() - 2, item.center().y()),
                          ThemeManager::sharedInstance().uiItemBackground()));
    int darkText = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            darkText += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(darkText, 20);
    box->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Cases, StyledListTest,
                         ::testing::Values(ListCase{"ComboBoxOnALightDesktop", true, false},
                                           ListCase{"ComboBoxOnADarkDesktop", true, true},
                                           ListCase{"PopUpButtonOnALightDesktop", false, false},
                                           ListCase{"PopUpButtonOnADarkDesktop", false, true}),
                         TestNames::ByName{});

} // namespace
