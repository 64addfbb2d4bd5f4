// The projects list's drag and drop, at the model: what a drag carries, which drop lines are taken,
// and the order that is stored after a move.
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "projects/ProjectsTableModel.h"
#include "projects/ProjectsViewModel.h"
#include "shell/kit/CustomTableRow.h"
#include "tracking/Model.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Active A, B, C and archived D, E: rows 0 heading, 1 A, 2 B, 3 C, 4 heading, 5 D, 6 E.
class ProjectsTableModelTest : public ::testing::Test {
protected:
    // Three active projects are built before the two archived ones, so the store numbers them A0
    // to E4 in one run across both groups. The view model and the table are created only after
    // that, over the filled store. A failed ASSERT returns from SetUp, and gtest then skips the
    // test body.
    void SetUp() override
    {
        for (const char* title : {"A", "B", "C"})
            ASSERT_TRUE(build.project(QString::fromLatin1(title)));
        for (const char* title : {"D", "E"})
            ASSERT_TRUE(build.project(QString::fromLatin1(title), QStringLiteral("#336699"), true));
        projects = std::make_unique<ProjectsViewModel>(model);
        table = std::make_unique<ProjectsTableModel>(*projects);
        // In Fatal mode the tester checks the table when it is created and on each change signal,
        // and aborts at the first inconsistency.
        tester = std::make_unique<QAbstractItemModelTester>(table.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // What a drag of that row carries; none when the row cannot be dragged.
    std::unique_ptr<QMimeData> drag(int row) const
    {
        // mimeData returns a new object that the caller owns, so it is wrapped at once; for a
        // heading it returns null, and the empty pointer compares equal to nullptr.
        return std::unique_ptr<QMimeData>(table->mimeData({table->index(row, 0)}));
    }

    // The stored order, as the store gives it in manual order: "A B C | D E".
    QString storedOrder()
    {
        // Reads the store rather than the table, so a test sees what a move saved; each entry is
        // the title followed by its stored position, such as A0.
        QStringList active;
        QStringList archived;
        for (const ProjectRecord& project : model.findActiveProjects(true))
            active << QStringLiteral("%1%2").arg(project.title()).arg(project.position());
        for (const ProjectRecord& project : model.findActiveProjects(false))
            archived << QStringLiteral("%1%2").arg(project.title()).arg(project.position());
        return active.join(QLatin1Char(' ')) + QStringLiteral(" | ") + archived.join(QLatin1Char(' '));
    }

    // Members are initialised in declaration order, so the fixture exists before start() hands out
    // the model. At teardown the tester and the table are destroyed before the view model they
    // were built from.
    ModelFixture fixture;
    Model& model = fixture.start();
    ModelBuilder build{model};
    std::unique_ptr<ProjectsViewModel> projects;
    std::unique_ptr<ProjectsTableModel> table;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// from is the dragged row; to is the row passed to the drop calls with column 0 and an invalid
// parent, which means a gap between lines, not a row.
struct DropCase {
    const char* name;
    int from;
    int to;
    // The stored order after the drop; empty when the drop is refused.
    const char* order;
};

class ProjectsDropTest : public ProjectsTableModelTest, public ::testing::WithParamInterface<DropCase> {};

} // namespace

TEST_F(ProjectsTableModelTest, HeadingsAreNeitherSelectedNorDraggedAndADragCarriesTheRowAsText)
{
    ASSERT_EQ(table->rowCount(), 7);
    for (const int heading : {0, 4}) {
        EXPECT_TRUE(table->index(heading, 0).data(CustomTableRow::GroupRowRole).toBool());
        EXPECT_FALSE(table->flags(table->index(heading, 0)) & Qt::ItemIsSelectable);
        EXPECT_EQ(drag(heading), nullptr);
    }
    EXPECT_EQ(table->index(0, 0).data().toString(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(table->index(4, 0).data().toString(), QStringLiteral("ARCHIVED"));
    EXPECT_EQ(table->index(2, 0).data().toString(), QStringLiteral("B"));
    EXPECT_EQ(table->index(2, 0).data(ProjectsTableModel::SubtitleRole).toString(), QStringLiteral("Rules: 0"));
    EXPECT_TRUE(table->flags(table->index(2, 0)) & Qt::ItemIsDragEnabled);

    const std::unique_ptr<QMimeData> carried = drag(2);
    ASSERT_TRUE(carried);
    // The payload is the dragged row's number as decimal text, under the list's own format rather
    // than plain text.
    EXPECT_EQ(carried->data(QStringLiteral("com.pelinor.zentalo.projects")), QByteArray("2"));
}

// Stripes alternate over project rows only, counted across both groups with headings skipped. A to
// E are projects 0 to 4, so the odd ones get a background: B at row 2 and D at row 5.
TEST_F(ProjectsTableModelTest, StripesFollowEachGroupAndTheFirstProjectHasNone)
{
    QList<int> striped;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->index(row, 0).data(Qt::BackgroundRole).isValid())
            striped << row;
    }
    EXPECT_EQ(striped, (QList<int>{2, 5}));
}

// For each line, canDropMimeData and dropMimeData must give the same answer, and a refused drop
// must leave the stored order as it started.
TEST_P(ProjectsDropTest, MovesWithinAGroupAndRefusesEveryOtherLine)
{
    const DropCase& drop = GetParam();
    ASSERT_EQ(storedOrder(), QStringLiteral("A0 B1 C2 | D3 E4"));
    const std::unique_ptr<QMimeData> carried = drag(drop.from);
    ASSERT_TRUE(carried);
    const bool expected = QString::fromLatin1(drop.order) != QString();
    EXPECT_EQ(table->canDropMimeData(carried.get(), Qt::MoveAction, drop.to, 0, {}), expected);
    EXPECT_EQ(table->dropMimeData(carried.get(), Qt::MoveAction, drop.to, 0, {}), expected);
    EXPECT_EQ(storedOrder(), expected ? QString::fromLatin1(drop.order) : QStringLiteral("A0 B1 C2 | D3 E4"));
}

INSTANTIATE_TEST_SUITE_P(Lines, ProjectsDropTest,
                         ::testing::Values(
                             // The project takes the index of the drop line in the shortened list: dropped on the gap
                             // below B, A ends below C.
                             DropCase{"FirstActiveOntoTheGapBelowTheSecond", 1, 3, "B0 C1 A2 | D3 E4"},
                             DropCase{"OntoTheGapJustBelowItselfMovesOneDown", 1, 2, "B0 A1 C2 | D3 E4"},
                             DropCase{"LastActiveToTheTop", 3, 1, "C0 A1 B2 | D3 E4"},
                             DropCase{"ArchivedToTheVeryEnd", 5, 7, "A0 B1 C2 | E3 D4"},
                             DropCase{"ArchivedToTheTopOfItsGroup", 6, 5, "A0 B1 C2 | E3 D4"},
                             DropCase{"OntoItsOwnLine", 2, 2, ""}, DropCase{"AboveTheActiveHeading", 2, 0, ""},
                             DropCase{"OntoTheArchivedHeadingsLine", 1, 4, ""},
                             DropCase{"ActiveIntoTheArchivedGroup", 1, 6, ""}, DropCase{"ActiveToTheVeryEnd", 1, 7, ""},
                             DropCase{"ArchivedIntoTheActiveGroup", 5, 2, ""}, DropCase{"PastTheEnd", 5, 8, ""}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return TestNames::from(info.param.name);
                         });

TEST_F(ProjectsTableModelTest, ADropOnARowOrFromElsewhereIsRefused)
{
    const std::unique_ptr<QMimeData> carried = drag(1);
    // Row and column -1 with a valid parent mean a drop onto row 3 itself, not into a gap.
    EXPECT_FALSE(table->canDropMimeData(carried.get(), Qt::MoveAction, -1, -1, table->index(3, 0)));
    EXPECT_FALSE(table->canDropMimeData(carried.get(), Qt::CopyAction, 3, 0, {}));
    QMimeData foreign;
    foreign.setText(QStringLiteral("1"));
    EXPECT_FALSE(table->dropMimeData(&foreign, Qt::MoveAction, 3, 0, {}));
    // A payload in the right format that names row 4, the archived heading, is refused even onto a
    // line inside the archived group.
    QMimeData heading;
    heading.setData(QStringLiteral("com.pelinor.zentalo.projects"), "4");
    EXPECT_FALSE(table->dropMimeData(&heading, Qt::MoveAction, 6, 0, {}));
    EXPECT_EQ(storedOrder(), QStringLiteral("A0 B1 C2 | D3 E4"));
}

TEST_F(ProjectsTableModelTest, InAlphabeticalOrderNothingIsDraggedOrDropped)
{
    // The payload is taken while manual order still holds, so after the switch the drop side is
    // tested with a payload the table once produced.
    const std::unique_ptr<QMimeData> carried = drag(1);
    projects->setSortingMode(ProjectsViewModel::alphabeticalSorting);
    table->reload();
    EXPECT_FALSE(table->flags(table->index(1, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(drag(1), nullptr);
    EXPECT_FALSE(table->canDropMimeData(carried.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(table->dropMimeData(carried.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(storedOrder(), QStringLiteral("A0 B1 C2 | D3 E4"));
}
