#pragma once

#include "core/TimeRange.h"
#include "core/records/NoteRecord.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class StyledButton;
class TimelineChartContainer;
class TimelineRowViewModel;

// One hour row of the timeline: the hour's clock time, its minute strip, a button to edit the
// hour's note and the note's text under the strip. The row takes no mouse gesture itself: clicks and
// drags over it reach the timeline, which maps them to seconds.
class TimelineCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int baseHeight = 48;
    static constexpr int noteWidth = 360;
    static constexpr int stripLeft = 72;
    static constexpr int stripTop = 8;
    static constexpr int rowWidth = 520;

    explicit TimelineCellView(QWidget* parent = nullptr);

    // The text style of notes, also used to measure a note's height.
    static QFont noteFont();
    // 48 without a note; with one, the note's height at the note width added.
    static int heightForNote(const std::optional<NoteRecord>& note);

    // Shows the row and its note (none: an empty note line); no selection is shown afterwards.
    void setupWithRowViewModel(std::shared_ptr<const TimelineRowViewModel> viewModel,
                               const std::optional<NoteRecord>& note);
    const std::shared_ptr<const TimelineRowViewModel>& viewModel() const { return m_viewModel; }

    // Adds the selection of an absolute range lying in this row.
    void drawSelection(const TimeRange& range);
    void clearSelections();

    // The note button was pressed: the button and the row.
    void setOnEditNote(std::function<void(QWidget*, const TimelineRowViewModel*)> callback)
    {
        m_onEditNote = std::move(callback);
    }
    void onEditNoteBtn();

    QLabel* textField() const { return m_textField; }
    TimelineChartContainer* chartContainer() const { return m_chartContainer; }
    QLabel* noteField() const { return m_noteField; }
    StyledButton* noteButton() const { return m_noteButton; }

private:
    std::shared_ptr<const TimelineRowViewModel> m_viewModel;
    QLabel* m_textField;
    TimelineChartContainer* m_chartContainer;
    StyledButton* m_noteButton;
    QLabel* m_noteField;
    std::function<void(QWidget*, const TimelineRowViewModel*)> m_onEditNote;
};
