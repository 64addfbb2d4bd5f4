#pragma once

#include "shell/base/CommonViewModel.h"

class StyledPopUpButton;

// Puts the entries of a project pop-up into a styled pop-up button, each project's dot in its
// colour, replacing what the button held.
class ProjectPopup {
public:
    static void fill(StyledPopUpButton& button, const QList<ProjectPopupItem>& items);
};
