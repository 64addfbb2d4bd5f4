// The share window over a real Model: the picture saved as a PNG of twice the canvas's size that keeps
// the canvas's size in points, its text drawn at that size, a failed save told to the user, the copy to the clipboard,
// and the minute timer from activation to close.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ReportsFixture.h"

#include "core/Localizer.h"
#include "reports/ChartController.h"
#include "reports/ChartViewModel.h"
#include "reports/ShareWindowController.h"
#include "reports/ShareWindowViewModel.h"
#include "shell/kit/StyledButton.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QTest>

namespace {

class ShareWindowTest : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        productive(todayStart(), 2 * hour);
        neutral(todayStart() + 2 * hour, hour);
        activate();
    }
    void activate()
    {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activation);
    }

    QTemporaryDir folder;
    FakeDialogs dialogs;
    ShareWindowController window{dialogs, std::make_unique<ShareWindowViewModel>(started)};
};

// Aligned 2x2 pixel blocks of the part of the picture that are not of one colour: none in a picture
// enlarged from one drawn at the canvas's size, many where text was drawn with all the pixels.
int mixedBlocks(const QImage& image, const QRect& part)
{
    int mixed = 0;
    for (int y = part.top() & ~1; y + 1 <= part.bottom(); y += 2) {
        for (int x = part.left() & ~1; x + 1 <= part.right(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                image.pixel(x + 1, y + 1) != corner)
                ++mixed;
        }
    }
    return mixed;
}

TEST_F(ShareWindowTest, TheSavedPictureIsTwiceTheCanvasSizeInPixelsAndTheCanvasSizeInPoints)
{
    dialogs.queuePath(folder.filePath(QStringLiteral("stats")));
    EXPECT_TRUE(window.onSaveBtn());
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_EQ(dialogs.savePanelRequests().first().proposedName, QStringLiteral("Zentalo-stats.png"));
    EXPECT_EQ(dialogs.savePanelRequests().first().fileTypes, QStringList{QStringLiteral("png")});

    const QImage saved(folder.filePath(QStringLiteral("stats.png")), "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(window.canvas()->size(), QSize(418, 198));
    EXPECT_EQ(saved.size(), window.canvas()->size() * 2);
    // 144 dots per inch: the file says it is as large as the canvas.
    EXPECT_EQ(qRound(saved.width() / (saved.dotsPerMeterX() * 0.0254 / 72)), window.canvas()->width());
    EXPECT_EQ(qRound(saved.height() / (saved.dotsPerMeterY() * 0.0254 / 72)), window.canvas()->height());
    // A white card with rounded corners.
    EXPECT_EQ(saved.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(saved.pixelColor(10, saved.height() - 6), QColor(Qt::white));
    // The title and the period are drawn with every pixel, not enlarged.
    EXPECT_GT(mixedBlocks(saved, QRect(QPoint(22, 15) * 2, QSize(260, 34) * 2)), 40);
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(ShareWindowTest, AFailedSaveIsToldAndLogged)
{
    const QString path = folder.filePath(QStringLiteral("missing/stats.png"));
    dialogs.queuePath(path);
    LogCapture log;
    EXPECT_FALSE(window.onSaveBtn());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& alert = dialogs.shownAlerts().first();
    EXPECT_EQ(alert.message, Localizer::text(QStringLiteral("share.save.failed.message")));
    EXPECT_TRUE(alert.informativeText.startsWith(path));
    EXPECT_EQ(alert.style, AlertStyle::critical);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Can't save the share picture to ") + path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ShareWindowTest, AFolderInTheWayIsToldAndKept)
{
    const QString path = folder.filePath(QStringLiteral("stats.png"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    dialogs.queuePath(path);
    EXPECT_FALSE(window.onSaveBtn());
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/inside")));
}

TEST_F(ShareWindowTest, AFailedSaveKeepsTheFileThatWasThere)
{
    // The folder can be read but not written: the old picture stays as it was.
    const QString path = folder.filePath(QStringLiteral("stats.png"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(folder.path()).isWritable())
        GTEST_SKIP() << "runs as a user who may write anywhere";
    dialogs.queuePath(path);
    EXPECT_FALSE(window.onSaveBtn());
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(ShareWindowTest, ACancelledPanelDoesNothing)
{
    EXPECT_FALSE(window.onSaveBtn());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ShareWindowTest, PressingShareCopiesThePictureAndTheLine)
{
    QApplication::clipboard()->clear();
    QTest::mousePress(window.shareBtn(), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), QStringLiteral("My productivity, tracked with Zentalo"));
    ASSERT_TRUE(copied->hasImage());
    const QImage picture = qvariant_cast<QImage>(copied->imageData());
    EXPECT_EQ(picture.size(), window.canvas()->size() * 2);
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), window.canvas()->size());
    QTest::mouseRelease(window.shareBtn(), Qt::LeftButton);
}

TEST_F(ShareWindowTest, TheChartIsDrawnAtSeventyPercentOfTheTodaysTotals)
{
    EXPECT_EQ(window.chart()->size(), QSize(378, 118));
    EXPECT_DOUBLE_EQ(window.chart()->scale(), 0.7);
    EXPECT_EQ(started.currentTotalsRange(), period(DisplayPeriod::today));
    EXPECT_EQ(window.chart()->viewModel()->xAxisLength(), 12);
    EXPECT_EQ(window.chart()->viewModel()->plotData().first().productivePercent, 100);
    EXPECT_EQ(window.periodLabel()->text(), PeriodSelection::tooltip(period(DisplayPeriod::today)));
}

TEST_F(ShareWindowTest, ActivationStartsTheMinuteTimerAndClosingStopsIt)
{
    EXPECT_TRUE(window.refreshTodayTimer().isActive());
    EXPECT_EQ(window.refreshTodayTimer().interval(), 60000);
    window.show();
    window.close();
    EXPECT_FALSE(window.refreshTodayTimer().isActive());
    activate();
    EXPECT_TRUE(window.refreshTodayTimer().isActive());
}

TEST_F(ShareWindowTest, APeriodChosenHereIsTheSharedOne)
{
    window.updateDisplayedDuration(period(DisplayPeriod::thisWeek));
    EXPECT_EQ(window.viewModel()->currentTimeRange(), period(DisplayPeriod::thisWeek));
    EXPECT_EQ(window.chart()->viewModel()->xAxisLength(), 7);
    // The label names the week's last day, not the early hours after it where the range ends.
    TimeRange lastDay = period(DisplayPeriod::thisWeek);
    lastDay.end -= 5 * hour;
    EXPECT_EQ(window.periodLabel()->text(), PeriodSelection::tooltip(lastDay));
    EXPECT_TRUE(window.periodLabel()->text().endsWith(QStringLiteral("Sat, 14 Mar 2026")));
    // An invalid range shows today.
    window.updateDisplayedDuration(TimeRange{});
    EXPECT_EQ(window.periodSelector()->timeRange(), period(DisplayPeriod::today));
}

} // namespace
