#pragma once

class Dialogs;
struct Alert;

// Asks before quitting: "Quit" first, "Cancel" second; Escape cancels.
class QuitConfirmation {
public:
    static Alert alert();
    // True only when the user chose to quit.
    static bool confirm(Dialogs& dialogs);
};
