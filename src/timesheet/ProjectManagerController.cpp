/*
 * Builds the project manager tab: a top bar with a search field and three productivity boxes, two
 * ProjectManagerTableController halves, and a resize handle between them that sets the left half's
 * width. setViewModel hands one view model to both halves, and on its first non-null model it adds
 * the day period selector to the top bar. The halves report a move through onActivitiesSorted,
 * which reloads both halves, and a day step through onDayChanged, which shows that day. Showing
 * the tab refreshes it and starts a single-shot timer that refresh re-arms, and hiding the tab
 * stops that timer.
 */
#include "timesheet/ProjectManagerController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/HorizontalResizeHandleView.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledTextField.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/DayPeriodSelector.h"
#include "timesheet/ProjectManagerTableController.h"
#include "tracking/Model.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The handle starts halfway, so the left list starts at leftHolderMinimumWidth plus half of the
// handle's distanceBetweenMiddles.
constexpr float initialHandleFraction = 0.5f;

} // namespace

ProjectManagerController::ProjectManagerController(const ScreenServices& /*services*/, QWidget* parent)
    : QWidget(parent), m_topBar(new QWidget(this)), m_searchField(new StyledTextField(m_topBar)),
      m_productive(new StyledCheckbox(Localizer::text(QStringLiteral("project-manager.productive")), m_topBar)),
      m_neutral(new StyledCheckbox(Localizer::text(QStringLiteral("project-manager.neutral")), m_topBar)),
      m_distractive(new StyledCheckbox(Localizer::text(QStringLiteral("project-manager.distracting")), m_topBar)),
      m_left(new ProjectManagerTableController(QStringLiteral("left"), this)),
      m_handle(new HorizontalResizeHandleView(this)),
      m_right(new ProjectManagerTableController(QStringLiteral("right"), this))
{
    setProperty("identifier", QStringLiteral("project-manager-root-view"));
    FrameTools::applyClearBackground(*this);
    resize(1000, 600);

    auto* topLayout = new QHBoxLayout(m_topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(14);
    topLayout->addStretch(1);
    m_searchField->setPlaceholderText(Localizer::text(QStringLiteral("project-manager.search")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(180);
    topLayout->addWidget(m_searchField);
    // All three boxes start checked, so every productivity shows at first. Any toggle makes
    // onProductivitySelectionChanged read all three boxes again, not just the one that changed.
    for (StyledCheckbox* box : {m_productive, m_neutral, m_distractive}) {
        box->setChecked(true);
        topLayout->addWidget(box);
        connect(box, &QAbstractButton::toggled, this, &ProjectManagerController::onProductivitySelectionChanged);
    }
    connect(m_searchField, &QLineEdit::textChanged, this, &ProjectManagerController::onSearchFieldUse);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(4);
    lists->addWidget(m_left);
    lists->addWidget(m_handle, 0, Qt::AlignVCenter);
    lists->addWidget(m_right, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    column->addWidget(m_topBar);
    column->addLayout(lists, 1);

    // The halves and the handle keep these lambdas. Through the QPointer, a call that comes after
    // this controller is gone finds self null and does nothing.
    const QPointer<ProjectManagerController> self(this);
    for (ProjectManagerTableController* half : {m_left, m_right}) {
        half->onActivitiesSorted = [self] {
            if (self)
                self->reloadData();
        };
        half->onDayChanged = [self](const TimeRange& range) {
            if (self)
                self->updateDisplayedDuration(range);
        };
    }
    m_handle->setOnHandlePositionChanged([self](float fraction) {
        if (self)
            self->resizeHolders(fraction);
    });
    // Sets the starting width before the handle has ever moved.
    resizeHolders(initialHandleFraction);

    // The timer is single-shot, but refresh starts it again each time it fires. So it repeats
    // every refreshIntervalMs while the tab is shown, and stops only through hideEvent or a
    // refresh that finds no model.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ProjectManagerController::refresh);
}

ProjectManagerController::~ProjectManagerController() = default;

void ProjectManagerController::setViewModel(std::unique_ptr<ProjectManagerViewModel> viewModel)
{
    // The base class takes ownership. The halves get only the raw pointer that viewModel()
    // returns.
    KeepsViewModel::setViewModel(std::move(viewModel));
    ProjectManagerViewModel* model = this->viewModel();
    m_left->setViewModel(model);
    m_right->setViewModel(model);
    // The period selector is built on the first call that has a model. Later calls only pass the
    // new model to both halves.
    if (!model || m_periodSelector)
        return;
    m_periodSelector = addDayPeriodSelector(*this, *model, *m_topBar);
}

void ProjectManagerController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Also starts the refresh timer, so each showing begins a new 180 s cycle.
    refresh();
}

void ProjectManagerController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing to keep up to date while the tab is not shown; it refreshes when it appears again.
    m_refreshTimer.stop();
}

void ProjectManagerController::refresh()
{
    const ProjectManagerViewModel* model = viewModel();
    // Returning here skips m_refreshTimer.start(), so the periodic refresh stops until the next
    // showing.
    if (!model || !model->shared()) {
        Log::error(QStringLiteral("Project manager without its view model - nothing to show"));
        return;
    }
    updateDisplayedDuration(model->shared()->currentTimeRange());
    m_refreshTimer.start();
}

void ProjectManagerController::updateDisplayedDuration(const TimeRange& range)
{
    // The lists are reloaded only when loadAndShowDay returns true.
    if (loadAndShowDay(viewModel(), m_periodSelector, range))
        reloadData();
}

void ProjectManagerController::reloadData()
{
    // Both halves build their rows from the view model's data, so the model refilters before
    // either half reloads.
    if (ProjectManagerViewModel* model = viewModel())
        model->refilterData();
    m_left->reloadData();
    m_right->reloadData();
}

void ProjectManagerController::resizeHolders(float fraction)
{
    // Only the left list gets a fixed width; the right one takes the layout's stretch. For
    // example, with distanceBetweenMiddles 400 and fraction 0.5 the width is 180 + 200 = 380.
    m_left->setFixedWidth(leftHolderMinimumWidth + int(m_handle->distanceBetweenMiddles() * fraction));
}

int ProjectManagerController::leftHolderWidth() const
{
    return m_left->width();
}

void ProjectManagerController::onSearchFieldUse(const QString& text)
{
    // Runs on every textChanged, so the rows follow each keystroke and clearing the field.
    if (ProjectManagerViewModel* model = viewModel())
        model->changeSearchFilter(text);
    reloadData();
}

void ProjectManagerController::onProductivitySelectionChanged()
{
    // Without a model the boxes still toggle, but only the halves reload.
    if (ProjectManagerViewModel* model = viewModel()) {
        model->setShowProductive(m_productive->isChecked());
        model->setShowNeutral(m_neutral->isChecked());
        model->setShowDistractive(m_distractive->isChecked());
    }
    reloadData();
}
