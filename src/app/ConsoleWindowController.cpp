/*
 * Builds the console window, a read-only text view above two checkboxes and two buttons, and links
 * it to a view model when one is set. setViewModel pushes the model's choices into the checkboxes
 * and installs a log callback through the model. Each message that ConsoleMessageFilter::shows
 * lets through goes to appendText, which stamps it with the clock's time through m_lines and keeps
 * the text view in step with it. The destructor and any later setViewModel take the callback back.
 * Export checks the log folder, asks for a path, writes the archive and alerts on failure.
 */
#include "app/ConsoleWindowController.h"

#include "app/ConsoleWindowViewModel.h"
#include "app/LogArchive.h"
#include "app/NoticeAlert.h"
#include "core/Clock.h"
#include "core/Localizer.h"
#include "platform/Dialogs.h"
#include "shell/base/KeptOnTop.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FixedPitchFont.h"
#include "shell/kit/FrameTools.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>
#include <QVBoxLayout>

ConsoleWindowController::ConsoleWindowController(Dialogs& dialogs, const Clock& clock, QString logFolder,
                                                 bool uses24HourClock, SavePathChooser chooseSavePath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_clock(clock), m_logFolder(std::move(logFolder)),
      m_chooseSavePath(std::move(chooseSavePath)), m_lines(uses24HourClock), m_placer(new WindowPlacer(*this)),
      m_keptOnTop(new KeptOnTop(*this))
{
    buildInterface();
    // Must come after buildInterface, where the button and its toggled connection are made;
    // checking the button reports back once, so setWanted(true) runs from both calls.
    onAlwaysOnTopBtn(true);
}

ConsoleWindowController::~ConsoleWindowController()
{
    // Leaves the model with no callback, so the tracker stops reporting into this window.
    if (m_viewModel)
        m_viewModel->setLogCallback({});
}

void ConsoleWindowController::buildInterface()
{
    setWindowTitle(Localizer::text(QStringLiteral("console.window.title")));
    FrameTools::applyThemeBackground(*this);

    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->setFont(FixedPitchFont::ofSize(12));
    m_textView->document()->setDocumentMargin(4);
    // 0 sets no block limit here; appendText drops the oldest line whenever m_lines says it
    // dropped one.
    m_textView->setMaximumBlockCount(0);

    m_detailsCheckbox = new QCheckBox(Localizer::text(QStringLiteral("console.show-details")), this);
    m_scrollCheckbox = new QCheckBox(Localizer::text(QStringLiteral("console.scroll-automatically")), this);
    m_scrollCheckbox->setChecked(true);
    m_alwaysOnTopButton = new QPushButton(Localizer::text(QStringLiteral("console.always-on-top")), this);
    m_alwaysOnTopButton->setCheckable(true);
    m_exportButton = new QPushButton(Localizer::text(QStringLiteral("console.export-logs")), this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_detailsCheckbox);
    controls->addWidget(m_scrollCheckbox);
    controls->addStretch(1);
    controls->addWidget(m_alwaysOnTopButton);
    controls->addWidget(m_exportButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_textView, 1);
    layout->addLayout(controls);
    resize(640, 360);

    // Toggles made before a view model is set change nothing; setViewModel then overwrites both
    // boxes from the model.
    connect(m_detailsCheckbox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_viewModel)
            m_viewModel->setShowActivityDetails(on);
    });
    connect(m_scrollCheckbox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_viewModel)
            m_viewModel->setScrollAutomatically(on);
    });
    connect(m_alwaysOnTopButton, &QPushButton::toggled, this, &ConsoleWindowController::onAlwaysOnTopBtn);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { onExportLogsBtn(); });
}

void ConsoleWindowController::keepGeometryIn(SavedUIState& state)
{
    m_placer->keepGeometryIn(state, SavedWindow::console);
}

void ConsoleWindowController::setViewModel(std::unique_ptr<ConsoleWindowViewModel> viewModel)
{
    // The old callback is cleared before the new model installs its own; since a new callback
    // replaces the old one, clearing afterwards could remove the new one.
    if (m_viewModel)
        m_viewModel->setLogCallback({});
    m_viewModel = std::move(viewModel);
    if (!m_viewModel)
        return;
    // setChecked emits toggled, which writes the same value back into the new model.
    m_detailsCheckbox->setChecked(m_viewModel->showActivityDetails());
    m_scrollCheckbox->setChecked(m_viewModel->scrollAutomatically());
    // The callback outlives nothing: it holds the window weakly and the destructor removes it.
    QPointer<ConsoleWindowController> window(this);
    m_viewModel->setLogCallback([window](const QString& message, int type) {
        // QPointer turns null once the window is destroyed, so a late message is dropped instead
        // of reaching a deleted window.
        if (!window || !window->m_viewModel)
            return;
        // The details flag is read at each message, so switching it affects only messages that
        // come later, never lines already shown.
        if (ConsoleMessageFilter::shows(type, window->m_viewModel->showActivityDetails()))
            window->appendText(message);
    });
}

void ConsoleWindowController::appendText(const QString& message)
{
    // The time comes from the injected clock, not the system clock; m_lines gives the formatted
    // line and says whether its oldest line went.
    const ConsoleLines::Appended appended = m_lines.append(message, QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()));
    QTextCursor cursor(m_textView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(appended.line);
    // Start, then NextBlock with KeepAnchor, selects the first block and its separator, so
    // removing it leaves no empty first line.
    if (appended.droppedFirstLine) {
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // Without a view model the view always follows, matching the scroll checkbox's checked
    // default.
    if (!m_viewModel || m_viewModel->scrollAutomatically()) {
        QScrollBar* bar = m_textView->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void ConsoleWindowController::showNoLogsModal()
{
    m_dialogs.runAlert(noticeAlert(Localizer::text(QStringLiteral("settings.export-logs.btn.alert.message")), {},
                                   Localizer::text(QStringLiteral("settings.export-logs.btn.alert.ok"))));
}

std::optional<QString> ConsoleWindowController::chooseSavePath(const QString& proposedPath)
{
    // An injected chooser is used as is, even when it answers none; the dialog opens only without
    // one.
    if (m_chooseSavePath)
        return m_chooseSavePath(proposedPath);
    const QString chosen = QFileDialog::getSaveFileName(this, Localizer::text(QStringLiteral("console.export-logs")),
                                                        proposedPath, QStringLiteral("Zip (*.zip)"));
    // The dialog answers an empty string when cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool ConsoleWindowController::onExportLogsBtn()
{
    // This is false for an empty path, a path that is not a folder, or a folder with no files that
    // write takes; no dialog opens then.
    if (!LogArchive::folderHasFiles(m_logFolder)) {
        showNoLogsModal();
        return false;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const std::optional<QString> path = chooseSavePath(QDir(desktop).filePath(LogArchive::proposedFileName()));
    if (!path)
        return false;
    QString error;
    // On failure write fills error, removes the half-written archive and logs the reason; the
    // alert shows error as its detail.
    if (LogArchive::write(m_logFolder, *path, &error))
        return true;
    m_dialogs.runAlert(noticeAlert(Localizer::text(QStringLiteral("console.export-logs.failed.message")), error,
                                   Localizer::text(QStringLiteral("settings.export-logs.btn.alert.ok")),
                                   AlertStyle::critical));
    return false;
}

void ConsoleWindowController::onAlwaysOnTopBtn(bool on)
{
    // The guard ends the echo: the call from toggled finds isChecked already equal to on.
    if (m_alwaysOnTopButton->isChecked() != on)
        m_alwaysOnTopButton->setChecked(on); // reports back here once, with the same value
    m_keptOnTop->setWanted(on);
}

bool ConsoleWindowController::isAlwaysOnTop() const
{
    return m_keptOnTop->isWanted();
}

bool ConsoleWindowController::isOnTopNow() const
{
    return m_keptOnTop->isOnTopNow();
}
