#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The acknowledgements: the open-source packages the program is built with and their licence texts.
class LicensesController : public QWidget {
    Q_OBJECT
public:
    explicit LicensesController(QWidget* parent = nullptr);

    // The fixed text shipped with the program.
    static QString acknowledgementsText();

    QPlainTextEdit* text() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

// The About window: the program's name, its version and build, and a button to the licences.
class AboutWindowController : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindowController(QWidget* parent = nullptr);
    ~AboutWindowController() override;

    // "Version: <version> (<build>)".
    static QString versionLine(const QString& version, const QString& build);

    // Opens a new licences window, replacing the earlier one, in front.
    void onLicensesBtn();

    QLabel* version() const { return m_version; }
    QPushButton* licensesButton() const { return m_licensesButton; }
    LicensesController* licensesController() const { return m_licensesController.get(); }

private:
    QLabel* m_version;
    QPushButton* m_licensesButton;
    std::unique_ptr<LicensesController> m_licensesController;
};
