#pragma once

#include "platform/Dialogs.h"

#include <QList>

// Answers from queues set up by the test and keeps what it was asked. With no answer queued, an
// alert is dismissed as if Escape were pressed and a chooser or save panel is cancelled. Paths are
// answered in queue order, whichever panel asks.
class FakeDialogs final : public Dialogs {
public:
    int runAlert(const Alert& alert) override;
    // Answers as runAlert and keeps the window the alert was asked over.
    int runAlertOver(QWidget& window, const Alert& alert) override;
    std::optional<QString> openDirectorySelectionPanel() override;
    std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) override;
    // The queued path as the panel would give it back: with an allowed suffix.
    std::optional<QString> runSavePanel(const SavePanelRequest& request) override;

    void queueAlertAnswer(int answer) { m_alertAnswers.append(answer); }
    void queuePath(const std::optional<QString>& path) { m_paths.append(path); }

    const QList<Alert>& shownAlerts() const { return m_shownAlerts; }
    // The window each shown alert was asked over, in the same order; none for one asked with runAlert.
    const QList<const QWidget*>& alertOwners() const { return m_alertOwners; }
    const QList<QStringList>& askedFileTypes() const { return m_askedFileTypes; }
    const QList<SavePanelRequest>& savePanelRequests() const { return m_savePanelRequests; }
    int directoryPanelCount() const { return m_directoryPanelCount; }

private:
    int answer(const Alert& alert, const QWidget* owner);
    std::optional<QString> nextPath();

    QList<int> m_alertAnswers;
    QList<std::optional<QString>> m_paths;
    QList<Alert> m_shownAlerts;
    QList<const QWidget*> m_alertOwners;
    QList<QStringList> m_askedFileTypes;
    QList<SavePanelRequest> m_savePanelRequests;
    int m_directoryPanelCount = 0;
};
