#include "app/QuitConfirmation.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "platform/Dialogs.h"

// Builds the quit alert from localized texts, with Quit chosen by Return and Cancel by Escape.
Alert QuitConfirmation::alert()
{
    Alert alert;
    alert.message = Localizer::text(QStringLiteral("menubar.quit.alert.message"));
    alert.buttonTitles = {Localizer::text(QStringLiteral("menubar.quit")),
                          Localizer::text(QStringLiteral("common.alert.cancel"))};
    alert.returnButton = 0;
    alert.escapeButton = 1;
    return alert;
}

bool QuitConfirmation::confirm(Dialogs& dialogs)
{
    // Any other answer, Cancel or Escape among them, means staying.
    return dialogs.runAlert(alert()) == AlertAnswer::firstButton;
}
