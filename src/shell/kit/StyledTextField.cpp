#include "shell/kit/StyledTextField.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

StyledTextField::StyledTextField(QWidget* parent) : QLineEdit(parent)
{
    setFont(KitPainting::controlFont(13));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    setPalette(palette);
}

ClickthroughTextField::ClickthroughTextField(QWidget* parent) : StyledTextField(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}
