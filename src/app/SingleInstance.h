#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Keeps one running copy of the program per user, so two trackers never write one database. The
// first copy listens on a per-user local socket; a later copy finds it there, asks it to show its
// window and steps aside. A socket left behind by a copy that crashed is removed.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket, named by the program's identifier and the user's id (in the user's runtime folder
    // when there is one), so each user and each build (release or development) has its own.
    static QString defaultServerName(const QString& applicationId);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        // This is the only copy; it now listens for later ones.
        primary,
        // Another copy runs and was asked to show its window: this one should exit.
        otherInstanceNotified,
        // Neither listening nor reaching another copy worked; the reason is logged.
        failed,
    };

    // Finds out whether another copy runs (asking it to show itself) or becomes the primary copy.
    Outcome claim(int connectTimeoutMs = 1000);

    const QString& serverName() const { return m_serverName; }

signals:
    // A later copy was started and asks this one to show its window.
    void showRequested();

private:
    bool notifyRunningInstance(int timeoutMs);
    void onNewConnection();

    const QString m_serverName;
    QLocalServer m_server;
};
