/*
 * Checks how the report program starts on a folder and how its data module then finds and walks
 * the tables. The start takes the year from the settings file, the module derives its table paths
 * from that year, and the code lookups search tables of the same folder. Folder and year are
 * process-wide, so each test starts the program on its own temporary folder before it builds a
 * module, and clears the folder at the end.
 */
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace melta;

namespace {

// An empty code writes no file at all, which lets the start meet a folder without settings. The
// IniFile is a temporary and is gone by the end of the statement, before the program start reads
// the file.
void writeYear(const QString& folder, const QString& otchGod) {
    if (!otchGod.isEmpty()) {
        ini::IniFile(folder + QStringLiteral("/MELTA.INI"))
            .writeString(QStringLiteral("Main"), QStringLiteral("OtchGod"), otchGod);
    }
}

}  // namespace

TEST(ReportProgramStart, YearDefaultsTo2003AndIsNeverWrittenBack) {
    struct Case {
        QString otchGod;
        QString year;
        QString yearFolder;
    };
    // The stored code counts years from 1998: 6 gives 2004 and 0 gives 1998, whose tables lie in
    // work itself and not in a YEAR folder. Without a code the year is 2003.
    const Case cases[] = {
        {{}, "2003", "work/YEAR2003"}, {"6", "2004", "work/YEAR2004"}, {"0", "1998", "work"}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeYear(dir.path(), c.otchGod);
        StartReportProgram(dir.path());
        EXPECT_EQ(sOtchGod, c.year);
        EXPECT_EQ(QFile::exists(dir.path() + QStringLiteral("/MELTA.INI")), !c.otchGod.isEmpty())
            << "nothing is written at start";
        // Only work is made here; the year folder below it has to exist once the module is built.
        QDir(dir.path()).mkdir(QStringLiteral("work"));
        TDModOtch module;
        EXPECT_TRUE(QDir(dir.path() + QLatin1Char('/') + c.yearFolder).exists());
        EXPECT_EQ(module.ApTSpis.realPath(),
                  dir.path() + QLatin1Char('/') + c.yearFolder + QStringLiteral("/SPIS.DBF"));
        EXPECT_EQ(module.ApTInval.realPath(),
                  dir.path() + QLatin1Char('/') + c.yearFolder + QStringLiteral("/INVAL.DBF"));
    }
    sys::setProgramFolder(QString());
}

TEST(ReportDataModule, EveryMoveOfSpisSelectsThePersonInTheLibrary) {
    QTemporaryDir dir;
    StartReportProgram(dir.path());
    demo::buildDemoFolder(dir.path());
    // Started a second time so that the start sees the folder as the demo data has filled it.
    StartReportProgram(dir.path());
    TDModOtch module;
    QList<int> selected;
    module.onSpisScroll = [&](int recNo) {
        selected << recNo;
        // The answer of the callback is what lastSelectOk() reports: record 3 is refused, and the
        // later moves turn the result back to true.
        return recNo != 3;
    };
    module.ApTSpis.open();
    xbase::Table& spis = module.ApTSpis.table();
    module.spisGoTo(3);
    EXPECT_FALSE(module.lastSelectOk());
    module.spisFirst();
    // Read from the table and not assumed to be 1, since the first row in the table's order need
    // not be the first record.
    const int first = static_cast<int>(spis.recNo());
    module.spisNext();
    EXPECT_EQ(selected, (QList<int>{3, first, static_cast<int>(spis.recNo())}));
    EXPECT_TRUE(module.lastSelectOk());

    // The lookups of the same folder.
    EXPECT_EQ(KodRegionByName(QStringLiteral("Москва г")), 77) << "the home region, no search";
    // An empty or unknown name is an ordinary answer, 0 or an empty code, and not an error; only a
    // table that cannot be read throws.
    EXPECT_EQ(KodRegionByName(QString()), 0);
    EXPECT_EQ(KodRegionByName(QStringLiteral("Нет такого региона")), 0);
    EXPECT_EQ(KodDocByPens(QStringLiteral("ПАСПОРТ РОССИИ")), QStringLiteral("21"));
    EXPECT_EQ(KodDocByPens(QString()), QString());
    xbase::Table docs;
    docs.open(sys::resolvePath(QStringLiteral("ank\\DOCUM.DBF")), xbase::OpenMode::ReadOnly);
    docs.last();
    const QString pens = docs.asString(u"KOD_PENS").trimmed();
    const QString kod = docs.asString(u"KOD");
    docs.close();
    // The last row of the table is looked up by its own name and must give its own code. A blank
    // name or the passport already checked would prove nothing new.
    if (!pens.isEmpty() && pens != QStringLiteral("ПАСПОРТ РОССИИ")) {
        EXPECT_EQ(KodDocByPens(pens), kod);
    }
    sys::setProgramFolder(QString());
}

// A code is never made up from a failure: the engine's error reaches the form's run.
TEST(ReportDataModule, LookupsWithoutTheirTablesThrowTheEngineError) {
    QTemporaryDir dir;
    // The folder gets its settings but no tables. The region asked for below is not the home one,
    // which would be answered without a search.
    writeYear(dir.path(), QStringLiteral("6"));
    StartReportProgram(dir.path());
    EXPECT_THROW(KodDocByPens(QStringLiteral("ВОЕННЫЙ БИЛЕТ")), xbase::XbaseError);
    EXPECT_THROW(KodRegionByName(QStringLiteral("Тверская обл")), xbase::XbaseError);
    sys::setProgramFolder(QString());
}
