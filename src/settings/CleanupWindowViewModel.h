#pragma once

#include "shell/base/CommonViewModel.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

// Removes the history of old months and then the activities and applications no remaining history
// refers to. The work runs on the main thread in steps, each queued on the event loop, so the window
// can show the progress lines in between; tracking is paused meanwhile. Every step that fails ends
// the cleanup: the pause is lifted and the window is told, so the program stays usable.
class CleanupWindowViewModel : public CommonViewModel {
    Q_OBJECT
public:
    // Minutes of the pause that covers a cleanup.
    static constexpr qint64 privateModeMinutes = 150;
    // Removals are cut into at most this many steps per stage.
    static constexpr int maximumChunks = 100;

    using CommonViewModel::CommonViewModel;

    // Reads the removable months again, newest first.
    void refresh();
    const QStringList& tableNames() const { return m_tableNames; }
    // "MMM yyyy" of the first day of the month after the table's month: the history before it goes.
    static QString nextMonthForTableName(const QString& tableName);

    // Starts the cleanup of the table at the index (into tableNames) and every older one.
    void removeOldRecords(int index);
    // The program ends in the middle of a cleanup: what was removed stays removed (the backup holds
    // the earlier state), the pause is lifted so the next start tracks, and the log says so.
    void abandon();
    int selectedIndex() const { return m_selectedIndex; }
    bool isCleaning() const { return m_isCleaning; }
    // True when the last cleanup ended with a failure.
    bool lastCleanupFailed() const { return m_failed; }
    int completedRemovalSteps() const { return m_completedRemovalSteps; }

    void setLogCallback(std::function<void(const QString& line)> callback) { m_logCallback = std::move(callback); }
    void setOnFinished(std::function<void()> callback) { m_onFinished = std::move(callback); }

    // The ids cut into at most 100 steps of sizes that differ by at most one.
    static QList<QList<int>> chunksFor(QList<int> ids);

private:
    using Remover = bool (Model::*)(const QList<int>&);
    using Finder = QSet<int> (Model::*)(qint64);
    struct RemovalStage {
        Finder find;
        Remover remove;
        const char* startLine;
        const char* failureLine;
        const char* doneLine;
    };

    void log(const QString& line) const;
    void queue(void (CleanupWindowViewModel::*step)());
    void createBackup();
    void removeOldTables();
    void startStage(int stage);
    void removeNextChunk();
    void finish();
    void fail(const char* line);
    static const RemovalStage& stageAt(int stage);

    QStringList m_tableNames;
    int m_selectedIndex = 0;
    bool m_isCleaning = false;
    bool m_failed = false;
    int m_completedRemovalSteps = 0;
    int m_stage = 0;
    QList<QList<int>> m_chunks;
    std::function<void(const QString&)> m_logCallback;
    std::function<void()> m_onFinished;
};
