#pragma once

#include "settings/CleanupWindowViewModel.h"
#include "shell/base/SettlesWithoutAsking.h"

#include <QWidget>

#include <memory>

class Dialogs;
class QLabel;
class QPlainTextEdit;
class StyledButton;
class StyledPopUpButton;

// The window in which the user removes the history of old months: a list of months (choosing one
// removes the history before it), a Remove button that asks first, and the log of the cleanup. While
// a cleanup runs the list and the button are disabled and the window cannot be closed, unless the
// program has to end at once: the cleanup then stops where it is.
class CleanupWindowController : public QWidget, public SettlesWithoutAsking {
    Q_OBJECT
public:
    explicit CleanupWindowController(Dialogs& dialogs, QWidget* parent = nullptr);
    ~CleanupWindowController() override;

    void setViewModel(std::unique_ptr<CleanupWindowViewModel> viewModel);
    CleanupWindowViewModel* viewModel() const { return m_viewModel.get(); }

    void updateViews();
    void appendText(const QString& text);
    void onRemoveBtn();
    void settleWithoutAsking() override;
    // Not while a cleanup runs.
    bool agreeToQuit() override;

    StyledPopUpButton* monthPopup() const { return m_monthPopup; }
    StyledButton* removeBtn() const { return m_removeBtn; }
    // Says why the list of months is empty; hidden while it has months.
    QLabel* nothingToRemoveLabel() const { return m_nothingToRemoveLabel; }
    QPlainTextEdit* textView() const { return m_textView; }
    bool isShowingAlert() const { return m_isShowingAlert; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Dialogs& m_dialogs;
    std::unique_ptr<CleanupWindowViewModel> m_viewModel;
    StyledPopUpButton* m_monthPopup;
    StyledButton* m_removeBtn;
    QLabel* m_nothingToRemoveLabel;
    QPlainTextEdit* m_textView;
    bool m_isShowingAlert = false;
};
