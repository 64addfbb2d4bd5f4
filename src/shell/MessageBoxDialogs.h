#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMessageBox;

// Alerts as QMessageBox and choosers as QFileDialog, modal over an optional parent window.
class MessageBoxDialogs final : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    int runAlert(const Alert& alert) override;
    std::optional<QString> openDirectorySelectionPanel() override;
    std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) override;

    // The message box for an alert, not shown: buttons in the alert's order, Return and Escape
    // bound to the alert's buttons only (a focused button does not take Return from them).
    static std::unique_ptr<QMessageBox> createMessageBox(const Alert& alert, QWidget* parent);
    // The answer for the button that ended the box: 1000 + its place.
    static int answerFor(const QMessageBox& box, const Alert& alert);

private:
    QPointer<QWidget> m_parent;
};
