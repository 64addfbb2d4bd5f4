#include "shell/base/TableContainerController.h"

#include "shell/base/CustomPopover.h"
#include "shell/base/DelayedPopoverController.h"
#include "shell/kit/Cards.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

TableContainerController::TableContainerController(QWidget* parent)
    : QWidget(parent), m_tableHolder(new QWidget(this)), m_tableView(new QTableView(m_tableHolder)),
      m_delayedPopoverCall(new DelayedPopoverCall(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, ShadowedCard::shadowOffset);
    layout->addWidget(m_tableHolder);
    auto* holderLayout = new QVBoxLayout(m_tableHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_tableView);
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Base, ThemeManager::sharedInstance().tableBackground());
    m_tableView->setPalette(palette);
    m_delayedPopoverCall->setOnNothingPending([this] { m_tableView->clearSelection(); });
}

void TableContainerController::applyDefaultTableStyle()
{
    FrameTools::applyClearBackground(*this);
    TableHolder::styleTable(m_tableView);
    TableHolder::styleTableHeader(m_tableView);
    TableHolder::styleTableHolder(m_tableHolder);
    ShadowedCard::addShadow(m_tableHolder);
}

void TableContainerController::useSingleRowSelection(int rowHeight)
{
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
}

void TableContainerController::openEditorFrom(QAbstractButton* addButton, DelayedPopoverController* editor,
                                              CustomPopover* popover, EditorSetup setup)
{
    m_addButton = addButton;
    m_editor = editor;
    m_editorPopover = popover;
    m_editorSetup = std::move(setup);
    attachEditor(editor);
    connect(addButton, &QAbstractButton::clicked, this,
            [this] { requestPopover([this] { showEditor(std::nullopt); }, m_editor); });
    connect(m_tableView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { onRowClicked(index.row()); });
}

void TableContainerController::onRowClicked(int row)
{
    requestPopover([this, row] { showEditor(row); }, m_editor);
}

void TableContainerController::showEditor(std::optional<int> row)
{
    if (!m_editorSetup || !m_editorSetup(row))
        return;
    if (!row) {
        m_editorPopover->showRelativeToRect(m_addButton->rect(), m_addButton, CustomPopover::Edge::right);
        return;
    }
    m_tableView->selectRow(*row);
    m_editorPopover->showRelativeToRect(popoverAnchorForRow(*row), m_tableView->viewport(), CustomPopover::Edge::right);
}

void TableContainerController::attachEditor(DelayedPopoverController* editor)
{
    if (!editor)
        return;
    QPointer<TableContainerController> self(this);
    editor->setOnViewDidDisappear([self] {
        if (self)
            self->onPopoverViewDisappeared();
    });
}

void TableContainerController::requestPopover(DelayedPopoverCall::Call opening, const DelayedPopoverController* editor)
{
    m_delayedPopoverCall->request(std::move(opening), editor && editor->active());
}

void TableContainerController::onPopoverViewDisappeared()
{
    m_delayedPopoverCall->onPopoverViewDisappeared();
}

QRect TableContainerController::popoverAnchorForRow(int row) const
{
    constexpr int anchorWidth = 40;
    const QRect rowRect = m_tableView->model() ? m_tableView->visualRect(m_tableView->model()->index(row, 0)) : QRect();
    const int right = m_tableView->viewport()->width() - 1;
    return QRect(right - anchorWidth, rowRect.top(), anchorWidth, rowRect.height());
}
