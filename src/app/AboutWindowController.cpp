/*
 * Builds two top-level windows: the About window, which shows the brand picture, the localized
 * program name, a version line and a wrapped description above a button, and the licences window
 * that button opens. Clicking the button runs onLicensesBtn, which makes a fresh
 * LicensesController and brings it to the front. Both windows take the theme background and get a
 * WindowPlacer made with new and not stored here.
 */
#include "app/AboutWindowController.h"

#include "core/Localizer.h"
#include "shell/Brand.h"
#include "shell/base/WindowFront.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FrameTools.h"

#include "core/BuildInfo.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Qt::Window makes the widget its own top-level window even when a parent is given; the text is
// read-only and set once, so an unreadable resource leaves the view empty.
LicensesController::LicensesController(QWidget* parent) : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this))
{
    setWindowTitle(Localizer::text(QStringLiteral("licenses.window.title")));
    FrameTools::applyThemeBackground(*this);
    m_text->setReadOnly(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    m_text->setFont(font);
    m_text->setPlainText(acknowledgementsText());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_text);
    setMinimumSize(560, 420);
    resize(660, 560);
    new WindowPlacer(*this);
}

// Returns an empty string when the resource cannot be opened; otherwise the whole file is decoded
// as UTF-8.
QString LicensesController::acknowledgementsText()
{
    QFile file(QStringLiteral(":/licenses/Acknowledgements.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The labels and the button are children of this widget, so Qt deletes them with it; the two kept
// pointers serve the accessors.
AboutWindowController::AboutWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window), m_version(new QLabel(this)), m_licensesButton(new QPushButton(this))
{
    setWindowTitle(Localizer::text(QStringLiteral("about.window.title")));
    FrameTools::applyThemeBackground(*this);

    auto* icon = new QLabel(this);
    // The brand picture, not the window icon, which may wear the colour of the day.
    icon->setPixmap(Brand::icon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(Localizer::text(QStringLiteral("app.name")), this);
    QFont nameFont = name->font();
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    auto* description = new QLabel(Localizer::text(QStringLiteral("about.description")), this);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    m_version->setText(versionLine(BuildInfo::version(), BuildInfo::buildNumber()));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_licensesButton->setText(Localizer::text(QStringLiteral("about.licenses.btn")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(m_version);
    layout->addWidget(description);
    layout->addSpacing(8);
    layout->addWidget(m_licensesButton, 0, Qt::AlignCenter);
    // Only the width is fixed; the height is left to the layout, so a longer localized description
    // makes the window taller.
    setFixedWidth(320);
    new WindowPlacer(*this);

    connect(m_licensesButton, &QPushButton::clicked, this, &AboutWindowController::onLicensesBtn);
}

AboutWindowController::~AboutWindowController() = default;

// For example, versionLine("1.2", "345") gives "Version: 1.2 (345)"; the "Version:" prefix is not
// localized.
QString AboutWindowController::versionLine(const QString& version, const QString& build)
{
    return QStringLiteral("Version: %1 (%2)").arg(version, build);
}

// Assigning the new window destroys any one opened before, so at most one licences window exists;
// it has no parent, so only this pointer and this window keep it alive.
void AboutWindowController::onLicensesBtn()
{
    m_licensesController = std::make_unique<LicensesController>();
    WindowFront::bringUp(*m_licensesController);
}
