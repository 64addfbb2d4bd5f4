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
    const auto make = [](uint mode, qint64 percent, qint64 seconds, int rank) {
        StatusItemInputs inputs;
        inputs.menuBarTextMode = mode;
        inputs.menuBarTextModeUsesPercents = mode == 1 || mode == 2 || mode == 4;
        inputs.values.productivityPercent = percent;
        inputs.values.allDurationsSum = seconds;
        inputs.values.productiveDurationsSum = seconds;
        inputs.productivityRank = rank;
        return inputs;
    };
    QList<TrayState> states;
    states.append({QStringLiteral("icon only"), make(1, 0, 0, 2)});
    StatusItemInputs paused = make(1, 0, 0, 2);
    paused.inPrivateMode = true;
    states.append({QStringLiteral("icon only, paused"), paused});
    states.append({QStringLiteral("7% low"), make(2, 7, 0, 0)});
    states.append({QStringLiteral("45% medium"), make(2, 45, 0, 1)});
    states.append({QStringLiteral("99% high"), make(2, 99, 0, 2)});
    states.append({QStringLiteral("100% high"), make(2, 100, 0, 2)});
    states.append({QStringLiteral("04:35 total"), make(7, 0, 4 * 3600 + 35 * 60, 1)});
    states.append({QStringLiteral("00:00 (mode 12)"), make(12, 0, 0, 2)});
    states.append({QStringLiteral("104:00 total"), make(7, 0, 104 * 3600, 2)});
    StatusItemInputs pausedFigure = make(2, 62, 0, 2);
    pausedFigure.inPrivateMode = true;
    states.append({QStringLiteral("62% paused"), pausedFigure});
    StatusItemInputs unobserved = make(2, 12, 0, 0);
    unobserved.canObserveThisDayAndTime = false;
    states.append({QStringLiteral("12% unobserved"), unobserved});
    StatusItemInputs plain = make(2, 12, 0, 0);
    plain.dynamicMenuBarColor = false;
    states.append({QStringLiteral("12% colour off"), plain});
    StatusItemInputs open = make(2, 73, 0, 0);
    open.menuIsOpen = true;
    states.append({QStringLiteral("73% menu open"), open});
    return states;
}

std::unique_ptr<QWidget> trayIconsPage()
{
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption(QStringLiteral("light 1x")), 0, 1);
    grid->addWidget(caption(QStringLiteral("light 2x")), 0, 2);
    grid->addWidget(caption(QStringLiteral("dark 1x")), 0, 3);
    grid->addWidget(caption(QStringLiteral("dark 2x")), 0, 4);
    grid->addWidget(caption(QStringLiteral("light, 2x shown at 4x")), 0, 5);
    int row = 1;
    for (const TrayState& state : trayStates()) {
        grid->addWidget(caption(state.name), row, 0);
        int column = 1;
        for (const bool dark : {false, true}) {
            StatusItemInputs inputs = state.inputs;
            inputs.darkPanel = dark;
            const StatusItemLook look = StatusItemLook::decide(inputs);
            const QColor panel = dark ? darkPanel : lightPanel;
            grid->addWidget(onPanel(QPixmap::fromImage(TrayIconPainter::paint(look, 1.0)), panel), row, column++);
            QImage doubled = TrayIconPainter::paint(look, 2.0);
            doubled.setDevicePixelRatio(1.0);
            grid->addWidget(onPanel(QPixmap::fromImage(doubled), panel), row, column++);
            if (!dark)
                grid->addWidget(onPanel(QPixmap::fromImage(doubled.scaled(88, 88)), panel), row, 5);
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
