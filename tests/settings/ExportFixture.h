#pragma once

#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "Rfc4180Reader.h"
#include "StoredHistory.h"

#include "core/TimeTools.h"
#include "core/Title.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"
#include "settings/ExportManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A Model over a temporary database whose export engine is the real one, on the fixture's clock and
// recording notifier, with a temporary folder to export into. The engine's database and history
// buffer are kept, so a test can read the time of the last scheduled file and buffer tracked seconds
// as the tracker does.
class ExportFixture : public ModelFixture {
public:
    // 09:00 on the fixture's day (Tuesday 10 March 2026, Berlin).
    static constexpr qint64 nine = startTime - 7200;
    // The day as the period selector gives "today": 05:00 to 04:59:59 the next morning.
    static constexpr qint64 dayStart = startTime - 6 * 3600;
    static constexpr TimeRange today{dayStart, dayStart + 86399, DisplayPeriod::today, 0, 86399};

    ExportFixture() { startWithRealEngine(); }

    Model& startWithRealEngine()
    {
        ModelServices made = services();
        made.exportEngineFactory = [this](DatabaseManager& database, ModelTrackedHistory& trackedHistory,
                                          QSettings& settings) {
            this->database = &database;
            this->cache = &trackedHistory.cache();
            return std::make_unique<ExportManager>(database, trackedHistory, settings, clock, notifier);
        };
        return start(std::move(made));
    }

    ExportManager& engine() { return static_cast<ExportManager&>(*model->exportManager()); }
    QString exportPath(const QString& name) const { return exportFolder.filePath(name); }
    QStringList exportedFiles() const { return QDir(exportFolder.path()).entryList(QDir::Files, QDir::Name); }
    // The first second no scheduled file holds yet, as stored (a failed read fails the test).
    qint64 firstUnexportedSecond() const { return database->scheduledExportMark().value().firstUnexported; }

    // The day the tests export: time in three productivities, on two projects and on none, and a
    // moment too short to show in minutes. Titles from outside hold quotes and a formula.
    //   09:00-09:30 a video on Client "A"    (development, productive)
    //   09:40-09:50 a web page on Internal   (email, neutral)
    //   10:00-10:10 the video, no project
    //   10:20-10:35 a chess site             (games, distracting)
    //   10:40:00-10:40:05 a calculator site  (utilities, neutral)
    void buildDay()
    {
        ModelBuilder build(*model);
        client = build.project(QStringLiteral("Client \"A\""));
        internal = build.project(QStringLiteral("Internal"), QStringLiteral("#aa3300"));
        video = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("The \"best\" plan"),
                               TitleSource::youtubeVideo, QStringLiteral("development"));
        page = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("=HYPERLINK(\"http://x\")"),
                              TitleSource::webDomain, QStringLiteral("email"));
        chess = build.activity(QStringLiteral("org.gnome.Epiphany"), QStringLiteral("lichess.org"),
                               TitleSource::webDomain, QStringLiteral("games"));
        calculator = build.activity(QStringLiteral("org.gnome.Epiphany"), QStringLiteral("calc.example.org"),
                                    TitleSource::webDomain, QStringLiteral("utilities"));
        ASSERT_TRUE(client && internal && video && page && chess && calculator);
        ASSERT_TRUE(build.historySpan(*video, nine, 1800, client->databaseId()));
        ASSERT_TRUE(build.historySpan(*page, nine + 2400, 600, internal->databaseId()));
        ASSERT_TRUE(build.historySpan(*video, nine + 3600, 600));
        ASSERT_TRUE(build.historySpan(*chess, nine + 4800, 900));
        ASSERT_TRUE(build.historySpan(*calculator, nine + 6000, 5));
    }

    // Writes a one-time job over the range and reads the file back.
    ExportResult exportOnce(const QString& name, qint64 format, qint64 mode, const TimeRange& range = today,
                            qint32 projectId = -1)
    {
        const auto config = ExportConfiguration::create(exportPath(name), format, true, QStringLiteral("Desk"), mode,
                                                        range, 0, projectId);
        EXPECT_TRUE(config.has_value());
        return config ? engine().exportConfig(*config) : ExportResult::failed(QStringLiteral("no job"));
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QJsonObject readJson(const QString& path)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(contents(path), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return document.object();
    }
    // A span as stored and as the files hold it.
    struct Row {
        qint64 activityId = 0;
        qint64 start = 0;
        qint64 duration = 0;
        qint64 projectId = -1;
        friend bool operator==(const Row&, const Row&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Row& row)
        {
            return out << "{activity " << row.activityId << ", start " << row.start << ", " << row.duration << " s}";
        }
    };
    // Every span stored, all months together.
    QList<Row> storedRows() const
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        QList<Row> rows;
        StoredHistory::queryEveryMonth(
            connection, QStringLiteral("SELECT activity_id, start_time, duration, project_id FROM \"%1\";"), {},
            [&rows](const DatabaseCursor& row) {
                rows.append(
                    {row.int64Value(0), row.int64Value(1), row.int64Value(2), row.isNull(3) ? -1 : row.int64Value(3)});
            });
        return rows;
    }
    // The spans of a JSON file's history.
    static QList<Row> historyRowsIn(const QJsonObject& file)
    {
        QList<Row> rows;
        const QJsonObject history = file.value(QStringLiteral("history")).toObject();
        for (const QJsonValue span : history.value(QStringLiteral("log")).toArray()) {
            const QJsonObject row = span.toObject();
            rows.append({row.value(QStringLiteral("activity_id")).toInteger(),
                         row.value(QStringLiteral("start_time")).toInteger(),
                         row.value(QStringLiteral("duration")).toInteger(),
                         row.value(QStringLiteral("project_id")).toInteger()});
        }
        return rows;
    }
    static QList<QStringList> readCsv(const QString& path)
    {
        const auto records = Rfc4180Reader::read(QString::fromUtf8(contents(path)));
        EXPECT_TRUE(records.has_value()) << "not RFC 4180: " << path.toStdString();
        return records.value_or(QList<QStringList>());
    }

    QTemporaryDir exportFolder;
    DatabaseManager* database = nullptr;
    std::optional<ProjectRecord> client;
    std::optional<ProjectRecord> internal;
    std::optional<ActivityRecord> video;
    std::optional<ActivityRecord> page;
    std::optional<ActivityRecord> chess;
    std::optional<ActivityRecord> calculator;
};
