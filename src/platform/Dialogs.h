#pragma once

#include "core/Alert.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// What a save panel asks for: the file name it proposes, the file types it allows (name suffixes
// without the dot; the first is added to a name typed without one of them) and its title.
struct SavePanelRequest {
    QString proposedName;
    QStringList fileTypes;
    QString title;

    friend bool operator==(const SavePanelRequest&, const SavePanelRequest&) = default;
};

// Modal alerts, folder/file choosers and the save panel. The widget implementation lives with the
// shell; tests use FakeDialogs from the test support.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the alert and waits; the answer of the button that ended it (1000 + its place).
    virtual int runAlert(const Alert& alert) = 0;
    // The same over that window, which comes to the front first: for what a window asks about itself
    // whichever window the user is in (closing it as the program quits, or opening another invoice
    // in it from the main window), so the question and whatever it leads to are seen there.
    virtual int runAlertOver(QWidget& window, const Alert& alert) = 0;
    // Asks before something is deleted for good (Delete and Cancel); true when the user chose Delete.
    bool confirmDeletion(const QString& message, const QString& description);
    // One folder (new folders allowed); none when cancelled.
    virtual std::optional<QString> openDirectorySelectionPanel() = 0;
    // One file of the given types (file name suffixes, without the dot); none when cancelled.
    virtual std::optional<QString> openFileSelectionPanel(const QStringList& fileTypes) = 0;
    // Where to save a new file: opens in the folder last saved to, proposes the name and offers the
    // types; asks before replacing a file. The chosen path, or none when cancelled.
    virtual std::optional<QString> runSavePanel(const SavePanelRequest& request) = 0;

    // The path with the first allowed suffix added when it ends in none of them (letter case
    // ignored); unchanged without allowed types.
    static QString withAllowedSuffix(const QString& path, const QStringList& fileTypes);
};
