// Pages of the rules and containers panes: each pane with its table, the rules pane with a rule's
// popover open and with a regular expression that does not compile, and the containers pane with a
// container's popover open.
#include "Gallery.h"

#include "ModelBuilder.h"
#include "settings/ContainerEditingPopoverController.h"
#include "settings/ContainersController.h"
#include "settings/ContainersTableModel.h"
#include "settings/RuleEditingPopoverController.h"
#include "settings/RulesController.h"
#include "settings/RulesTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QLayout>
#include <QTableView>

#include <functional>

namespace {

// One size shared by every page in this file.
constexpr QSize paneSize(900, 460);

// Returns the stored container whose title text equals `name`. If there is none, it stores a new
// one under the container wrapper with the "email" category and searches again, so repeated calls
// with one name find that record instead of adding another. It returns nullopt if the search still
// fails.
std::optional<ActivityRecord> container(Model& model, const QString& name)
{
    for (const ActivityRecord& found : model.findContainers()) {
        if (found.title().text() == name)
            return found;
    }
    ModelBuilder build(model);
    model.overwriteActivityRecord(std::nullopt, ActivityRecord(-1, *Title::titleWithText(name, 888),
                                                               model.findOrAddContainerWrapper(),
                                                               build.categoryId(QStringLiteral("email")), false));
    for (const ActivityRecord& found : model.findContainers()) {
        if (found.title().text() == name)
            return found;
    }
    return std::nullopt;
}

// Two projects and two containers with rules of every source and match type, stored once.
Model& rulesModel()
{
    // The static flag limits the fill to the first call. Later calls only return the shared Model.
    static bool filled = false;
    Model& model = galleryModel();
    if (filled)
        return model;
    filled = true;
    ModelBuilder build(model);
    const auto website = build.project(QStringLiteral("Website relaunch"), QStringLiteral("#2E7D32"));
    const auto acme = build.project(QStringLiteral("ACME support"), QStringLiteral("#C62828"));
    const auto calls = container(model, QStringLiteral("Customer calls"));
    const auto research = container(model, QStringLiteral("Research"));
    // If any project or container is missing, no rules are added.
    if (!website || !acme || !calls || !research)
        return model;
    // Five rules: two file time into projects and three into containers, covering the contains,
    // regex and equals match types.
    build.rule(RuleSourceType::pageUrl, RuleMatchType::contains, QStringLiteral("staging.example.com"),
               RuleTargetType::project, website->databaseId());
    build.rule(RuleSourceType::documentPath, RuleMatchType::regex, QStringLiteral("^/home/.+/acme/"),
               RuleTargetType::project, acme->databaseId());
    build.rule(RuleSourceType::chatName, RuleMatchType::equals, QStringLiteral("acme-support"),
               RuleTargetType::container, calls->databaseId());
    build.rule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("Zoom Meeting"),
               RuleTargetType::container, calls->databaseId());
    build.rule(RuleSourceType::anySource, RuleMatchType::regex, QStringLiteral("arxiv\\.org/abs/\\d+"),
               RuleTargetType::container, research->databaseId());
    return model;
}

// Each pane gets the gallery's services, and its view model is built over `rulesModel()`, so the
// fill happens before any pane reads the Model.
template <typename Pane, typename ViewModel> Pane* pane(QWidget* parent)
{
    auto* made = new Pane(galleryServices(), parent);
    made->setViewModel(std::make_unique<ViewModel>(rulesModel()));
    return made;
}

template <typename Pane, typename ViewModel> std::unique_ptr<QWidget> panePage()
{
    auto page = backdrop({});
    page->setFixedSize(paneSize);
    page->layout()->addWidget(pane<Pane, ViewModel>(page.get()));
    return page;
}

// The pane with the popover of a row drawn in place, where a click on the row opens it.
// The popover is set up, shown, then changed as the user would (afterAppear).
template <typename Pane, typename ViewModel, typename Setup>
std::unique_ptr<QWidget> popoverPage(int rowIndex, PopoverContent* content, const Setup& setup,
                                     const std::function<void()>& afterAppear = {})
{
    auto page = backdrop({});
    page->setFixedSize(paneSize);
    // Steps run in this order: the pane is laid out, `setup` fills the content from the pane's
    // view model, then the popover wraps the content, the content appears, user edits are applied,
    // and the popover is sized and placed.
    Pane* shown = pane<Pane, ViewModel>(page.get());
    page->layout()->addWidget(shown);
    page->show();
    QApplication::processEvents();

    setup(*shown);
    auto* popover = new CustomPopover(content, page.get());
    popover->setWindowFlags(Qt::Widget);
    content->viewWillAppear();
    // The edits run after `viewWillAppear`, as a user's would, and before `adjustSize`, so the
    // size includes their effect.
    if (afterAppear)
        afterAppear();
    popover->adjustSize();
    QTableView* table = shown->tableView();
    // The row is selected as the click would select it; the anchor is a strip 40 pixels wide at
    // the row's right end, mapped into page coordinates.
    table->selectRow(rowIndex);
    const QRect row = table->visualRect(shown->tableModel()->index(rowIndex, 0));
    const QPoint rowEnd = table->viewport()->mapTo(page.get(), QPoint(table->viewport()->width() - 40, row.top()));
    popover->move(CustomPopover::placement(QRect(rowEnd, QSize(40, row.height())), popover->size(), page->rect(),
                                           CustomPopover::Edge::below));
    popover->show();
    return page;
}

std::unique_ptr<QWidget> rulePopoverPage(bool brokenPattern)
{
    // The content is created first so that both the setup lambda and the edit lambda can capture
    // the same pointer.
    auto* content = new RuleEditingPopoverController();
    const auto setup = [content](RulesController& rules) {
        RulesViewModel& viewModel = *rules.viewModel();
        content->setupRule(viewModel.recordForRow(1), viewModel.containers(), viewModel.projects(),
                           viewModel.positionForNewRule());
    };
    if (!brokenPattern)
        return popoverPage<RulesController, RulesViewModel>(1, content, setup);
    return popoverPage<RulesController, RulesViewModel>(1, content, setup, [content] {
        // Chooses the regex match type in the popup, calls the change handler directly, then
        // enters a pattern whose group parenthesis is never closed.
        content->matchTypePopup()->selectItemWithTag(RuleMatchType::regex);
        content->onMatchTypeChanged();
        content->matchStringField()->setText(QStringLiteral("^/home/.+/(acme/"));
    });
}

std::unique_ptr<QWidget> containerPopoverPage()
{
    auto* content = new ContainerEditingPopoverController();
    // The containers page anchors its popover to row 0, while the rules page uses row 1.
    return popoverPage<ContainersController, ContainersViewModel>(0, content, [content](ContainersController& shown) {
        ContainersViewModel& viewModel = *shown.viewModel();
        content->setupContainer(viewModel.recordForRow(0), viewModel.categorySelectionViewModel(),
                                viewModel.containerApp());
    });
}

} // namespace

GALLERY_PAGES(rules)
{
    // Each template instantiation is passed directly as a page function, since it already returns
    // `std::unique_ptr<QWidget>`.
    gallery.add(QStringLiteral("rules-pane"), panePage<RulesController, RulesViewModel>);
    gallery.add(QStringLiteral("rules-pane-popover"), [] { return rulePopoverPage(false); });
    gallery.add(QStringLiteral("rules-pane-popover-invalid-regex"), [] { return rulePopoverPage(true); });
    gallery.add(QStringLiteral("rules-containers-pane"), panePage<ContainersController, ContainersViewModel>);
    gallery.add(QStringLiteral("rules-containers-pane-popover"), containerPopoverPage);
}
