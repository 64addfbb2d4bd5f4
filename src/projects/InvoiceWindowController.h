#pragma once

#include "core/money/InvoiceRecord.h"
#include "shell/base/SettlesWithoutAsking.h"

#include <QWidget>

#include <memory>
#include <optional>

class Dialogs;
class InvoiceSettingsController;
class InvoiceTimeController;
class InvoiceWindowViewModel;
class ProjectHistoryViewModel;
class QLabel;
class QStackedWidget;
class StyledButton;
class StyledSegmentedControl;
class WindowPlacer;

// The invoice window: a settings tab and a time tab over one shared view model, the running
// subtotal, discount, taxes and total under them, and the PDF export. It makes a new invoice for a
// project (or one without a project) or shows a stored one, and asks before work would be lost:
// when it closes and when another invoice is opened in it.
//
// Quitting asks as closing does, before any window goes; the answer is carried out at once (a finalized
// invoice is stored), and the window stays as it is when the quit ends elsewhere. When the program has
// to end without asking, nothing is kept without the user's word: unsaved work is logged as dropped, as
// discarding it would drop it. An invoice without a project that was never exported leaves no settings
// for the next one and uses up no number.
class InvoiceWindowController : public QWidget, public SettlesWithoutAsking {
    Q_OBJECT
public:
    enum Tab { settingsTab = 0, timeTab = 1 };

    explicit InvoiceWindowController(Dialogs& dialogs, QWidget* parent = nullptr);
    ~InvoiceWindowController() override;

    void setViewModel(std::unique_ptr<InvoiceWindowViewModel> viewModel);
    InvoiceWindowViewModel* viewModel() const { return m_viewModel.get(); }

    // Shows the invoice (a template for a new one, or a stored one) with the project's days (none
    // for an invoice without a project). When unsaved work is shown, the close question comes first;
    // cancelling it keeps the invoice shown. False when the invoice shown was kept.
    bool setupWithInvoice(const InvoiceRecord& invoice, std::unique_ptr<ProjectHistoryViewModel> history);
    // The record as the inputs now stand: the settings, with the days and items of the time tab
    // (a finalized invoice keeps its own).
    InvoiceRecord createInvoiceFromInput();
    void updateLabels();
    void updateTabs();
    // Either tab differs from the invoice it started from.
    bool settingsWereChanged();
    // Whether the window may close now, asking what to do with unsaved work.
    bool windowShouldClose();
    bool shouldCloseProjectInvoice();
    bool shouldCloseEmptyInvoice();
    void settleWithoutAsking() override;
    bool agreeToQuit() override { return windowShouldClose(); }
    // The user's answer to the close question was carried out already.
    void settleForQuit() override {}
    void onTabClicked(int segment);
    // Asks where to write the PDF and writes it. True when a file was written.
    bool onExportBtn();
    // The file name the export proposes: the number's, or "invoice"; at most as long as a file name
    // may be.
    QString proposedFileName() const;

    bool didExport() const { return m_didExport; }
    InvoiceSettingsController* settingsController() const { return m_settingsController; }
    InvoiceTimeController* timeController() const { return m_timeController; }
    StyledSegmentedControl* tabSelection() const { return m_tabSelection; }
    StyledButton* exportBtn() const { return m_exportBtn; }
    QLabel* subtotalLabel() const { return m_subtotalLabel; }
    QLabel* discountLabel() const { return m_discountLabel; }
    QLabel* taxLabel() const { return m_taxLabel; }
    QLabel* totalLabel() const { return m_totalLabel; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Saves the record as input over the starting one; false (and the user told) when a field is not
    // usable or the store refused it.
    bool saveInvoice();
    // Whether every field the record is made from is used. Otherwise the user is told which field
    // holds what and why, under the message given, and is shown that field; nothing may be written.
    bool fieldsAreUsable(const QString& messageKey);
    void actualSetup(const InvoiceRecord& invoice, std::unique_ptr<ProjectHistoryViewModel> history);

    Dialogs& m_dialogs;
    std::unique_ptr<InvoiceWindowViewModel> m_viewModel;
    StyledSegmentedControl* m_tabSelection;
    QStackedWidget* m_panelHolder;
    InvoiceSettingsController* m_settingsController;
    InvoiceTimeController* m_timeController;
    StyledButton* m_exportBtn;
    QLabel* m_subtotalLabel;
    QLabel* m_discountLabel;
    QLabel* m_taxLabel;
    QLabel* m_totalLabel;
    // Keeps the window's place across launches.
    WindowPlacer* m_placer;
    bool m_didExport = false;
};
