#include "timesheet/NoteEditingPopoverController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/kit/ThemeManager.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

NoteEditingPopoverController::NoteEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_noteField(new QPlainTextEdit(this))
{
    setProperty("identifier", QStringLiteral("note-editing-popover"));
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_noteField->setPlaceholderText(Localizer::text(QStringLiteral("timeline.note.placeholder")));
    m_noteField->setFrameShape(QFrame::NoFrame);
    m_noteField->setFont(theme.systemFontOfSize(13, 3).value_or(font()));
    m_noteField->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_noteField);
    setFixedSize(popoverWidth, popoverHeight);
}

void NoteEditingPopoverController::setupWithNote(const std::optional<NoteRecord>& note, qint64 timestamp)
{
    if (note && note->timestamp() != timestamp)
        Log::error(QStringLiteral("Note timestamps are not equal: %1 and %2").arg(note->timestamp()).arg(timestamp));
    m_noteRecord = note;
    m_timestamp = timestamp;
}

void NoteEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_noteField->setPlainText(m_noteRecord ? m_noteRecord->text() : QString());
}

bool NoteEditingPopoverController::settingsWereChanged() const
{
    const QString text = m_noteField->toPlainText();
    return m_noteRecord ? text != m_noteRecord->text() : !text.isEmpty();
}

void NoteEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    if (!settingsWereChanged() || !m_onNoteChanged)
        return;
    const QString text = m_noteField->toPlainText();
    if (text.isEmpty()) {
        m_onNoteChanged(m_noteRecord, std::nullopt);
        return;
    }
    const NoteRecord changed(m_noteRecord ? m_noteRecord->databaseId() : -1, m_timestamp, text);
    m_onNoteChanged(m_noteRecord, changed);
}
