/*
 * Builds and runs the critical alert about a damaged database or a missing history, and carries
 * out the answer. choicesFor fixes the order of the buttons, and alertFor builds its button titles
 * by walking that same list. That way the button index the dialog returns maps straight back to a
 * choice in ask. The chosen action goes to the model; a failed action gets a second notice, and
 * deciding later only logs that tracking stays paused.
 */
#include "app/StorageQuestion.h"

#include "app/NoticeAlert.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "platform/Dialogs.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Looks up the localized text for a key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// To the minute: the seconds of a backup's time say nothing to the user.
QString dayAndTime(qint64 time)
{
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(time);
    const QLocale locale;
    // The clock follows the locale: "14:05" where a 24-hour clock is used, "2:05 PM" elsewhere.
    const QString clock = TimeTools::is24hLocale(locale) ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), clock);
}

// The date alone, used in the restore button's title.
QString day(qint64 time)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(time).date(), QLocale::ShortFormat);
}

// English names, used only in the log line of ask.
QString choiceName(StorageQuestion::Choice choice)
{
    switch (choice) {
    case StorageQuestion::Choice::restoreBackup:
        return QStringLiteral("restore the backup");
    case StorageQuestion::Choice::startEmpty:
        return QStringLiteral("go on without the old history");
    case StorageQuestion::Choice::later:
        break;
    }
    // Reached for later; returning after the switch keeps every path returning a value.
    return QStringLiteral("decide later");
}

} // namespace

StorageQuestion::StorageQuestion(Model& model, Dialogs& dialogs) : m_model(model), m_dialogs(dialogs) {}

QList<StorageQuestion::Choice> StorageQuestion::choicesFor(const StorageIssue& issue)
{
    QList<Choice> choices;
    // Restore is added first when there is a backup, so its button comes first.
    if (issue.backup)
        choices << Choice::restoreBackup;
    // A damaged file that could not be moved aside must not be replaced by an empty one.
    if (issue.kind == StorageIssue::Kind::historyMissing || !issue.keptAsidePath.isEmpty())
        choices << Choice::startEmpty;
    // Later is always last, which alertFor relies on to put Escape and Return on it.
    choices << Choice::later;
    return choices;
}

Alert StorageQuestion::alertFor(const StorageIssue& issue)
{
    Alert alert;
    alert.style = AlertStyle::critical;
    QStringList details;
    // For a damaged file, the detail either names where it was kept aside or says it stayed at the
    // database path.
    if (issue.kind == StorageIssue::Kind::damaged) {
        alert.message = text("storage.damaged.message");
        details << (issue.keptAsidePath.isEmpty() ? text("storage.damaged.not-moved").arg(issue.databasePath)
                                                  : text("storage.damaged.kept").arg(issue.keptAsidePath));
    } else {
        alert.message = text("storage.missing.message");
        details << text("storage.missing.description");
    }
    // With a backup, the offer gives when it was written and the start of its latest span, both to
    // the minute.
    if (issue.backup)
        details << text("storage.backup.offer")
                       .arg(dayAndTime(issue.backup->written), dayAndTime(issue.backup->latestSpanStart));
    else
        details << text("storage.backup.none");
    // The wording about damaged backups depends on whether a sound backup is offered alongside
    // them.
    if (!issue.damagedBackups.isEmpty())
        details << text(issue.backup ? "storage.backup.newer-damaged" : "storage.backup.damaged");
    details << text("storage.paused");
    alert.informativeText = details.join(QStringLiteral("\n\n"));
    for (const Choice choice : choicesFor(issue)) {
        switch (choice) {
        case Choice::restoreBackup:
            // issue.backup is set here, because choicesFor adds restoreBackup only when it is.
            alert.buttonTitles << text("storage.restore").arg(day(issue.backup->written));
            break;
        case Choice::startEmpty:
            // When only the history went missing, the same choice is titled as keeping the current
            // database rather than starting empty.
            alert.buttonTitles << (issue.kind == StorageIssue::Kind::damaged ? text("storage.start-empty")
                                                                             : text("storage.keep-current"));
            break;
        case Choice::later:
            alert.buttonTitles << text("storage.later");
            break;
        }
    }
    // Neither key takes a way that changes the files: both decide later.
    alert.escapeButton = int(alert.buttonTitles.size()) - 1;
    alert.returnButton = alert.escapeButton;
    return alert;
}

StorageQuestion::Choice StorageQuestion::ask()
{
    // The question is asked only while the model reports an issue; without one nothing is shown.
    const std::optional<StorageIssue>& issue = m_model.storageIssue();
    if (!issue)
        return Choice::later;
    const QList<Choice> choices = choicesFor(*issue);
    // Subtracting the first button's value turns the dialog's answer into an index into choices;
    // for example, the second button gives 1.
    const int answer = m_dialogs.runAlert(alertFor(*issue)) - AlertAnswer::firstButton;
    // Any answer outside the list of choices counts as later, so nothing changes the files.
    const Choice choice = answer >= 0 && answer < choices.size() ? choices.at(answer) : Choice::later;
    Log::info(QStringLiteral("Asked how to go on with the database; the user chose to %1").arg(choiceName(choice)));
    // The model's actions return false on failure, and only then is the user told.
    if (choice == Choice::restoreBackup && !m_model.restoreBackup())
        tellFailure("storage.restore.failed.message");
    else if (choice == Choice::startEmpty && !m_model.startWithEmptyDatabase())
        tellFailure("storage.start.failed.message");
    else if (choice == Choice::later)
        Log::info(QStringLiteral("Tracking stays paused until the user chooses"));
    return choice;
}

void StorageQuestion::tellFailure(const char* messageKey)
{
    m_dialogs.runAlert(noticeAlert(text(messageKey), text("storage.failed.details"), text("common.alert.close"),
                                   AlertStyle::critical));
}
