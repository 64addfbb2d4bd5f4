#include "shell/MessageBoxDialogs.h"

#include "shell/base/WindowFront.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

std::unique_ptr<QMessageBox> MessageBoxDialogs::createMessageBox(const Alert& alert, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(alert.style == AlertStyle::critical ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(alert.message);
    box->setInformativeText(alert.informativeText);
    for (int i = 0; i < alert.buttonTitles.size(); ++i) {
        // One role for every button keeps them in the alert's order.
        QPushButton* button = box->addButton(alert.buttonTitles[i], QMessageBox::ActionRole);
        // Only the alert's Return button takes Return, even when another button has the focus.
        button->setAutoDefault(i == alert.returnButton);
        if (i == alert.returnButton) {
            box->setDefaultButton(button);
            button->setFocus();
        }
        if (i == alert.escapeButton)
            box->setEscapeButton(button);
    }
    return box;
}

int MessageBoxDialogs::answerFor(const QMessageBox& box, const Alert& alert)
{
    const qsizetype place = box.buttons().indexOf(box.clickedButton());
    if (place >= 0)
        return Alert::answerForButton(int(place));
    // Ended without a button: as if dismissed.
    return alert.answerForKey(Qt::Key_Escape).value_or(AlertAnswer::firstButton);
}

QWidget* MessageBoxDialogs::ownerWindow() const
{
    if (QWidget* dialog = QApplication::activeModalWidget())
        return dialog;
    QWidget* active = QApplication::activeWindow();
    // A popover or menu closes as the question opens.
    while (active && (active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    if (active && active->isVisible())
        return active;
    if (m_mainWindow && m_mainWindow->isVisible())
        return m_mainWindow;
    return nullptr;
}

int MessageBoxDialogs::runAlert(const Alert& alert)
{
    return runMessageBox(alert, ownerWindow());
}

int MessageBoxDialogs::runAlertOver(QWidget& window, const Alert& alert)
{
    WindowFront::bringForward(window);
    return runMessageBox(alert, &window);
}

int MessageBoxDialogs::runMessageBox(const Alert& alert, QWidget* owner)
{
    const std::unique_ptr<QMessageBox> box = createMessageBox(alert, owner);
    box->exec();
    return answerFor(*box, alert);
}

std::optional<QString> MessageBoxDialogs::openDirectorySelectionPanel()
{
    const QString folder =
        QFileDialog::getExistingDirectory(ownerWindow(), QString(), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> MessageBoxDialogs::openFileSelectionPanel(const QStringList& fileTypes)
{
    QStringList patterns;
    for (const QString& type : fileTypes)
        patterns << QStringLiteral("*.") + type;
    const QString filter = patterns.isEmpty() ? QString() : QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString file = QFileDialog::getOpenFileName(ownerWindow(), QString(), QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::unique_ptr<QFileDialog> MessageBoxDialogs::createSavePanel(const SavePanelRequest& request, const QString& folder,
                                                                QWidget* parent)
{
    auto panel = std::make_unique<QFileDialog>(parent, request.title, folder);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    if (!request.fileTypes.isEmpty()) {
        QStringList filters;
        for (const QString& type : request.fileTypes)
            filters << QStringLiteral("%1 (*.%2)").arg(type.toUpper(), type);
        panel->setNameFilters(filters);
        panel->setDefaultSuffix(request.fileTypes.first());
    }
    panel->selectFile(request.proposedName);
    return panel;
}

QString MessageBoxDialogs::saveFolder() const
{
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir())
        return m_lastSaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::optional<QString> MessageBoxDialogs::runSavePanel(const SavePanelRequest& request)
{
    const std::unique_ptr<QFileDialog> panel = createSavePanel(request, saveFolder(), ownerWindow());
    if (panel->exec() != QDialog::Accepted || panel->selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = withAllowedSuffix(panel->selectedFiles().first(), request.fileTypes);
    m_lastSaveFolder = QFileInfo(path).absolutePath();
    return path;
}
