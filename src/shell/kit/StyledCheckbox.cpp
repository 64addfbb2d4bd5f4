#include "shell/kit/StyledCheckbox.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace {

// The title's line ends a pixel lower than the box, so its descenders keep their whole line.
constexpr int titleDrop = 1;

} // namespace

StyledCheckbox::StyledCheckbox(QWidget* parent) : StyledCheckbox(QString(), parent) {}

StyledCheckbox::StyledCheckbox(const QString& title, QWidget* parent) : QCheckBox(parent)
{
    setFont(KitPainting::controlFont(titleSize));
    setTitle(title);
}

void StyledCheckbox::setTitle(const QString& title)
{
    setAccessibleName(title);
    setText(title);
    updateGeometry();
    update();
}

std::optional<StyledCheckbox::Box> StyledCheckbox::boxFor(Qt::CheckState state, bool pressed)
{
    switch (state) {
    case Qt::Unchecked:
        return pressed ? Box::EmptyPressed : Box::Empty;
    case Qt::Checked:
        return pressed ? Box::CheckedPressed : Box::Checked;
    case Qt::PartiallyChecked:
        break;
    }
    return std::nullopt;
}

QImage StyledCheckbox::boxImage(Box box)
{
    static const std::array<QImage, 4> images = [] {
        const ThemeManager& theme = ThemeManager::sharedInstance();
        std::array<QImage, 4> made;
        for (const Box kind : {Box::Empty, Box::EmptyPressed, Box::Checked, Box::CheckedPressed}) {
            QImage image(boxSize, boxSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            const QRectF square(0, 0, boxSize, boxSize);
            KitPainting::drawStyledFrame(painter, square);
            if (kind == Box::Checked || kind == Box::CheckedPressed) {
                const QImage mark = KitPainting::image(QStringLiteral("checkbox-mark"));
                painter.drawImage(QPointF(3, KitPainting::fromBottom(boxSize, 3, mark.height())), mark);
            }
            if (kind == Box::EmptyPressed || kind == Box::CheckedPressed)
                painter.fillRect(square, theme.tint());
            painter.end();
            made[static_cast<size_t>(kind)] = image;
        }
        return made;
    }();
    return images[static_cast<size_t>(box)];
}

QSize StyledCheckbox::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int titleWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + 2;
    // The title's line, descenders included, and the box a pixel above its lower edge.
    return {titleLeft + titleWidth, qMax(boxSize + titleDrop, metrics.height())};
}

bool StyledCheckbox::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void StyledCheckbox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    const int height = this->height();
    if (const std::optional<Box> box = boxFor(checkState(), isDown()))
        painter.drawImage(QPointF(0, KitPainting::fromBottom(height, titleDrop, boxSize)), boxImage(*box));
    const QFontMetrics metrics(font());
    const QRectF titleRect(titleLeft, KitPainting::fromBottom(height, 0, metrics.height()),
                           metrics.horizontalAdvance(text()) + 2, metrics.height());
    painter.setFont(font());
    painter.setPen(ThemeManager::sharedInstance().generalText());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}
