#pragma once

#include <QKeySequence>
#include <QWidget>

#include <functional>

class QKeySequenceEdit;
class QLabel;
class StyledButton;

// Records one key combination: the user clicks the field and presses it; Clear removes it. What was
// recorded goes to the owner, which may refuse it (the field then shows what was there before and
// says why).
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    // True when the combination was taken.
    using Recorded = std::function<bool(const QKeySequence& sequence)>;

    explicit ShortcutRecorder(QWidget* parent = nullptr);

    void setOnRecorded(Recorded callback) { m_onRecorded = std::move(callback); }
    void showShortcut(const QKeySequence& sequence);
    QKeySequence shortcut() const { return m_shown; }
    // Records a combination as a key press in the field would.
    void record(const QKeySequence& sequence);

    QKeySequenceEdit* field() const { return m_field; }
    StyledButton* clearButton() const { return m_clearButton; }
    QLabel* refusal() const { return m_refusal; }

private:
    QKeySequenceEdit* m_field;
    StyledButton* m_clearButton;
    QLabel* m_refusal;
    QKeySequence m_shown;
    Recorded m_onRecorded;
};
