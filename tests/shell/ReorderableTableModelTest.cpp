// The base of the tables whose rows are put in order by dragging: what a drag carries, which drops
// move a row, and when the table reads its rows again.
#include "shell/base/ReorderableTableModel.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The one type this table's drags carry; a drop with only another type is refused, as the
// plain-text drop further down shows.
constexpr const char* lettersType = "com.pelinor.zentalo.test-letters";

// One column of letters; drops are taken on every line between and around the rows.
class LettersTableModel : public ReorderableTableModel {
public:
    // The table reads the test's own list by reference, so the tests can change the letters behind
    // its back; it starts with the list's size as its row count.
    explicit LettersTableModel(QStringList& letters)
        : ReorderableTableModel(lettersType, int(letters.size())), m_letters(letters)
    {
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        // Rows past the list's end give nothing, in case the list is shorter than the rows the
        // table last read.
        if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_letters.size())
            return {};
        return m_letters.at(index.row());
    }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                         const QModelIndex& parent) const override
    {
        return action == Qt::MoveAction && !parent.isValid() && row >= 0 && row <= rows() && draggedRow(data) >= 0;
    }

    // The one row that cannot be dragged; -1 leaves every row free.
    int lockedRow = -1;

protected:
    int readRows() override { return int(m_letters.size()); }
    bool canDragRow(int row) const override { return row != lockedRow; }
    // A drop on the dragged row's own lines moves nothing.
    bool moveDraggedRow(int from, int to) override
    {
        if (to == from || to == from + 1)
            return false;
        m_letters.move(from, to > from ? to - 1 : to);
        return true;
    }

private:
    QStringList& m_letters;
};

class ReorderableTableModelTest : public ::testing::Test {
protected:
    std::unique_ptr<QMimeData> dragOf(int row) const
    {
        return std::unique_ptr<QMimeData>(table.mimeData({table.index(row, 0)}));
    }

    QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    LettersTableModel table{letters};
    // Declared after the table, so it is made once the table exists; it checks the model's rules
    // on each change and stops the test at the first break.
    QAbstractItemModelTester tester{&table, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ReorderableTableModelTest, ADropMovesTheDraggedRowToTheDropLineAndShowsTheNewOrder)
{
    EXPECT_EQ(table.mimeTypes(), QStringList{QString::fromLatin1(lettersType)});
    EXPECT_EQ(table.supportedDragActions(), Qt::MoveAction);
    EXPECT_EQ(table.supportedDropActions(), Qt::MoveAction);
    EXPECT_EQ(table.flags(QModelIndex()), Qt::ItemIsDropEnabled);
    EXPECT_EQ(table.flags(table.index(1, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);

    const std::unique_ptr<QMimeData> drag = dragOf(0);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->data(QString::fromLatin1(lettersType)), QByteArray("0"));
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    EXPECT_TRUE(table.dropMimeData(drag.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    EXPECT_EQ(letters.join(QString()), QStringLiteral("BCAD"));
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(table.data(table.index(2, 0)).toString(), QStringLiteral("A"));

    // Past the last row: to the end.
    EXPECT_TRUE(table.dropMimeData(dragOf(1).get(), Qt::MoveAction, 4, 0, QModelIndex()));
    EXPECT_EQ(letters.join(QString()), QStringLiteral("BADC"));
}

TEST_F(ReorderableTableModelTest, NothingMovesWithoutADragTheTableTakes)
{
    table.lockedRow = 2;
    EXPECT_EQ(dragOf(2), nullptr);
    EXPECT_EQ(table.mimeData({}), nullptr);
    EXPECT_EQ(table.mimeData({QModelIndex()}), nullptr);

    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QMimeData foreign;
    foreign.setData(QStringLiteral("text/plain"), QByteArray("1"));
    EXPECT_FALSE(table.dropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    QMimeData notARow;
    notARow.setData(QString::fromLatin1(lettersType), QByteArray("first"));
    EXPECT_FALSE(table.dropMimeData(&notARow, Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(table.dropMimeData(dragOf(0).get(), Qt::CopyAction, 3, 0, QModelIndex()));
    EXPECT_EQ(resets.size(), 0);

    // A drop the table takes but the list refuses shows the list again, unchanged.
    EXPECT_FALSE(table.dropMimeData(dragOf(1).get(), Qt::MoveAction, 2, 0, QModelIndex()));
    // The refused drop still resets the table, once.
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(letters.join(QString()), QStringLiteral("ABCD"));
}

TEST_F(ReorderableTableModelTest, RowsAreReadAgainOnlyAfterAChangeRunThroughTheTable)
{
    letters.append(QStringLiteral("E"));
    // E is not seen: the table keeps the count it last read.
    EXPECT_EQ(table.rowCount(), 4);
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    // The change runs inside reloadWith, then the rows are read again. ABCDE less A is four rows,
    // with E at index 3.
    table.reloadWith([this] { letters.removeFirst(); });
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.data(table.index(3, 0)).toString(), QStringLiteral("E"));
    EXPECT_EQ(table.rowCount(table.index(0, 0)), 0);
}

} // namespace
