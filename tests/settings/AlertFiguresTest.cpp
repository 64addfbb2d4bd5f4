// Which figure of today's totals each kind of alert compares with its threshold, and what the user is
// told when it fires.
#include "AlertEngineFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One row of the table below. Its title and text are checked only when fires is true, and negative
// decides whether the engine's sound file is expected or no sound at all.
struct FigureCase {
    const char* name;
    // A category's internal name, or empty for a productivity alert.
    const char* category;
    // 1, 0 or -1 for the productive, neutral or distracting figure, as the titles in the table
    // show; category rows pass 0 and the value goes unused, because categoryAlert takes no
    // productivity.
    int productivity;
    // 0 compares today's total, 1 the last 60 minutes; the table's texts say "today" or "in the
    // last 60 minutes" accordingly.
    quint64 period;
    // A row at exactly the figure fires and the row one second above stays silent, so an alert
    // fires once the figure is greater than or equal to its threshold.
    qint64 thresholdSec;
    bool fires;
    const char* title;
    // In every firing row the threshold equals the figure, so the duration shown can be read from
    // either; 3900 s reads "1h 5m" and 3600 s reads "1h" with no minutes.
    const char* text;
    // True for the distracting figure and for the videos category; email, a neutral category,
    // plays no sound.
    bool negative;
};

// Tracked on Tuesday up to 11:00: development (productive) 08:00-09:00 and 10:50-10:55, email
// (neutral) 10:05-10:25, videos (distracting) 07:00-07:10 and 10:30-10:50. Today: productive 3900 s,
// neutral 1200 s, distracting 1800 s; in the last 60 minutes: 300 s, 1200 s and 1200 s.
const FigureCase figureCases[] = {
    {"ProductiveTodayAtTheFigure", "", 1, 0, 3900, true, "Productive time", "More than 1h 5m today", false},
    {"ProductiveTodayOneSecondAbove", "", 1, 0, 3901, false, "", "", false},
    {"NeutralTodayAtTheFigure", "", 0, 0, 1200, true, "Neutral time", "More than 20m today", false},
    {"NeutralTodayOneSecondAbove", "", 0, 0, 1201, false, "", "", false},
    {"DistractingTodayAtTheFigure", "", -1, 0, 1800, true, "Distracting time", "More than 30m today", true},
    {"DistractingTodayOneSecondAbove", "", -1, 0, 1801, false, "", "", false},
    {"ProductiveLastHourAtTheFigure", "", 1, 1, 300, true, "Productive time", "More than 5m in the last 60 minutes",
     false},
    {"ProductiveLastHourOneSecondAbove", "", 1, 1, 301, false, "", "", false},
    {"NeutralLastHourAtTheFigure", "", 0, 1, 1200, true, "Neutral time", "More than 20m in the last 60 minutes", false},
    {"DistractingLastHourAtTheFigure", "", -1, 1, 1200, true, "Distracting time",
     "More than 20m in the last 60 minutes", true},
    {"DistractingLastHourBelowTheDaysFigure", "", -1, 1, 1201, false, "", "", false},
    {"CategoryTodayAtTheFigure", "videos", 0, 0, 1800, true, "Videos", "More than 30m today", true},
    {"CategoryTodayOneSecondAbove", "videos", 0, 0, 1801, false, "", "", false},
    {"CategoryLastHourAtTheFigure", "videos", 0, 1, 1200, true, "Videos", "More than 20m in the last 60 minutes", true},
    {"CategoryLastHourOneSecondAbove", "videos", 0, 1, 1201, false, "", "", false},
    {"NeutralCategoryPlaysTheUsualSound", "email", 0, 0, 1200, true, "Email", "More than 20m today", false},
    {"WholeHoursShowNoMinutes", "", 1, 0, 3600, true, "Productive time", "More than 1h today", false},
    {"CategoryWithoutTimeToday", "games", 0, 0, 60, false, "", "", false},
};

// Each row gets a fresh fixture, and so a fresh Model, settings file and notifier.
class AlertFigures : public ::testing::TestWithParam<FigureCase>, public AlertEngineFixture {};

// "DistractingLastHourBelowTheDaysFigure" stays silent at 1201 even though today holds 1800
// distracting seconds, so a last-hour alert never falls back on the day's figure.
TEST_P(AlertFigures, FireAtTheThresholdWithTheirTitleTextAndSound)
{
    const FigureCase& test = GetParam();
    startEngine();
    // Filing the activities runs passes of the engine, so it is done before the alert exists;
    // after that, track refreshes nothing and the only pass that judges the alert is the one at
    // 11:00.
    fileActivities({QStringLiteral("development"), QStringLiteral("email"), QStringLiteral("videos")});
    const QString category = QString::fromLatin1(test.category);
    // An empty category picks a productivity alert; otherwise a category alert is made by its
    // internal name. For "games", no activity is ever filed, so its figure stays 0 and never
    // reaches 60.
    const std::optional<AlertRecord> alert =
        category.isEmpty() ? build().productivityAlert(test.thresholdSec, test.productivity, test.period)
                           : build().categoryAlert(test.thresholdSec, category, test.period);
    ASSERT_TRUE(alert);
    // The alert already exists, yet nothing refreshes here; 08:00 plus 3600 s covers 08:00-09:00,
    // and the other spans follow the table's comment.
    track(QStringLiteral("development"), tuesday(8), 3600);
    track(QStringLiteral("development"), tuesday(10, 50), 300);
    track(QStringLiteral("email"), tuesday(10, 5), 1200);
    track(QStringLiteral("videos"), tuesday(7), 600);
    track(QStringLiteral("videos"), tuesday(10, 30), 1200);
    ASSERT_TRUE(notifier->messages.empty());

    // The clock moves to 11:00, a key is pressed so the user counts as active, and one refresh
    // runs the engine once.
    refreshAt(tuesday(11));

    if (!test.fires) {
        EXPECT_TRUE(notifier->messages.empty());
        return;
    }
    // Only one alert exists, so a firing row yields exactly one notification.
    ASSERT_EQ(notifier->messages.size(), 1u);
    const auto& message = notifier->messages.front();
    EXPECT_EQ(message.title, QString::fromUtf8(test.title));
    EXPECT_EQ(message.text, QString::fromUtf8(test.text));
    // The negative sound is the path the fixture handed the engine; a non-negative notification
    // carries no sound at all rather than a default one.
    if (test.negative)
        EXPECT_EQ(message.sound, NotificationSound::file(QString::fromLatin1(soundFile)));
    else
        EXPECT_FALSE(message.sound.has_value());
}

// The name field becomes each instance's test name, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AlertFigures, ::testing::ValuesIn(figureCases),
                         [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

class AlertFiring : public ::testing::Test, public AlertEngineFixture {};

// Tells whoever asks what the settings file held at the moment of each notification.
class WatchingNotifier final : public UserNotifier {
public:
    // Title, text and sound are ignored. onDeliver must be set before the first delivery, because
    // calling an empty std::function throws std::bad_function_call.
    void deliver(const QString&, const QString&, const std::optional<NotificationSound>&) override { onDeliver(); }
    std::function<void()> onDeliver;
};

TEST_F(AlertFiring, WritesItsBookkeepingThenTellsTheUserThenCallsTheWebhookThenRunsTheScript)
{
    auto watching = std::make_shared<WatchingNotifier>();
    // Only the engine factory is replaced; the other services from engineServices stay. This
    // engine gets no negative sound file and the default webhook timeout.
    ModelServices made = engineServices();
    made.alertEngineFactory = [&](Model& model, QSettings& settings) {
        AlertManagerServices engine;
        engine.userNotifier = watching;
        engine.httpClient = &http;
        engine.scriptRunner = &scripts;
        return std::make_unique<AlertManager>(model, settings, std::move(engine));
    };
    Model& started = start(std::move(made));
    // Today's distracting figure becomes 1800 before any alert exists, so the refresh leaves
    // nothing to fire.
    track(QStringLiteral("videos"), tuesday(10), 1800);
    started.refreshTodayDynamicTotals();
    // Creating an alert runs a pass; the threshold of 7200 lies above the figure of 1800 and keeps
    // it silent while the events are added.
    const std::optional<AlertRecord> alert = build().productivityAlert(7200, -1);
    ASSERT_TRUE(alert);
    // The webhook goes to the fixture's fake HTTP client, which records each request in http.sent,
    // and the script goes to the recording runner; neither touches the network or a shell.
    started.updateEventsForAlert(*alert, AlertWebhook(-1, QStringLiteral("http://127.0.0.1:9/hook"), 1, {}),
                                 AlertScript(-1, 1, QStringLiteral("echo fired")));
    // The alert is read back so the record carries its events; overwriting from the record made at
    // 482 would start from one without them.
    const AlertRecord withEvents = started.findAlertsAndReminders().alerts.value(0);
    ASSERT_TRUE(withEvents.hasEvents());
    int delivered = 0;
    bool bookkeptFirst = false;
    // The bookkeeping stores ids as a list of strings, so the id is compared as text.
    const QString id = QString::number(alert->databaseId());
    // This runs inside the delivery. stored reads the file on disk, so bookkeptFirst shows that
    // the firing was written out before the user was told, while the webhook and the script had
    // not yet run.
    watching->onDeliver = [&] {
        ++delivered;
        bookkeptFirst = stored(QString::fromLatin1(AlertBookkeeping::usedAlertsIdsKey)).toStringList().contains(id);
        EXPECT_TRUE(http.sent.empty());
        EXPECT_TRUE(scripts.scripts.isEmpty());
    };

    // Lowering the threshold to the figure lets it fire at once.
    started.overwriteAlertRecord(
        withEvents, AlertRecord::productivityAlert(withEvents.databaseId(), 1800, 0, -1, withEvents.daysMask()));

    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(bookkeptFirst);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].request.method, QByteArray("GET"));
    EXPECT_EQ(scripts.scripts, QStringList{QStringLiteral("echo fired")});
}

// All three are due in the one pass at 11:00, and the notifications come in the order the titles
// show: the alerts in the order they were made, then the reminder.
TEST_F(AlertFiring, SeveralAlertsAndRemindersFireInOnePassInListOrder)
{
    startEngine();
    fileActivities({QStringLiteral("development"), QStringLiteral("videos")});
    // Reminders wait while the user is idle, so the user is made active first.
    userIsActive();
    // A reminder records the time it is made as its last time, so "Stretch" counts its 600 s from
    // 10:30, and 30 minutes have passed by 11:00.
    clock.setNow(tuesday(10, 30).toSecsSinceEpoch());
    ASSERT_TRUE(build().reminder(600, QStringLiteral("Stretch")));
    // No time is tracked yet, so the passes these creations run see figures of 0 and fire nothing.
    ASSERT_TRUE(build().productivityAlert(1800, -1));
    ASSERT_TRUE(build().productivityAlert(3600, 1));
    track(QStringLiteral("development"), tuesday(9), 3600);
    track(QStringLiteral("videos"), tuesday(10), 1800);
    ASSERT_TRUE(notifier->messages.empty());

    refreshAt(tuesday(11));

    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Distracting time"), QStringLiteral("Productive time"),
                                     QStringLiteral("Stretch")}));
}

TEST_F(AlertFiring, WithoutTheSoundFileTheThemesWarningSoundPlays)
{
    ModelServices made = engineServices();
    // No negativeSoundFile is given, so the distracting notification falls back to the theme's
    // "dialog-warning" sound name.
    made.alertEngineFactory = [this](Model& model, QSettings& settings) {
        AlertManagerServices engine;
        engine.userNotifier = notifier;
        engine.httpClient = &http;
        engine.scriptRunner = &scripts;
        return std::make_unique<AlertManager>(model, settings, std::move(engine));
    };
    start(std::move(made));
    track(QStringLiteral("videos"), tuesday(10), 600);
    model->refreshTodayDynamicTotals();
    // The threshold of 600 equals the figure refreshed at 540, so the pass run by creating the
    // alert fires it straight away.
    ASSERT_TRUE(build().productivityAlert(600, -1));
    ASSERT_EQ(notifier->messages.size(), 1u);
    EXPECT_EQ(notifier->messages[0].sound, NotificationSound::themeName(QStringLiteral("dialog-warning")));
}

// What a reader of Ogg files sees of one: its first packet (which names the codec), whether the
// stream ends with its end-of-stream page, and the position (samples) the last page reaches. A
// file cut short or not made of Ogg pages is not well formed.
struct OggStream {
    // The whole body of the first page; a Vorbis stream's first page holds only its identification
    // header.
    QByteArray firstPacket;
    bool wellFormed = false;
    bool ended = false;
    // Taken from the page read last, so it is the stream's end position only when wellFormed is
    // true.
    qint64 lastGranule = 0;
};

// Walks the Ogg pages from offset 0. Each page has a 27-byte header whose byte 26 gives the number
// of segment-table entries, and the body length is the sum of those entries. A bad capture pattern
// or a page running past the data returns early with wellFormed false; empty data reads no page
// and is not well formed.
OggStream readOggStream(const QByteArray& data)
{
    constexpr qsizetype headerSize = 27;
    OggStream stream;
    qsizetype at = 0;
    while (at + headerSize <= data.size()) {
        if (data.mid(at, 4) != "OggS")
            return stream;
        // The bytes go through uchar because char may be signed, and a lacing value of 255 would
        // otherwise count as negative.
        const int segments = uchar(data[at + 26]);
        const qsizetype bodyStart = at + headerSize + segments;
        if (bodyStart > data.size())
            return stream;
        qsizetype bodySize = 0;
        for (int segment = 0; segment < segments; ++segment)
            bodySize += uchar(data[at + headerSize + segment]);
        if (bodyStart + bodySize > data.size())
            return stream;
        if (at == 0)
            stream.firstPacket = data.mid(bodyStart, bodySize);
        // Bit 0x04 of the header-type byte marks the end-of-stream page. It is overwritten on each
        // page, so only the last page decides.
        stream.ended = (uchar(data[at + 5]) & 0x04) != 0;
        qint64 granule = 0;
        // The granule position is 8 little-endian bytes at offsets 6-13, assembled from the most
        // significant byte (offset 13) down.
        for (int byte = 7; byte >= 0; --byte)
            granule = (granule << 8) | uchar(data[at + 6 + byte]);
        stream.lastGranule = granule;
        at = bodyStart + bodySize;
    }
    // Well formed only when the pages end exactly at the end of the data and at least one page was
    // read.
    stream.wellFormed = at == data.size() && at > 0;
    return stream;
}

TEST(AlertSound, IsAnOggVorbisFileInstalledWhereTheNotifierCanPointAtIt)
{
    // The build tree mirrors the installed layout: <build>/tests/.. holds share/zentalo.
    const QString found = AlertManager::installedNegativeSound(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo(found).isAbsolute());
    EXPECT_EQ(QFileInfo(found).fileName(), QStringLiteral("sad-alert.ogg"));
    QFile file(found);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // 64 KiB is the size limit the test sets for the file.
    EXPECT_LT(data.size(), 64 * 1024);

    // Ogg Vorbis, whole: the services that play sound files play this kind (and WAV), not MP3.
    const OggStream stream = readOggStream(data);
    ASSERT_TRUE(stream.wellFormed);
    EXPECT_TRUE(stream.ended);
    ASSERT_GE(stream.firstPacket.size(), 16);
    // The identification header starts with packet type 1 followed by "vorbis".
    EXPECT_EQ(stream.firstPacket.left(7), QByteArray("\x01vorbis", 7));
    // In that header, the channel count is byte 11 and the sample rate is the little-endian 32-bit
    // value at bytes 12-15, after the 7-byte signature and the 4-byte version.
    const int channels = uchar(stream.firstPacket[11]);
    qint64 sampleRate = 0;
    for (int byte = 3; byte >= 0; --byte)
        sampleRate = (sampleRate << 8) | uchar(stream.firstPacket[12 + byte]);
    EXPECT_GE(channels, 1);
    ASSERT_GT(sampleRate, 0);
    // A short sound: more than a click, less than a tune.
    EXPECT_GT(stream.lastGranule * 1000 / sampleRate, 300);
    EXPECT_LT(stream.lastGranule * 1000 / sampleRate, 3000);

    // The MP3 it was made from stays beside it.
    const QString original = QFileInfo(found).dir().filePath(QStringLiteral("sad-alert.mp3"));
    QFile mp3(original);
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly)) << original.toStdString();
    const QByteArray head = mp3.read(3);
    // An ID3 tag or an MPEG frame first.
    EXPECT_TRUE(head == "ID3" || (uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0));
}

} // namespace
