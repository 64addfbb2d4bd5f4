// Pictures of the question asked when the user database is damaged or its history went missing.
#include "Gallery.h"

#include "app/StorageQuestion.h"
#include "shell/MessageBoxDialogs.h"

#include <QDateTime>
#include <QMessageBox>

namespace {

// The box is built without a parent, and Qt::Widget keeps it from being a dialog window, so it is
// drawn as a plain widget.
std::unique_ptr<QWidget> questionPage(const StorageIssue& issue)
{
    std::unique_ptr<QMessageBox> box = MessageBoxDialogs::createMessageBox(StorageQuestion::alertFor(issue), nullptr);
    box->setWindowFlags(Qt::Widget);
    box->adjustSize();
    return box;
}

// The backup was written one minute after its latest span began. Its history of 1234567 seconds is
// a little over 14 days.
RestorableBackup yesterdaysBackup()
{
    RestorableBackup backup;
    backup.path = QStringLiteral("/home/ada/.local/share/Zentalo/Backup.sqlite");
    backup.written = QDateTime(QDate(2026, 3, 9), QTime(17, 42)).toSecsSinceEpoch();
    backup.latestSpanStart = QDateTime(QDate(2026, 3, 9), QTime(17, 41)).toSecsSinceEpoch();
    backup.historySeconds = 1234567;
    return backup;
}

} // namespace

GALLERY_PAGES(storage)
{
    // A damaged database with a restorable backup on offer.
    gallery.add(QStringLiteral("storage-damaged-question"), [] {
        StorageIssue issue;
        issue.kind = StorageIssue::Kind::damaged;
        issue.finding = QStringLiteral("database disk image is malformed");
        issue.keptAsidePath =
            QStringLiteral("/home/ada/.local/share/Zentalo/UserDatabase_damaged_2026-03-10_11-00-04.sqlite");
        issue.backup = yesterdaysBackup();
        return questionPage(issue);
    });
    // A damaged database whose only backup is damaged too, so there is no backup to restore.
    gallery.add(QStringLiteral("storage-damaged-without-backup"), [] {
        StorageIssue issue;
        issue.kind = StorageIssue::Kind::damaged;
        issue.finding = QStringLiteral("file is not a database");
        issue.keptAsidePath =
            QStringLiteral("/home/ada/.local/share/Zentalo/UserDatabase_damaged_2026-03-10_11-00-04.sqlite");
        issue.damagedBackups = {QStringLiteral("/home/ada/.local/share/Zentalo/Backup.sqlite")};
        return questionPage(issue);
    });
    // The history went missing. There is no kept-aside file, but a backup is offered.
    gallery.add(QStringLiteral("storage-missing-history"), [] {
        StorageIssue issue;
        issue.kind = StorageIssue::Kind::historyMissing;
        issue.finding = QStringLiteral("the database holds no history");
        issue.backup = yesterdaysBackup();
        return questionPage(issue);
    });
}
