#pragma once

#include "settings/ExportViewModel.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"

#include <QWidget>

#include <memory>

class CustomPopover;
class HoursRangePopoverController;
class NumberTextField;
class OnlyDigitsFormatter;
class PeriodSelectorController;
class QLabel;
class StyledButton;
class StyledCheckbox;
class StyledPopUpButton;
class StyledTextField;

// The Advanced section's export pane, in two halves. The one-time half picks a format, a content, a
// project (CSV only) and a period, asks where to save and writes the file at once; a file that could
// not be written is reported. The scheduled half sets up the one scheduled job (format, content,
// computer name, interval, hours of the day, folder, file naming) and starts it, or stops the running
// one; while a job runs it shows that job's settings and none of them can be changed.
class ExportController : public QWidget, private KeepsViewModel<ExportViewModel> {
    Q_OBJECT
public:
    explicit ExportController(const ScreenServices& services, QWidget* parent = nullptr);
    ~ExportController() override;

    // Once, after creation: the pane then makes its period selector.
    void setViewModel(std::unique_ptr<ExportViewModel> viewModel);
    using KeepsViewModel<ExportViewModel>::viewModel;

    // One-time half.
    StyledPopUpButton* formatPopup() const { return m_formatPopup; }
    StyledPopUpButton* modePopup() const { return m_modePopup; }
    StyledPopUpButton* projectPopup() const { return m_projectPopup; }
    QWidget* periodSelectorContainer() const { return m_periodSelectorContainer; }
    PeriodSelectorController* periodSelectorController() const { return m_periodSelectorController; }
    StyledButton* oneTimeExportBtn() const { return m_oneTimeExportBtn; }
    // Scheduled half.
    StyledPopUpButton* schFormatPopup() const { return m_schFormatPopup; }
    StyledPopUpButton* schModePopup() const { return m_schModePopup; }
    QLabel* schMacNameLabel() const { return m_schMacNameLabel; }
    StyledTextField* schMacName() const { return m_schMacName; }
    QLabel* schExportIntervalLabel() const { return m_schExportIntervalLabel; }
    NumberTextField* schExportInterval() const { return m_schExportInterval; }
    StyledPopUpButton* schExportIntervalType() const { return m_schExportIntervalType; }
    StyledCheckbox* schReadableFileName() const { return m_schReadableFileName; }
    StyledButton* schHoursIntervalBtn() const { return m_schHoursIntervalBtn; }
    StyledButton* schHoursPartIntervalBtn() const { return m_schHoursPartIntervalBtn; }
    QLabel* schHoursIntervalText() const { return m_schHoursIntervalText; }
    StyledButton* schPathBtn() const { return m_schPathBtn; }
    QLabel* schPathText() const { return m_schPathText; }
    StyledButton* schStartStopBtn() const { return m_schStartStopBtn; }
    HoursRangePopoverController* schHoursRangePopoverController() const { return m_schHoursRangePopoverController; }
    CustomPopover* schHoursRangePopover() const { return m_schHoursRangePopover.get(); }

    // The user's actions.
    void onOneTimeExportBtn();
    void onFormatChanged();
    void onScheduledFormatChanged();
    void onScheduledExportPathBtn();
    void onScheduledExportTimeBtn(StyledButton* button);
    void onScheduledExportStartStopBtn();

    // Each time the pane is shown: the scheduled job's state, the one-time modes and the projects.
    void viewWillAppear();
    void updateScheduledState();
    // The interval's units in the form the interval's number takes.
    void updateIntervalUnits();
    // The project pop-up afresh, keeping the chosen project while it is still there.
    void updateProjectPopup();
    // The interval field's number in seconds of its unit.
    qint64 repeatInterval() const;
    std::optional<ExportConfiguration> createOneTimeConfigurationWithPath(const QString& path) const;
    std::optional<ExportConfiguration> createScheduledConfigurationWithPath(const QString& folder) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void viewDidLoad();
    QWidget* createOneTimeHalf();
    QWidget* createScheduledHalf();
    // Fills a mode pop-up with the modes of its half's format; keepSelection keeps the chosen mode
    // when the new entries still offer it, else the first entry is chosen.
    static void updateMode(StyledPopUpButton& modePopup, const StyledPopUpButton& formatPopup, bool keepSelection);
    void setScheduledControlsEnabled(bool enabled);
    void showPathText(const QString& path);
    void reportFailedExport(const QString& path, const QString& failure);

    ScreenServices m_services;

    StyledPopUpButton* m_formatPopup = nullptr;
    StyledPopUpButton* m_modePopup = nullptr;
    StyledPopUpButton* m_projectPopup = nullptr;
    QWidget* m_periodSelectorContainer = nullptr;
    PeriodSelectorController* m_periodSelectorController = nullptr;
    StyledButton* m_oneTimeExportBtn = nullptr;

    QLabel* m_schFormatLabel = nullptr;
    StyledPopUpButton* m_schFormatPopup = nullptr;
    QLabel* m_schModeLabel = nullptr;
    StyledPopUpButton* m_schModePopup = nullptr;
    QLabel* m_schMacNameLabel = nullptr;
    StyledTextField* m_schMacName = nullptr;
    QLabel* m_schExportIntervalLabel = nullptr;
    NumberTextField* m_schExportInterval = nullptr;
    OnlyDigitsFormatter* m_intervalFormatter = nullptr;
    StyledPopUpButton* m_schExportIntervalType = nullptr;
    StyledCheckbox* m_schReadableFileName = nullptr;
    QLabel* m_schHoursLabel = nullptr;
    StyledButton* m_schHoursIntervalBtn = nullptr;
    StyledButton* m_schHoursPartIntervalBtn = nullptr;
    QLabel* m_schHoursIntervalText = nullptr;
    QLabel* m_schPathLabel = nullptr;
    StyledButton* m_schPathBtn = nullptr;
    QLabel* m_schPathText = nullptr;
    StyledButton* m_schStartStopBtn = nullptr;
    HoursRangePopoverController* m_schHoursRangePopoverController = nullptr;
    std::unique_ptr<CustomPopover> m_schHoursRangePopover;
};
