#pragma once

#include "core/Alert.h"
#include "tracking/StorageIssue.h"

class Dialogs;
class Model;

// Asks the user how to go on when the user database is damaged or its history went missing: restore
// the last sound backup (its date and what will be missing are said), start with an empty database
// (or, when only the history went missing, go on with the database as it is), or decide later. Escape
// and Return decide later: tracking then stays paused and the question can be asked again.
class StorageQuestion {
public:
    enum class Choice { restoreBackup, startEmpty, later };

    StorageQuestion(Model& model, Dialogs& dialogs);

    // Asks about the model's storage issue and carries out the choice; "later" when there is no issue.
    // A choice that fails is told to the user, and tracking stays paused.
    Choice ask();

    // The alert for the issue, and which choice each of its buttons stands for.
    static Alert alertFor(const StorageIssue& issue);
    static QList<Choice> choicesFor(const StorageIssue& issue);

private:
    void tellFailure(const char* messageKey);

    Model& m_model;
    Dialogs& m_dialogs;
};
