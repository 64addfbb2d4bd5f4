#pragma once

#include "core/Alert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Modal alerts and folder/file choosers. The widget implementation lives with the shell; tests use
// FakeDialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the alert and waits; the answer of the button that ended it (1000 + its place).
    virtual int runAlert(const Alert& alert) = 0;
    // One folder (new folders allowed); none when cancelled.
    virtual std::optional<QString> openDirectorySelectionPanel() = 0;
    // One file of the given types (file name suffixes, without the dot); none when cancelled.
    virtual std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) = 0;
};

// Answers from queues set up by the test and keeps what it was asked. With no answer queued, an
// alert is dismissed as if Escape were pressed and a chooser is cancelled.
class FakeDialogs final : public Dialogs {
public:
    int runAlert(const Alert& alert) override;
    std::optional<QString> openDirectorySelectionPanel() override;
    std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) override;

    void queueAlertAnswer(int answer) { m_alertAnswers.append(answer); }
    void queuePath(const std::optional<QString>& path) { m_paths.append(path); }

    const QList<Alert>& shownAlerts() const { return m_shownAlerts; }
    const QList<QStringList>& askedFileTypes() const { return m_askedFileTypes; }
    int directoryPanelCount() const { return m_directoryPanelCount; }

private:
    std::optional<QString> nextPath();

    QList<int> m_alertAnswers;
    QList<std::optional<QString>> m_paths;
    QList<Alert> m_shownAlerts;
    QList<QStringList> m_askedFileTypes;
    int m_directoryPanelCount = 0;
};
