#include "shell/kit/StyledTextField.h"

#include "shell/kit/KitPainting.h"

StyledTextField::StyledTextField(QWidget* parent) : QLineEdit(parent)
{
    setFont(KitPainting::controlFont(13));
    // The control's own colours whatever the desktop theme: a dark theme's field fill would
    // otherwise lie under the dark text.
    setPalette(KitPainting::controlPalette(palette()));
}

ClickthroughTextField::ClickthroughTextField(QWidget* parent) : StyledTextField(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}
