#include "shell/kit/EmptyTableHint.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QEvent>

EmptyTableHint::EmptyTableHint(QWidget* viewport) : QLabel(viewport)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // Reasons may quote what the user typed, which is never markup.
    setTextFormat(Qt::PlainText);
    setMargin(24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(KitPainting::controlFont(13));
    QPalette hintPalette = palette();
    hintPalette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().secondaryText());
    setPalette(hintPalette);
    setGeometry(viewport->rect());
    viewport->installEventFilter(this);
    hide();
}

bool EmptyTableHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(watched, event);
}
