/*
 * Checks how the viewer's start arguments become a report path and table bindings.
 * ViewerCommandLine takes up to five arguments strictly by position, and reportPath() then
 * resolves the report name against the current folder. ValueTable separately turns a folder and
 * table name into a file under the program folder. The last two tests rely on a ProgramFolder
 * fixture that must outlive the lookups.
 */
#include "ViewerFixture.h"

#include "viewer/ValueTable.h"
#include "viewer/ViewerCommandLine.h"

#include <QFileInfo>

using namespace melta::viewer;

TEST(ViewerCommandLine, ArgumentsByPosition) {
    struct Case {
        QStringList arguments;
        ViewerCommandLine expected;
    };
    // Missing trailing arguments leave their fields empty, and a sixth argument is ignored without
    // disturbing the first five.
    const Case cases[] = {
        {{}, {}},
        {{"spis.frp"}, {"spis.frp", "", "", "", ""}},
        {{"ved.frp", "Work\\", "FSS4.dbf"}, {"ved.frp", "Work\\", "FSS4.dbf", "", ""}},
        {{"ved.frp", "Work\\", "AV_ESN.dbf", "Work\\", "AV_ALL.dbf"},
         {"ved.frp", "Work\\", "AV_ESN.dbf", "Work\\", "AV_ALL.dbf"}},
        {{"a.frp", "W\\", "y.dbf", "W\\", "b.dbf", "extra"},
         {"a.frp", "W\\", "y.dbf", "W\\", "b.dbf"}},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine line = ViewerCommandLine::fromArguments(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(line.fileName, c.expected.fileName);
        EXPECT_EQ(line.yFolder, c.expected.yFolder);
        EXPECT_EQ(line.yTable, c.expected.yTable);
        EXPECT_EQ(line.bFolder, c.expected.bFolder);
        EXPECT_EQ(line.bTable, c.expected.bTable);
    }
}

TEST(ViewerCommandLine, ReportNameIsTakenFromTheCurrentFolder) {
    melta::viewer::fixture::ProgramFolder folder;
    // The current folder belongs to the whole process, so it is put back before the first
    // expectation.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.dir.path());
    const ViewerCommandLine relative = ViewerCommandLine::fromArguments({"VED.FRP"});
    const ViewerCommandLine absolute = ViewerCommandLine::fromArguments({folder.frp()});
    // Has to be resolved while the fixture's folder is still current; after the restore the bare
    // name would point elsewhere.
    const QString relativePath = relative.reportPath();
    QDir::setCurrent(before);
    EXPECT_EQ(QFileInfo(relativePath).canonicalFilePath(),
              QFileInfo(folder.frp()).canonicalFilePath());
    // Resolved after the restore on purpose: a full path comes back unchanged whatever folder is
    // current.
    EXPECT_EQ(absolute.reportPath(), folder.frp());
    EXPECT_TRUE(ViewerCommandLine{}.reportPath().isEmpty());
}

TEST(ValueTableBinding, FolderAndTableAreFoundUnderTheProgramFolder) {
    melta::viewer::fixture::ProgramFolder folder;
    // Work\ and av_esn.DBF as the callers spell them find work/AV_ESN.dbf.
    const ValueTable y(QStringLiteral("Work\\"), QStringLiteral("av_esn.DBF"));
    EXPECT_TRUE(y.isBound());
    EXPECT_EQ(y.path(), folder.yellowTable());
    // A folder without a table name binds nothing, and the path stays empty instead of naming the
    // folder.
    const ValueTable none(QStringLiteral("Work\\"), QString());
    EXPECT_FALSE(none.isBound());
    EXPECT_TRUE(none.path().isEmpty());
}
