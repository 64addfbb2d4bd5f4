/*
 * A window of its own for removing history older than a chosen month. The popup lists one month
 * for each table name the view model reports. After a confirmation alert, the remove button asks
 * the view model to remove the records for that index. Lines the view model logs are appended to a
 * read-only text view, and its finished callback refreshes the controls. While a cleanup runs, the
 * window refuses to close and agreeToQuit answers false.
 */
#include "settings/CleanupWindowController.h"

#include "core/Localizer.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "settings/SettingsControls.h"
#include "shell/base/ThemedLabel.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FixedPitchFont.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

// Each child widget has this window as its parent, so Qt deletes them along with it.
CleanupWindowController::CleanupWindowController(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_monthPopup(new StyledPopUpButton(this)),
      m_removeBtn(new StyledButton(this)), m_nothingToRemoveLabel(new QLabel(this)),
      m_textView(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("cleanup-window"));
    setWindowTitle(text("cleanup.window.title"));
    resize(560, 400);
    FrameTools::applyThemeBackground(*this);

    m_removeBtn->setTitle(text("cleanup.remove.btn"));
    m_monthPopup->setFixedWidth(160);
    ThemedLabel::style(*m_nothingToRemoveLabel, 12, ThemeManager::sharedInstance().secondaryText());
    m_nothingToRemoveLabel->setText(text("cleanup.nothing-old"));
    m_nothingToRemoveLabel->setWordWrap(true);
    // Stays hidden until updateViews finds no table names.
    m_nothingToRemoveLabel->hide();
    m_textView->setReadOnly(true);
    m_textView->setFont(FixedPitchFont::ofSize(12));
    m_textView->document()->setDocumentMargin(4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* controls = new QHBoxLayout();
    controls->setSpacing(10);
    controls->addWidget(SettingsControls::formLabel(text("cleanup.remove-before"), this));
    controls->addWidget(m_monthPopup);
    controls->addStretch();
    controls->addWidget(m_removeBtn);
    layout->addLayout(controls);
    layout->addWidget(m_nothingToRemoveLabel);
    layout->addWidget(m_textView, 1);

    // These warning lines open the log, so the cleanup progress appended later follows them.
    appendText(
        QStringLiteral("Cleanup can take from 10 to 30 minutes depending on the history size and your computer."));
    appendText(QStringLiteral("Zentalo will be unresponsive most of the time but please don't quit it."));
    connect(m_removeBtn, &QAbstractButton::clicked, this, &CleanupWindowController::onRemoveBtn);
    new WindowPlacer(*this);
}

CleanupWindowController::~CleanupWindowController()
{
    // Both callbacks are cleared before the owned view model is destroyed with the members, so
    // none set here remains installed during teardown.
    if (m_viewModel) {
        m_viewModel->setLogCallback({});
        m_viewModel->setOnFinished({});
    }
}

void CleanupWindowController::setViewModel(std::unique_ptr<CleanupWindowViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    // With no view model, the controls stay as they were built.
    if (!m_viewModel)
        return;
    // The QPointer becomes null once the window is destroyed, so a callback that runs later does
    // nothing instead of touching a deleted widget.
    QPointer<CleanupWindowController> self(this);
    m_viewModel->setLogCallback([self](const QString& line) {
        if (self)
            self->appendText(line);
    });
    m_viewModel->setOnFinished([self] {
        if (self)
            self->updateViews();
    });
    updateViews();
}

void CleanupWindowController::updateViews()
{
    if (!m_viewModel)
        return;
    // The view model is refreshed before tableNames is read, so the popup lists the current
    // tables.
    m_viewModel->refresh();
    // The popup is cleared and refilled, so repeated calls add no duplicate items. Popup index i
    // matches tableNames index i, which onRemoveBtn relies on.
    m_monthPopup->clear();
    for (const QString& table : m_viewModel->tableNames())
        m_monthPopup->addItem(CleanupWindowViewModel::nextMonthForTableName(table));
    const bool nothingOld = m_viewModel->tableNames().isEmpty();
    // The controls are enabled only when there is something to remove and no cleanup is running.
    const bool enabled = !nothingOld && !m_viewModel->isCleaning();
    m_monthPopup->setEnabled(enabled);
    m_removeBtn->setEnabled(enabled);
    m_nothingToRemoveLabel->setVisible(nothingOld);
}

void CleanupWindowController::appendText(const QString& line)
{
    m_textView->appendPlainText(line);
    // Scrolling to the maximum keeps the newest line in view.
    m_textView->verticalScrollBar()->setValue(m_textView->verticalScrollBar()->maximum());
}

void CleanupWindowController::onRemoveBtn()
{
    if (!m_viewModel)
        return;
    const int index = m_monthPopup->currentIndex();
    // An empty popup gives -1. The range check also catches a table list that has shrunk since the
    // popup was filled.
    if (index < 0 || index >= m_viewModel->tableNames().size())
        return;
    const Alert alert = Tools::createProtectiveAlert(
        text("cleanup.remove.alert.message")
            .arg(CleanupWindowViewModel::nextMonthForTableName(m_viewModel->tableNames().at(index))),
        text("cleanup.remove.alert.description"), text("cleanup.remove.btn"), text("common.alert.cancel"));
    // The flag is set around the modal alert, so the activation changes the alert causes do not
    // call updateViews and refill the popup while its index is in use.
    m_isShowingAlert = true;
    const int answer = m_dialogs.runAlert(alert);
    m_isShowingAlert = false;
    // Only the first button (remove) goes on; cancel and any other answer leave everything
    // unchanged.
    if (answer != AlertAnswer::firstButton)
        return;
    m_viewModel->removeOldRecords(index);
    // The controls are disabled at once and enabled again by the finished callback through
    // updateViews.
    m_monthPopup->setEnabled(false);
    m_removeBtn->setEnabled(false);
}

void CleanupWindowController::settleWithoutAsking()
{
    // Ends the work through the view model's abandon without showing any confirmation.
    if (m_viewModel)
        m_viewModel->abandon();
}

bool CleanupWindowController::agreeToQuit()
{
    // With no view model, nothing can be running, so quitting is allowed.
    return !m_viewModel || !m_viewModel->isCleaning();
}

void CleanupWindowController::closeEvent(QCloseEvent* event)
{
    // The window stays while a cleanup runs.
    if (m_viewModel && m_viewModel->isCleaning()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void CleanupWindowController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Regaining focus refreshes the list so that changes made elsewhere appear. This is skipped
    // during the confirmation alert and while a cleanup runs, when the controls must stay
    // disabled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_isShowingAlert && m_viewModel &&
        !m_viewModel->isCleaning())
        updateViews();
}
