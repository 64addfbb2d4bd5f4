#include "DatabaseTestSupport.h"

#include "core/database/DatabaseNotes.h"

#include <gtest/gtest.h>

namespace {

class DatabaseNotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        notes = manager->notes();
        ASSERT_NE(notes, nullptr);
    }

    NoteRecord add(qint64 timestamp, const QString& text)
    {
        const std::optional<NoteRecord> note = notes->addNewNote(NoteRecord(-1, timestamp, text));
        EXPECT_TRUE(note.has_value());
        return note.value_or(NoteRecord());
    }

    QList<qint64> timestampsIn(qint64 start, qint64 end)
    {
        QList<qint64> timestamps;
        for (const NoteRecord& note : notes->findNotesForTimeRange(TimeRange::withBounds(start, end)))
            timestamps.append(note.timestamp());
        return timestamps;
    }

    DatabaseFixture fixture;
    std::unique_ptr<DatabaseManager> manager;
    DatabaseNotes* notes = nullptr;
};

TEST_F(DatabaseNotesTest, AddedNotesComeBackWithTheirIdsAndBothRangeEndsCount)
{
    const NoteRecord later = add(2000, QStringLiteral("Lunch"));
    const NoteRecord earlier = add(1000, QStringLiteral("Stand-up"));
    add(2001, QStringLiteral("After the range"));
    add(999, QStringLiteral("Before the range"));

    EXPECT_GT(later.databaseId(), 0);
    EXPECT_EQ(later.timestamp(), 2000);
    EXPECT_EQ(later.text(), QStringLiteral("Lunch"));
    EXPECT_EQ(notes->findNotesForTimeRange(TimeRange::withBounds(1000, 2000)), (QList<NoteRecord>{earlier, later}));
    EXPECT_EQ(timestampsIn(1001, 1999), QList<qint64>{});
}

TEST_F(DatabaseNotesTest, ASecondNoteAtTheSameTimestampIsRefusedAndTheFirstStays)
{
    const NoteRecord first = add(1500, QStringLiteral("First"));
    EXPECT_FALSE(notes->addNewNote(NoteRecord(-1, 1500, QStringLiteral("Second"))).has_value());
    EXPECT_EQ(notes->findNotesForTimeRange(TimeRange::withBounds(0, 5000)), QList<NoteRecord>{first});
}

TEST_F(DatabaseNotesTest, EditingChangesTheTextOnlyAndARemovedNoteCannotBeEdited)
{
    const NoteRecord note = add(1500, QStringLiteral("Draft"));
    const std::optional<NoteRecord> edited = notes->setNote(note, QStringLiteral("Final, with 'quotes'"));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(*edited, NoteRecord(note.databaseId(), 1500, QStringLiteral("Final, with 'quotes'")));
    EXPECT_EQ(note.text(), QStringLiteral("Draft"));
    EXPECT_FALSE(notes->setNote(note, QString()).has_value());

    EXPECT_TRUE(notes->removeNote(note));
    EXPECT_TRUE(notes->removeNote(note));
    EXPECT_FALSE(notes->setNote(note, QStringLiteral("Too late")).has_value());
    EXPECT_TRUE(notes->findNotesForTimeRange(TimeRange::withBounds(0, 5000)).isEmpty());
}

TEST_F(DatabaseNotesTest, AFreedTimestampTakesANewNote)
{
    const NoteRecord note = add(1500, QStringLiteral("Old"));
    EXPECT_TRUE(notes->removeNote(note));
    const NoteRecord replacement = add(1500, QStringLiteral("New"));
    EXPECT_NE(replacement.databaseId(), -1);
    EXPECT_EQ(notes->findNotesForTimeRange(TimeRange::withBounds(1500, 1500)), QList<NoteRecord>{replacement});
}

} // namespace
