#include "shell/MessageBoxDialogs.h"
#include "core/Tools.h"
#include "shell/ColorConversion.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Runs the alert through the real message box and acts on it once it is up.
int runAndAct(const Alert& alert, const std::function<void(QMessageBox*)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
    MessageBoxDialogs dialogs;
    return dialogs.runAlert(alert);
}

// Made after start-up, when the text tables are there.
Alert deletionAlert()
{
    return Tools::createDeletionAlert(QStringLiteral("Delete the project?"), QStringLiteral("This cannot be undone."));
}

} // namespace

TEST(MessageBoxDialogs, EscapeAndReturnCancelAProtectiveAlert)
{
    const Alert deletion = deletionAlert();
    EXPECT_EQ(runAndAct(deletion, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
              AlertAnswer::secondButton);
    EXPECT_EQ(runAndAct(deletion, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }),
              AlertAnswer::secondButton);
    EXPECT_EQ(runAndAct(deletion, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter); }),
              AlertAnswer::secondButton);
    // Return still cancels after the focus moved to the destructive button.
    EXPECT_EQ(runAndAct(deletion,
                        [](QMessageBox* box) {
                            box->buttons().first()->setFocus();
                            QTest::keyClick(box->buttons().first(), Qt::Key_Return);
                        }),
              AlertAnswer::secondButton);
}

TEST(MessageBoxDialogs, TheDestructiveActionTakesAClick)
{
    const Alert deletion = deletionAlert();
    EXPECT_EQ(deletion.buttonTitles, (QStringList{"Delete", "Cancel"}));
    EXPECT_EQ(runAndAct(deletion, [](QMessageBox* box) { QTest::mouseClick(box->buttons().first(), Qt::LeftButton); }),
              AlertAnswer::firstButton);
}

TEST(MessageBoxDialogs, ButtonsKeepTheirOrderAndTexts)
{
    const Alert saving = Tools::createSavingAlert(QStringLiteral("Save?"), QStringLiteral("Changes"));
    const auto box = MessageBoxDialogs::createMessageBox(saving, nullptr);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 3);
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts << button->text();
    EXPECT_EQ(texts, (QStringList{"Save", "Cancel", "Don't Save"}));
    // Laid out left to right in the alert's order.
    EXPECT_LT(buttons[0]->mapTo(box.get(), QPoint()).x(), buttons[1]->mapTo(box.get(), QPoint()).x());
    EXPECT_LT(buttons[1]->mapTo(box.get(), QPoint()).x(), buttons[2]->mapTo(box.get(), QPoint()).x());
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->text(), QStringLiteral("Save?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Changes"));
    box->hide();

    EXPECT_EQ(runAndAct(saving, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }),
              AlertAnswer::firstButton);
    EXPECT_EQ(runAndAct(saving, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
              AlertAnswer::secondButton);
    EXPECT_EQ(runAndAct(saving, [](QMessageBox* box) { QTest::mouseClick(box->buttons().at(2), Qt::LeftButton); }),
              AlertAnswer::thirdButton);
}

TEST(MessageBoxDialogs, SavePanelProposesTheNameAndOffersTheTypes)
{
    QTemporaryDir folder;
    const SavePanelRequest request{
        QStringLiteral("Zentalo-stats.png"), {QStringLiteral("png")}, QStringLiteral("Save the picture")};
    const std::unique_ptr<QFileDialog> panel = MessageBoxDialogs::createSavePanel(request, folder.path(), nullptr);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("png"));
    EXPECT_EQ(panel->nameFilters(), QStringList{QStringLiteral("PNG (*.png)")});
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Save the picture"));
    // Replacing a file is asked about first.
    EXPECT_FALSE(panel->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(MessageBoxDialogs, SavePanelOpensWhereTheUserLastSaved)
{
    QTemporaryDir folder;
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("week"));
    MessageBoxDialogs dialogs;
    EXPECT_NE(dialogs.saveFolder(), folder.path());
    QTimer::singleShot(0, [chosen] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        panel->selectFile(chosen);
        QMetaObject::invokeMethod(panel, "accept");
    });
    const std::optional<QString> path =
        dialogs.runSavePanel({QStringLiteral("invoice.pdf"), {QStringLiteral("pdf")}, QString()});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, chosen + QStringLiteral(".pdf"));
    EXPECT_EQ(dialogs.saveFolder(), QFileInfo(chosen).absolutePath());

    // Cancelled: nothing chosen, the folder stays.
    QTimer::singleShot(0, [] {
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            panel->reject();
    });
    EXPECT_FALSE(dialogs.runSavePanel({QStringLiteral("invoice.pdf"), {QStringLiteral("pdf")}, QString()}));
    EXPECT_EQ(dialogs.saveFolder(), QFileInfo(chosen).absolutePath());
}

namespace {

// Two windows of the program, the main one and another, as the user meets them.
class DialogOwnerTest : public ::testing::Test {
protected:
    DialogOwnerTest()
    {
        mainWindow.resize(400, 300);
        otherWindow.resize(300, 200);
    }

    static bool activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 5000);
    }

    // The window the dialog up now is a child of, and whether the window manager is told so.
    static const QWidget* ownerOfTheDialogUp()
    {
        const QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return nullptr;
        const QWidget* owner = dialog->parentWidget();
        const bool told = owner && dialog->windowHandle() &&
                          dialog->windowHandle()->transientParent() == owner->window()->windowHandle();
        return told ? owner : nullptr;
    }

    QWidget mainWindow{nullptr, Qt::Window};
    QWidget otherWindow{nullptr, Qt::Window};
    MessageBoxDialogs dialogs{&mainWindow};
};

} // namespace

// A question comes up as a child of the window the user is in, so the window manager keeps it above
// that window; a question asked from within a question, above that one.
TEST_F(DialogOwnerTest, AQuestionIsAChildOfTheWindowTheUserIsIn)
{
    ASSERT_TRUE(activate(mainWindow));
    ASSERT_TRUE(activate(otherWindow));
    const Alert deletion = deletionAlert();
    const QWidget* owner = nullptr;
    const QWidget* innerOwner = nullptr;
    const QWidget* outerBox = nullptr;
    QTimer::singleShot(0, [&] {
        owner = ownerOfTheDialogUp();
        outerBox = QApplication::activeModalWidget();
        QTimer::singleShot(0, [&] {
            innerOwner = ownerOfTheDialogUp();
            QApplication::activeModalWidget()->close();
            QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        });
        dialogs.runAlert(deletion);
    });
    dialogs.runAlert(deletion);
    EXPECT_EQ(owner, &otherWindow);
    EXPECT_EQ(innerOwner, outerBox);
}

TEST_F(DialogOwnerTest, ASavePanelIsAChildOfTheWindowTheUserIsIn)
{
    ASSERT_TRUE(activate(mainWindow));
    ASSERT_TRUE(activate(otherWindow));
    const QWidget* owner = nullptr;
    QTimer::singleShot(0, [&owner] {
        owner = ownerOfTheDialogUp();
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            panel->reject();
    });
    EXPECT_FALSE(dialogs.runSavePanel({QStringLiteral("invoice.pdf"), {QStringLiteral("pdf")}, QString()}));
    EXPECT_EQ(owner, &otherWindow);
}

// A window's question about itself goes over that window, which is shown again (from the taskbar
// too), whichever window the user is in. (Whether it comes to the front is the window manager's to
// show: the tests of the whole program under openbox look at that.)
TEST_F(DialogOwnerTest, AQuestionAskedOverAWindowIsItsChildAndBringsItForward)
{
    ASSERT_TRUE(activate(mainWindow));
    ASSERT_TRUE(activate(otherWindow));
    mainWindow.showMinimized();
    const QWidget* owner = nullptr;
    bool ownerShown = false;
    QTimer::singleShot(0, [&] {
        owner = ownerOfTheDialogUp();
        ownerShown = mainWindow.isVisible() && !mainWindow.isMinimized();
        QApplication::activeModalWidget()->close();
    });
    EXPECT_EQ(dialogs.runAlertOver(mainWindow, deletionAlert()), AlertAnswer::secondButton);
    EXPECT_EQ(owner, &mainWindow);
    EXPECT_TRUE(ownerShown);
}

// Asked while none of the program's windows is active (from the tray, at start), a question goes over
// the main window while it shows, and stands alone while it does not.
TEST_F(DialogOwnerTest, WithNoWindowActiveTheMainWindowOwnsTheQuestionWhileItShows)
{
    EXPECT_EQ(dialogs.ownerWindow(), nullptr);
    mainWindow.show();
    EXPECT_EQ(dialogs.ownerWindow(), &mainWindow);
    mainWindow.hide();
    EXPECT_EQ(dialogs.ownerWindow(), nullptr);
}

TEST(ColorConversion, RoundTripsThroughQColor)
{
    const RgbaColor color = Tools::colorWithHexString(QStringLiteral("#3366CC"));
    const QColor qcolor = ColorConversion::toQColor(color);
    EXPECT_EQ(qcolor, QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(Tools::hexStringFromColor(ColorConversion::fromQColor(qcolor)), QStringLiteral("#3366CC"));
    // A colour held as HSV is converted to RGB.
    EXPECT_EQ(Tools::hexStringFromColor(ColorConversion::fromQColor(QColor::fromHsv(0, 255, 255))),
              QStringLiteral("#FF0000"));
}
