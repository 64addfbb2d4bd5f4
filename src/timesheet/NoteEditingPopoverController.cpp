/*
 * Edits the note of one hour in a popover. setupWithNote records the note and its timestamp.
 * viewWillAppear loads either a text kept for that hour or the stored note's text, and
 * viewWillDisappear stores the edit through m_onNoteChanged unless discard was chosen. Texts the
 * callback refused are kept per hour in m_unsavedTexts and shown again, with a warning line and a
 * discard button, the next time that hour is opened. Any still kept at destruction are logged as
 * lost.
 */
#include "timesheet/NoteEditingPopoverController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString hourText(qint64 timestamp)
{
    // The hour's moment as ISO date-time text in local time, used only in the log.
    return QDateTime::fromSecsSinceEpoch(timestamp).toString(Qt::ISODate);
}

} // namespace

NoteEditingPopoverController::NoteEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_noteField(new QPlainTextEdit(this)), m_refusalField(new QLabel(this)),
      m_discardBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("note-editing-popover"));
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_noteField->setPlaceholderText(Localizer::text(QStringLiteral("timeline.note.placeholder")));
    m_noteField->setFrameShape(QFrame::NoFrame);
    // When the theme has no such font, the popover's own font is used.
    m_noteField->setFont(theme.systemFontOfSize(13, 3).value_or(font()));
    // Tab moves the focus on instead of typing a tab into the note.
    m_noteField->setTabChangesFocus(true);
    ThemedLabel::style(*m_refusalField, 12, theme.warningText());
    m_refusalField->setWordWrap(true);
    m_refusalField->setText(Localizer::text(QStringLiteral("timeline.note.not-saved")));
    m_discardBtn->setTitle(Localizer::text(QStringLiteral("timeline.note.discard")));
    connect(m_discardBtn, &QAbstractButton::clicked, this, &NoteEditingPopoverController::onDiscardBtn);

    auto* refusal = new QHBoxLayout;
    refusal->setContentsMargins(0, 0, 0, 0);
    refusal->setSpacing(8);
    refusal->addWidget(m_refusalField, 1);
    refusal->addWidget(m_discardBtn, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_noteField, 1);
    layout->addLayout(refusal);
    // The popover starts with the refusal hidden, at its normal height.
    showRefusal(false);
}

NoteEditingPopoverController::~NoteEditingPopoverController()
{
    if (m_unsavedTexts.isEmpty())
        return;
    QList<qint64> hours = m_unsavedTexts.keys();
    // Sorted so the log names the hours in time order.
    std::sort(hours.begin(), hours.end());
    QStringList named;
    for (const qint64 hour : hours)
        named.append(hourText(hour));
    Log::error(QStringLiteral("The notes of %1 could not be saved and are lost").arg(named.join(QStringLiteral(", "))));
}

void NoteEditingPopoverController::setupWithNote(const std::optional<NoteRecord>& note, qint64 timestamp)
{
    // A mismatch is only logged; the given timestamp is the one used from here on.
    if (note && note->timestamp() != timestamp)
        Log::error(QStringLiteral("Note timestamps are not equal: %1 and %2").arg(note->timestamp()).arg(timestamp));
    m_noteRecord = note;
    m_timestamp = timestamp;
}

void NoteEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    // Cleared so that a discard from an earlier showing cannot skip storing this one.
    m_discardRequested = false;
    const auto unsaved = m_unsavedTexts.constFind(m_timestamp);
    // A kept unsaved text wins over the stored note, so a refused edit is not lost when the
    // popover is reopened.
    if (unsaved != m_unsavedTexts.constEnd())
        m_noteField->setPlainText(*unsaved);
    else
        m_noteField->setPlainText(m_noteRecord ? m_noteRecord->text() : QString());
    // The refusal line and discard button appear only when a kept text exists for this hour.
    showRefusal(unsaved != m_unsavedTexts.constEnd());
}

void NoteEditingPopoverController::showRefusal(bool shown)
{
    m_refusalField->setVisible(shown);
    m_discardBtn->setVisible(shown);
    // The height grows to refusedPopoverHeight while the refusal row is visible.
    setFixedSize(popoverWidth, shown ? refusedPopoverHeight : popoverHeight);
}

bool NoteEditingPopoverController::settingsWereChanged() const
{
    const QString text = m_noteField->toPlainText();
    // Without a stored note, any text that is not empty counts as a change.
    return m_noteRecord ? text != m_noteRecord->text() : !text.isEmpty();
}

void NoteEditingPopoverController::onDiscardBtn()
{
    m_discardRequested = true;
    closeWithButton();
}

void NoteEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // Discarding drops the kept text for this hour and stores nothing from the field.
    if (m_discardRequested) {
        m_discardRequested = false;
        if (m_unsavedTexts.remove(m_timestamp) > 0)
            Log::info(
                QStringLiteral("The note of %1 that could not be saved was discarded").arg(hourText(m_timestamp)));
        return;
    }
    storeEdit();
}

void NoteEditingPopoverController::settleWithoutAsking()
{
    // Only while the popover is active is the current edit stored, as it would be on closing.
    if (active())
        storeEdit();
}

void NoteEditingPopoverController::storeEdit()
{
    if (!settingsWereChanged()) {
        // Back to what is stored: nothing is left to save.
        m_unsavedTexts.remove(m_timestamp);
        return;
    }
    // Without a callback, the edit is neither stored nor kept.
    if (!m_onNoteChanged)
        return;
    const QString text = m_noteField->toPlainText();
    std::optional<NoteRecord> changed;
    // An emptied field is passed on as no note. A new note carries database id -1 when there is no
    // stored note.
    if (!text.isEmpty())
        changed = NoteRecord(m_noteRecord ? m_noteRecord->databaseId() : -1, m_timestamp, text);
    // When the callback reports success, the kept text is dropped. Otherwise the text is kept for
    // this hour and shown with the refusal next time.
    if (m_onNoteChanged(m_noteRecord, changed))
        m_unsavedTexts.remove(m_timestamp);
    else
        m_unsavedTexts.insert(m_timestamp, text);
}
