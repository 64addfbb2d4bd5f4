#include "settings/ShortcutRecorder.h"

#include "core/Localizer.h"
#include "settings/SettingsControls.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>

ShortcutRecorder::ShortcutRecorder(QWidget* parent)
    : QWidget(parent), m_field(new QKeySequenceEdit(this)), m_clearButton(new StyledButton(this)),
      m_refusal(SettingsControls::hintLabel({}, this))
{
    m_field->setFixedWidth(160);
    // The field is a plain line edit: on a dark desktop theme it would be dark with our dark text.
    m_field->setPalette(KitPainting::controlPalette(m_field->palette()));
    m_field->setToolTip(Localizer::text(QStringLiteral("settings.app.shortcut.tooltip")));
    m_clearButton->setTitle(Localizer::text(QStringLiteral("settings.app.shortcut.clear")));
    m_refusal->setWordWrap(false);
    m_refusal->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_field);
    layout->addWidget(m_clearButton);
    layout->addWidget(m_refusal);
    layout->addStretch();

    connect(m_field, &QKeySequenceEdit::editingFinished, this, [this] {
        const QKeySequence typed = m_field->keySequence();
        // Only the first combination counts.
        record(typed.isEmpty() ? typed : QKeySequence(typed[0]));
    });
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { record(QKeySequence()); });
}

void ShortcutRecorder::showShortcut(const QKeySequence& sequence)
{
    m_shown = sequence;
    const QSignalBlocker block(m_field);
    m_field->setKeySequence(sequence);
}

void ShortcutRecorder::record(const QKeySequence& sequence)
{
    if (m_onRecorded && !m_onRecorded(sequence)) {
        m_refusal->setText(Localizer::text(QStringLiteral("settings.app.shortcut.refused")));
        m_refusal->show();
        showShortcut(m_shown);
        return;
    }
    m_refusal->hide();
    showShortcut(sequence);
}
