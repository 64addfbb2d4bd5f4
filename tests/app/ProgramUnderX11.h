#pragma once

// The real program started as a separate process under a private X server, with a home folder of its
// own (settings, data, runtime folder), and what it logged.
#include "../platform/X11Fixture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "StoredHistory.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>

// The atom of that name on the connection; none when the server does not answer.
inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// Sends a client message about the window, with 32-bit data, to the destination window: to the
// clients that select the event mask there (with none, to the window's owner).
inline void sendClientMessage(xcb_connection_t* connection, xcb_window_t destination, uint32_t eventMask,
                              xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Takes every event waiting on the connection; whether one of them is the one sought.
inline bool eventsWaitingInclude(xcb_connection_t* connection,
                                 const std::function<bool(const xcb_generic_event_t&)>& sought)
{
    bool found = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        found = sought(*event) || found;
        free(event);
    }
    return found;
}

// Round trips to the program through the window manager's ping, on an X connection of its own: the
// program answers a ping once it has handled everything the X server sent it before.
class ProgramPing {
public:
    explicit ProgramPing(const QString& display) : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // The answer goes to the root window, to whoever listens there for changes of the root or of
        // its children (Qt's releases differ).
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = internAtom(m_connection, "WM_PROTOCOLS");
        m_ping = internAtom(m_connection, "_NET_WM_PING");
    }
    ~ProgramPing() { xcb_disconnect(m_connection); }
    ProgramPing(const ProgramPing&) = delete;
    ProgramPing& operator=(const ProgramPing&) = delete;

    // Pings the program that owns the window and waits for its answer.
    bool roundTrip(xcb_window_t window)
    {
        const uint32_t stamp = ++m_stamp;
        sendClientMessage(m_connection, window, XCB_EVENT_MASK_NO_EVENT, window, m_protocols,
                          {m_ping, stamp, window, 0, 0});
        return QTest::qWaitFor([&] { return answered(stamp); }, 30000);
    }

private:
    bool answered(uint32_t stamp)
    {
        return eventsWaitingInclude(m_connection, [&](const xcb_generic_event_t& event) {
            const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
            return (event.response_type & 0x7f) == XCB_CLIENT_MESSAGE && answer.type == m_protocols &&
                   answer.data.data32[0] == m_ping && answer.data.data32[1] == stamp;
        });
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
    uint32_t m_stamp = 0;
};

class ProgramUnderX11 : public X11Fixture {
protected:
    static QString programPath()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/zentalo"));
    }

    void SetUp() override
    {
        if (!QFile::exists(programPath()))
            GTEST_SKIP() << "the program is not built";
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* folder : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(home.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    }

    // Ends a program the test left running as a logout would, so the next test starts on a quiet server.
    static void stopIfRunning(QProcess* program)
    {
        if (program && program->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
            program->waitForFinished(15000);
        }
    }

    std::unique_ptr<QProcess> launch()
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(programPath(), QStringList());
        return process;
    }

    QString programFolder() const { return home.filePath(QStringLiteral("data/Zentalo")); }

    // Makes the database and settings in the program's home as its first start would, and lets fill
    // store what an earlier run would have left there, with the present time.
    void storeBeforeTheStart(const std::function<void(ModelBuilder& build, qint64 now)>& fill)
    {
        ModelFixture seeded;
        seeded.clock.setNowMs(QDateTime::currentMSecsSinceEpoch());
        ModelServices services = seeded.services();
        services.programFolder = programFolder();
        const std::unique_ptr<QSettings> settings =
            UserDefaults::open(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        Model model(*settings, std::move(services));
        ASSERT_EQ(model.startupProblem(), Model::StartupProblem::none);
        ModelBuilder build(model);
        fill(build, seeded.clock.now());
        settings->sync();
    }

    // Everything the running copy logged so far.
    QString logText() const
    {
        QString text;
        const QDir logs(QDir(programFolder()).filePath(QStringLiteral("Logs")));
        for (const QString& name : logs.entryList(QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    bool waitForLog(const QString& line, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            if (logText().contains(line))
                return true;
            QTest::qWait(100);
        }
        return logText().contains(line);
    }

    // Seconds stored for each activity of an application (by its identifier), all months together, by
    // the activity's title. Read while the program runs too; empty when there is no database yet.
    QMap<QString, qint64> secondsByActivity(const QString& bundleId)
    {
        QMap<QString, qint64> seconds;
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                      DatabaseConnection::OpenMode::ReadOnly);
        if (!connection.open())
            return seconds;
        for (const QString& table : StoredHistory::monthTables(connection)) {
            DatabaseCursor sums = connection.query(
                QStringLiteral("SELECT a.title, SUM(h.duration) FROM \"%1\" h JOIN Activities a ON a._id = "
                               "h.activity_id JOIN Apps p ON p._id = a.app_id WHERE p.bundle = ? GROUP BY a._id")
                    .arg(table),
                {bundleId});
            while (sums.next())
                seconds[sums.textValue(0).value_or(QString())] += sums.int64Value(1);
        }
        return seconds;
    }

    // Seconds stored for an application, or for one of its activities when its title is given.
    qint64 storedSeconds(const QString& bundleId, const std::optional<QString>& activityTitle = std::nullopt)
    {
        const QMap<QString, qint64> seconds = secondsByActivity(bundleId);
        if (activityTitle)
            return seconds.value(*activityTitle);
        return std::accumulate(seconds.cbegin(), seconds.cend(), qint64(0));
    }

    QByteArray text(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        return harness->text(window, property, type);
    }

    // A shown top-level window with that title, when there is no window manager (a child of the
    // root); the largest when several are.
    std::optional<xcb_window_t> shownWindowTitled(const QString& title)
    {
        return largestShownWindow([&](xcb_window_t window) {
            return QString::fromUtf8(text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING"))) == title;
        });
    }

    // The largest shown pop-up window: one the program places itself, outside any window manager.
    std::optional<xcb_window_t> largestShownPopup() { return harness->largestShownPopup(); }

    // The largest shown child of the root that the test takes.
    std::optional<xcb_window_t> largestShownWindow(const std::function<bool(xcb_window_t)>& taken)
    {
        return harness->largestShownWindow(taken);
    }

    bool isViewable(xcb_window_t window) { return harness->isViewable(window); }

    // What the window shows (for the root window, the whole screen), or a part of it given in the
    // window's own coordinates, as the X server has it.
    QImage pictureOf(xcb_window_t window, std::optional<QRect> part = std::nullopt)
    {
        const QRect area = part.value_or(QRect(QPoint(0, 0), areaOf(window).size()));
        const QByteArray pixels = harness->pixels(window, area);
        if (pixels.size() < qsizetype(area.width()) * area.height() * 4)
            return {};
        return QImage(reinterpret_cast<const uchar*>(pixels.constData()), area.width(), area.height(),
                      QImage::Format_RGB32)
            .copy();
    }

    // Keeps a picture for people to look at, when a folder is given.
    static void keepPicture(const QImage& picture, const QString& name)
    {
        const QByteArray folder = qgetenv("ZENTALO_TEST_SCREENSHOTS");
        if (!folder.isEmpty())
            picture.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    // The window's area in root coordinates.
    QRect areaOf(xcb_window_t window) { return harness->areaOf(window); }

    // Round trips to the program, on a connection made at the first one.
    ProgramPing& programPing()
    {
        if (!m_programPing)
            m_programPing = std::make_unique<ProgramPing>(server.display());
        return *m_programPing;
    }

    // What read gives once the program has done all it was asked to: the same across a few round
    // trips to the program that owns the window (each one handled what was sent before it, and what
    // that asked for, drawing or a move, comes by the next). None when the program stops answering or
    // the value still changes at the deadline.
    template <typename Read>
    std::optional<std::invoke_result_t<Read>> settled(xcb_window_t window, Read read, int timeoutMs = 30000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        std::invoke_result_t<Read> last = read();
        for (int unchanged = 0; unchanged < 3;) {
            if (deadline.hasExpired() || !programPing().roundTrip(window))
                return std::nullopt;
            std::invoke_result_t<Read> now = read();
            unchanged = now == last ? unchanged + 1 : 0;
            last = std::move(now);
        }
        return last;
    }

    // What the window shows, or a part of it, once the program has drawn all it was asked to.
    QImage settledPicture(xcb_window_t window, std::optional<QRect> part = std::nullopt)
    {
        const std::optional<QImage> picture = settled(window, [&] { return pictureOf(window, part); });
        if (!picture || picture->isNull()) {
            ADD_FAILURE() << "the window's picture did not settle";
            return {};
        }
        return *picture;
    }

    QTemporaryDir home;
    QProcessEnvironment environment;

private:
    std::unique_ptr<ProgramPing> m_programPing;
};
