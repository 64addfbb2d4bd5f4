#pragma once

#include "app/ConsoleLines.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class ConsoleWindowViewModel;
class Dialogs;
class KeptOnTop;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class SavedUIState;
class WindowPlacer;

// Asks where to save a file, starting from the proposed path; none when cancelled.
using SavePathChooser = std::function<std::optional<QString>(const QString& proposedPath)>;

// A small window that stays above the others and shows, live, what the tracker does on each pass;
// it keeps the newest lines and exports the log folder as a zip archive for support. Kept above the
// others, it gives way while another of the program's windows is active.
class ConsoleWindowController : public QWidget {
    Q_OBJECT
public:
    // logFolder is the file log's folder (empty without a file log). Without a chooser a save dialog
    // opens on the Desktop folder.
    ConsoleWindowController(Dialogs& dialogs, const Clock& clock, QString logFolder, bool uses24HourClock,
                            SavePathChooser chooseSavePath = {}, QWidget* parent = nullptr);
    // Takes the tracker's callback back, so nothing reports to a window that is gone.
    ~ConsoleWindowController() override;

    // Keeps the window's place in the state across launches; the state outlives the window.
    void keepGeometryIn(SavedUIState& state);
    // Keeps the view model and installs the callback that shows the tracker's messages.
    void setViewModel(std::unique_ptr<ConsoleWindowViewModel> viewModel);
    ConsoleWindowViewModel* viewModel() const { return m_viewModel.get(); }

    // Appends one "[time] message" line, dropping the oldest beyond the limit.
    void appendText(const QString& message);
    // Exports the log folder; an empty or missing folder gets the no-logs alert and no save dialog;
    // a failed export is reported. Answers whether an archive was written.
    bool onExportLogsBtn();
    void showNoLogsModal();
    // On: the window stays above others; off: an ordinary window.
    void onAlwaysOnTopBtn(bool on);
    // Whether the user keeps the window above the others.
    bool isAlwaysOnTop() const;
    // Whether it is above the others now: kept there, and not giving way to another window.
    bool isOnTopNow() const;

    QPlainTextEdit* textView() const { return m_textView; }
    const ConsoleLines& lines() const { return m_lines; }
    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* alwaysOnTopButton() const { return m_alwaysOnTopButton; }
    QCheckBox* detailsCheckbox() const { return m_detailsCheckbox; }
    QCheckBox* scrollCheckbox() const { return m_scrollCheckbox; }

private:
    void buildInterface();
    std::optional<QString> chooseSavePath(const QString& proposedPath);

    Dialogs& m_dialogs;
    const Clock& m_clock;
    const QString m_logFolder;
    SavePathChooser m_chooseSavePath;
    std::unique_ptr<ConsoleWindowViewModel> m_viewModel;
    ConsoleLines m_lines;
    QPlainTextEdit* m_textView = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_alwaysOnTopButton = nullptr;
    QCheckBox* m_detailsCheckbox = nullptr;
    QCheckBox* m_scrollCheckbox = nullptr;
    WindowPlacer* m_placer;
    KeptOnTop* m_keptOnTop;
};
