#pragma once

#include "app/window/WindowViewModel.h"
#include "core/Log.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/SectionController.h"

#include <QPointer>

// A pane of the Advanced or Settings section, made on its first request: a hidden child of the
// section with the section's services, given its view model by giveViewModel(pane, root view model).
// Later requests get the same pane. None, with a log line, while the section has no root view model.
template <typename Pane, typename GiveViewModel>
Pane* paneMadeOnce(QPointer<Pane>& slot, SectionController& section, const ScreenServices& services,
                   GiveViewModel giveViewModel)
{
    if (slot)
        return slot;
    const auto* root = qobject_cast<const WindowViewModel*>(section.rootViewModel());
    if (!root) {
        Log::error(QStringLiteral("%1 without its root view model - no pane made")
                       .arg(QString::fromLatin1(section.metaObject()->className())));
        return nullptr;
    }
    slot = new Pane(services, &section);
    slot->hide();
    giveViewModel(*slot, *root);
    return slot;
}
