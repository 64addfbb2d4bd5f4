/*
 * Reads and writes the show-window shortcut as portable text in the Model's settings and checks it
 * before storing. combinationOf narrows a sequence to its single combination, isAcceptable asks
 * X11GlobalShortcut whether that combination can be grabbed, and store writes, syncs and posts the
 * change notification that makes the binder call bind again.
 */
#include "settings/GlobalShortcutSetting.h"

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "platform/X11GlobalShortcut.h"
#include "tracking/Model.h"

#include <QSettings>

namespace GlobalShortcutSetting {

QKeySequence stored(Model& model)
{
    return QKeySequence::fromString(model.settings().value(key).toString(), QKeySequence::PortableText);
}

std::optional<QKeyCombination> combinationOf(const QKeySequence& sequence)
{
    // Zero combinations or several, e.g. "Ctrl+A, Ctrl+B" with a count of 2, are refused; bind and
    // store catch the empty sequence before it gets here.
    if (sequence.count() != 1) {
        Log::error(QStringLiteral("A global shortcut is one key combination: \"%1\"")
                       .arg(sequence.toString(QKeySequence::PortableText)));
        return std::nullopt;
    }
    return sequence[0];
}

bool isAcceptable(const QKeySequence& sequence)
{
    const std::optional<QKeyCombination> combination = combinationOf(sequence);
    // Only whether a key grab exists matters here; the grab itself is not kept.
    return combination &&
           X11GlobalShortcut::keyGrabFor(*combination, sequence.toString(QKeySequence::PortableText)).has_value();
}

bool bind(X11GlobalShortcut& shortcut, const QKeySequence& sequence)
{
    // An empty sequence releases the current grab and counts as a success or failure as the
    // shortcut reports it.
    if (sequence.isEmpty())
        return shortcut.bind(std::nullopt, {});
    const std::optional<QKeyCombination> combination = combinationOf(sequence);
    return combination && shortcut.bind(*combination, sequence.toString(QKeySequence::PortableText));
}

bool store(Model& model, const QKeySequence& sequence)
{
    // An empty sequence skips validation because it means removal.
    if (!sequence.isEmpty() && !isAcceptable(sequence))
        return false;
    if (sequence.isEmpty())
        model.settings().remove(key);
    else
        model.settings().setValue(key, sequence.toString(QKeySequence::PortableText));
    // Written to the file before the notification, so observers that read stored() find the new
    // value.
    model.settings().sync();
    model.notificationCenter().post(changedNotification);
    return true;
}

} // namespace GlobalShortcutSetting
