#pragma once

#include "core/records/NoteRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <optional>

class QPlainTextEdit;

// The popover in which the user writes, changes or clears the note of one hour of the timeline. It
// writes nothing itself: when it closes it reports the old and the new note to its owner, no old
// note for a new one and no new note when the text was cleared; nothing when the text is as it was.
class NoteEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback =
        std::function<void(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord)>;

    static constexpr int popoverWidth = 300;
    static constexpr int popoverHeight = 120;

    explicit NoteEditingPopoverController(QWidget* parent = nullptr);

    // Called before each showing: the hour's note (none for an hour without one) and the hour's
    // first second, which a new note takes.
    void setupWithNote(const std::optional<NoteRecord>& note, qint64 timestamp);
    void setOnNoteChanged(ChangeCallback callback) { m_onNoteChanged = std::move(callback); }

    // Without a note: some text was typed; with one: the text differs from it, letter case included.
    bool settingsWereChanged() const;

    void viewWillAppear() override;
    void viewWillDisappear() override;

    const std::optional<NoteRecord>& noteRecord() const { return m_noteRecord; }
    qint64 timestamp() const { return m_timestamp; }
    QPlainTextEdit* noteField() const { return m_noteField; }

private:
    std::optional<NoteRecord> m_noteRecord;
    qint64 m_timestamp = 0;
    QPlainTextEdit* m_noteField;
    ChangeCallback m_onNoteChanged;
};
