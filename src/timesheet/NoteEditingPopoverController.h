#pragma once

#include "core/records/NoteRecord.h"
#include "shell/base/DelayedPopoverController.h"
#include "shell/base/SettlesWithoutAsking.h"

#include <QHash>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class StyledButton;

// The popover in which the user writes, changes or clears the note of one hour of the timeline. It
// writes nothing itself: when it closes it reports the old and the new note to its owner, no old
// note for a new one and no new note when the text was cleared; nothing when the text is as it was.
//
// When the owner answers that the store refused the edit (a full disk, a read-only folder), the text
// is kept as that hour's unsaved text: every showing for the hour brings it back with a line saying
// it could not be saved, so the user can close again to retry, or copy it, until it is stored. The
// Discard button beside that line drops the edit on the user's word. When the program has to end
// with the popover open, the edit is stored as closing would store it.
class NoteEditingPopoverController : public DelayedPopoverController, public SettlesWithoutAsking {
    Q_OBJECT
public:
    // Stores the edit; false when the store refused it.
    using ChangeCallback =
        std::function<bool(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord)>;

    static constexpr int popoverWidth = 300;
    static constexpr int popoverHeight = 120;
    // With the line about an edit that could not be saved.
    static constexpr int refusedPopoverHeight = 190;

    explicit NoteEditingPopoverController(QWidget* parent = nullptr);
    // Logs the edits that were never stored.
    ~NoteEditingPopoverController() override;

    // Called before each showing: the hour's note (none for an hour without one) and the hour's
    // first second, which a new note takes.
    void setupWithNote(const std::optional<NoteRecord>& note, qint64 timestamp);
    void setOnNoteChanged(ChangeCallback callback) { m_onNoteChanged = std::move(callback); }

    // Without a note: some text was typed; with one: the text differs from it, letter case included.
    bool settingsWereChanged() const;
    // The store refused the last edit of the hour being edited; its text waits for the next showing.
    bool hasUnsavedText() const { return m_unsavedTexts.contains(m_timestamp); }

    void viewWillAppear() override;
    void viewWillDisappear() override;
    void settleWithoutAsking() override;

    const std::optional<NoteRecord>& noteRecord() const { return m_noteRecord; }
    qint64 timestamp() const { return m_timestamp; }
    QPlainTextEdit* noteField() const { return m_noteField; }
    QLabel* refusalField() const { return m_refusalField; }
    StyledButton* discardBtn() const { return m_discardBtn; }

private:
    void onDiscardBtn();
    // Reports a changed text to the owner; one the store refuses becomes the hour's unsaved text.
    void storeEdit();
    void showRefusal(bool shown);

    std::optional<NoteRecord> m_noteRecord;
    qint64 m_timestamp = 0;
    // The texts the store refused, by the first second of their hour.
    QHash<qint64, QString> m_unsavedTexts;
    bool m_discardRequested = false;
    QPlainTextEdit* m_noteField;
    QLabel* m_refusalField;
    StyledButton* m_discardBtn;
    ChangeCallback m_onNoteChanged;
};
