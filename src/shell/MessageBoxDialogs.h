#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;
class QMessageBox;

// Alerts as QMessageBox, choosers and the save panel as QFileDialog, modal, each a child of the window
// it belongs to, so the window manager keeps it above that window. The save panel opens where the user
// last saved (the Documents folder at first).
class MessageBoxDialogs final : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* mainWindow = nullptr) : m_mainWindow(mainWindow) {}

    // The window a question goes over when no other of the program's windows is in front.
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // The window the next question belongs to: the dialog up already, when one is (a question asked
    // from within it); else the program's window the user is in, as every question answers something
    // done there (for a popover or menu, the window it opened from); else the main window while it
    // shows. None when there is none of these.
    QWidget* ownerWindow() const;

    int runAlert(const Alert& alert) override;
    int runAlertOver(QWidget& window, const Alert& alert) override;
    std::optional<QString> openDirectorySelectionPanel() override;
    std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) override;
    std::optional<QString> runSavePanel(const SavePanelRequest& request) override;

    // The save panel for a request, not shown: it starts in the folder, proposes the name, filters
    // by the types and adds the first type to a name typed without one.
    static std::unique_ptr<QFileDialog> createSavePanel(const SavePanelRequest& request, const QString& folder,
                                                        QWidget* parent);
    // Where the next save panel opens.
    QString saveFolder() const;

    // The message box for an alert, not shown: buttons in the alert's order, Return and Escape
    // bound to the alert's buttons only (a focused button does not take Return from them).
    static std::unique_ptr<QMessageBox> createMessageBox(const Alert& alert, QWidget* parent);
    // The answer for the button that ended the box: 1000 + its place.
    static int answerFor(const QMessageBox& box, const Alert& alert);

private:
    static int runMessageBox(const Alert& alert, QWidget* owner);

    QPointer<QWidget> m_mainWindow;
    QString m_lastSaveFolder;
};
