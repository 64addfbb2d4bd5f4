#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;
class QMessageBox;

// Alerts as QMessageBox, choosers and the save panel as QFileDialog, modal over an optional parent
// window. The save panel opens where the user last saved (the Documents folder at first).
class MessageBoxDialogs final : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    int runAlert(const Alert& alert) override;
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
    QPointer<QWidget> m_parent;
    QString m_lastSaveFolder;
};
