#include "shell/kit/StyledDatePicker.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QLineEdit>
#include <QPainter>

namespace {

QLocale pickerLocale()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands);
}

} // namespace

StyledDatePicker::StyledDatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setLocale(pickerLocale());
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFont(KitPainting::controlFont(13));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    lineEdit()->setPalette(palette);
    lineEdit()->setAutoFillBackground(false);
    setDisplayFormat(displayFormatFor(m_showsTime));
    placeEditor();
}

QString StyledDatePicker::displayFormatFor(bool showsTime)
{
    QString date = pickerLocale().dateFormat(QLocale::ShortFormat);
    // A lone "y" means the full year in the locale data; spell it the way the editor knows.
    if (!date.contains(QStringLiteral("yy")))
        date.replace(QLatin1Char('y'), QStringLiteral("yyyy"));
    return showsTime ? date + QStringLiteral(" HH:mm") : date;
}

void StyledDatePicker::setShowsTime(bool showsTime)
{
    m_showsTime = showsTime;
    setDisplayFormat(displayFormatFor(showsTime));
    updateGeometry();
}

QRect StyledDatePicker::textRect(const QSize& frame)
{
    return {5, 1, frame.width() - 5, frame.height() - 1};
}

void StyledDatePicker::placeEditor()
{
    lineEdit()->setGeometry(textRect(size()));
}

void StyledDatePicker::resizeEvent(QResizeEvent* event)
{
    QDateTimeEdit::resizeEvent(event);
    placeEditor();
}

void StyledDatePicker::showEvent(QShowEvent* event)
{
    QDateTimeEdit::showEvent(event);
    placeEditor();
}

QSize StyledDatePicker::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(displayFormat() + QStringLiteral("MM")) + 12, defaultHeight};
}

void StyledDatePicker::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    KitPainting::drawStyledFrame(painter, rect());
}
