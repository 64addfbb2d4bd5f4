#pragma once

#include <QKeySequence>
#include <QString>

#include <optional>

class Model;
class X11GlobalShortcut;

// The shortcut that brings up the main window, kept in the settings file under
// "globalShortcutToShow" (portable text such as "Ctrl+Alt+Z"). Storing a new one posts
// "globalShortcutToShowChanged" on the Model's notification centre, so the binder grabs it at once.
namespace GlobalShortcutSetting {

inline const QString key = QStringLiteral("globalShortcutToShow");
inline const QString changedNotification = QStringLiteral("globalShortcutToShowChanged");

QKeySequence stored(Model& model);
// The one combination of a sequence; none (with a log line) for an empty sequence or one of several.
std::optional<QKeyCombination> combinationOf(const QKeySequence& sequence);
// Whether the sequence can be a global shortcut: one combination with Ctrl, Alt or Super on a key
// that can be grabbed. A refusal is logged.
bool isAcceptable(const QKeySequence& sequence);
// Grabs the sequence (or releases the grab, given an empty one).
bool bind(X11GlobalShortcut& shortcut, const QKeySequence& sequence);
// An empty sequence removes the shortcut. A combination without Ctrl, Alt or Super is refused: false,
// a log line and nothing stored.
bool store(Model& model, const QKeySequence& sequence);

} // namespace GlobalShortcutSetting
