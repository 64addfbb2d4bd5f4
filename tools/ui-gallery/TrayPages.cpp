// Pages of the tray item and the window icon: the tray icon in every state on a light and a dark
// panel, the window icon in every state, and the tray menu with its pause submenu.
#include "Gallery.h"

#include "core/State.h"
#include "shell/tray/CustomDockIconController.h"
#include "shell/tray/DockIconComposer.h"
#include "shell/tray/DockIconLook.h"
#include "shell/tray/StatusBarMenu.h"
#include "shell/tray/StatusItemLook.h"
#include "shell/tray/TrayIconPainter.h"
#include "tracking/Model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QColor lightPanel(236, 236, 236);
const QColor darkPanel(40, 40, 40);

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

// A picture on a strip of panel colour.
QLabel* onPanel(const QPixmap& picture, const QColor& panel, int padding = 6)
{
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, panel);
    label->setPalette(palette);
    label->setContentsMargins(padding, padding, padding, padding);
    return label;
}

struct TrayState {
    QString name;
    StatusItemInputs inputs;
};

QList<TrayState> trayStates()
{
    const auto make = [](uint mode, int rank) {
        StatusItemInputs inputs;
        inputs.menuBarTextMode = mode;
        inputs.menuBarTextModeUsesPercents = mode == 1 || mode == 2 || mode == 4;
        inputs.values.productivityPercent = 73;
        inputs.values.productiveDurationsSum = 4 * 3600 + 35 * 60;
        inputs.values.neutralDurationsSum = 50 * 60;
        inputs.values.sixtyMinProductivityPercent = 100;
        inputs.values.sixtyMinProductiveDurationsSum = 41 * 60;
        inputs.values.sixtyMinNeutralDurationsSum = 9 * 60;
        inputs.values.lastFocusDuration = 25 * 60;
        inputs.values.allDurationsSum = 104 * 3600;
        inputs.values.distractiveDurationsSum = 7;
        inputs.values.sixtyMinDistractiveDurationsSum = 12 * 60;
        inputs.productivityRank = rank;
        return inputs;
    };
    QList<TrayState> states;
    for (uint mode = 1; mode <= 11; ++mode)
        states.append({QStringLiteral("mode %1, rank %2").arg(mode).arg(mode % 3), make(mode, int(mode % 3))});
    StatusItemInputs paused = make(1, 2);
    paused.inPrivateMode = true;
    states.append({QStringLiteral("mode 1, paused"), paused});
    StatusItemInputs seven = make(2, 0);
    seven.values.productivityPercent = 7;
    states.append({QStringLiteral("7%, low"), seven});
    StatusItemInputs pausedFigure = make(2, 2);
    pausedFigure.inPrivateMode = true;
    states.append({QStringLiteral("mode 2, paused"), pausedFigure});
    StatusItemInputs pausedClock = make(3, 1);
    pausedClock.inPrivateMode = true;
    states.append({QStringLiteral("mode 3, paused"), pausedClock});
    StatusItemInputs plain = make(2, 0);
    plain.dynamicMenuBarColor = false;
    states.append({QStringLiteral("mode 2, colour off"), plain});
    StatusItemInputs open = make(2, 0);
    open.menuIsOpen = true;
    states.append({QStringLiteral("mode 2, menu open"), open});
    return states;
}

std::unique_ptr<QWidget> trayIconsPage()
{
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    const QList<qreal> ratios{1.0, 1.5, 2.0};
    int column = 1;
    for (const QString& panel : {QStringLiteral("light"), QStringLiteral("dark")})
        for (const qreal ratio : ratios)
            grid->addWidget(caption(QStringLiteral("%1 %2x").arg(panel).arg(ratio)), 0, column++);
    grid->addWidget(caption(QStringLiteral("dark, 2x shown at 4x")), 0, column);
    int row = 1;
    for (const TrayState& state : trayStates()) {
        grid->addWidget(caption(state.name), row, 0);
        column = 1;
        for (const bool dark : {false, true}) {
            StatusItemInputs inputs = state.inputs;
            inputs.darkPanel = dark;
            const StatusItemLook look = StatusItemLook::decide(inputs);
            const QColor panel = dark ? darkPanel : lightPanel;
            for (const qreal ratio : ratios) {
                // Shown pixel for pixel, as a panel of that density shows it.
                QImage picture = TrayIconPainter::paint(look, ratio);
                picture.setDevicePixelRatio(1.0);
                grid->addWidget(onPanel(QPixmap::fromImage(picture), panel, 3), row, column++);
                if (dark && ratio == 2.0)
                    grid->addWidget(onPanel(QPixmap::fromImage(picture.scaled(88, 88)), panel, 3), row, column);
            }
        }
        ++row;
    }
    StatusItemInputs sample;
    sample.values.productiveDurationsSum = 3 * 3600 + 20 * 60;
    sample.values.productivityPercent = 64;
    sample.values.sixtyMinProductiveDurationsSum = 41 * 60 + 5;
    sample.values.sixtyMinProductivityPercent = 68;
    sample.values.lastFocusDuration = 25 * 60 + 12;
    sample.values.allDurationsSum = 5 * 3600 + 12 * 60;
    return backdrop({sheet, caption(QStringLiteral("Tool tip:\n") + StatusItemLook::decide(sample).toolTip)});
}

QImage windowIcon(const DockIconLook& look, const DockIconPictures& pictures)
{
    if (look.centre == DockIconLook::Centre::ordinaryIcon)
        return {};
    const QImage& centre =
        look.centre == DockIconLook::Centre::closed ? pictures.closedTemplate : pictures.openTemplate;
    return DockIconComposer::combineCenter(
               centre, DockIconComposer::createColoredBorder(pictures.borderTemplate, look.ringColor))
        .value_or(QImage());
}

std::unique_ptr<QWidget> windowIconsPage()
{
    const DockIconPictures pictures = DockIconPictures::standard();
    struct Case {
        QString name;
        bool trackingOff, dynamic, observed;
        int rank;
    };
    const QList<Case> cases{
        {QStringLiteral("open, low"), false, true, true, 0},
        {QStringLiteral("open, medium"), false, true, true, 1},
        {QStringLiteral("open, high"), false, true, true, 2},
        {QStringLiteral("closed, low"), true, true, true, 0},
        {QStringLiteral("closed, medium"), true, true, true, 1},
        {QStringLiteral("closed, unobserved"), true, true, false, 0},
        {QStringLiteral("closed, colour off"), true, false, true, 0},
        {QStringLiteral("ordinary (colour off)"), false, false, true, 0},
    };
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(14);
    int column = 0;
    for (const Case& c : cases) {
        const QImage icon = windowIcon(DockIconLook::decide(c.trackingOff, c.dynamic, c.observed, c.rank), pictures);
        grid->addWidget(caption(c.name), 0, column);
        int row = 1;
        for (const int size : {128, 48, 32, 16}) {
            QLabel* label = icon.isNull() ? caption(QStringLiteral("(the program's own icon)"))
                                          : onPanel(QPixmap::fromImage(icon.scaled(size, size, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation)),
                                                    lightPanel, 2);
            grid->addWidget(label, row++, column, Qt::AlignCenter);
            if (icon.isNull())
                break;
        }
        ++column;
    }
    return backdrop({sheet});
}

QPixmap grabMenu(QMenu& menu)
{
    menu.ensurePolished();
    menu.adjustSize();
    return menu.grab();
}

std::unique_ptr<QWidget> trayMenuPage()
{
    StatusBarMenuServices services;
    services.quit = [] {};
    StatusBarMenu item(galleryModel(), services);
    auto* menus = new QWidget;
    auto* layout = new QHBoxLayout(menus);
    layout->setSpacing(24);
    layout->addWidget(onPanel(grabMenu(item.menu()), lightPanel), 0, Qt::AlignTop);
    layout->addWidget(onPanel(grabMenu(item.pauseSubmenu()), lightPanel), 0, Qt::AlignTop);
    item.onPauseStartOption(2);
    layout->addWidget(onPanel(grabMenu(item.menu()), lightPanel), 0, Qt::AlignTop);
    galleryModel().state()->exitPrivateMode();
    return backdrop({caption(QStringLiteral("menu, pause submenu, menu during a pause")), menus});
}

} // namespace

GALLERY_PAGES(tray)
{
    gallery.add(QStringLiteral("tray-icons"), trayIconsPage);
    gallery.add(QStringLiteral("window-icons"), windowIconsPage);
    gallery.add(QStringLiteral("tray-menu"), trayMenuPage);
}
