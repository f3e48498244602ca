// The individual card of a sample person, made by the entry through the library, holds the
// figures that melta_44's own copy of the core gives for that person.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "platform/report/Variables.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"
#include "reports/cards/CardFigures.h"
#include "reports/cards/ReportKartEsn.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace melta;

// Works in two passes: first the entry runs and its card variables are read from the preview, then
// the same person's months are computed directly and put through SetCardMonths. Both sides are
// compared by variable name.
TEST(CardParity, CardFiguresEqualTheCore) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    StartReportProgram(test::ProgramFolder());
    const int recNo = 3;
    QHash<QString, QString> shown;
    test::EntryAnswers answers;
    // The variables are global to the report system, so they are copied while the preview is still
    // up.
    answers.preview = [&shown](report::PreviewWindow*) {
        for (int m = 1; m <= 12; ++m) {
            for (const QString& kind : CardKinds()) {
                for (CardLine line : {CardLine::Month, CardLine::Year}) {
                    const QString name = CardVariableName(kind, line, m);
                    shown.insert(name, report::Variables::global().value(name).toString());
                }
            }
        }
        return true;
    };
    const test::EntryRun run = test::RunEntry([] { ReportKartEsn(recNo); }, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.previews, 1);

    // The direct calculation needs its own setup, in this order: collation, settings, then the
    // data module whose table is opened.
    CollateInit();
    OpenProgramSettings(sys::programFolder());
    SpisDModule = std::make_unique<TSpisDModule>();
    SpisDModule->ApTableSpis.open();
    xbase::Table& spis = SpisDModule->ApTableSpis.table();
    spis.goTo(recNo);
    // An entry month below 1 is raised to 1, so the calculation starts no earlier than January.
    const int first = std::max(1, MesDataIn(spis.asDate(u"DATA_IN")));
    std::array<TRecOneMesESN, 12> months{};
    for (int m = 1; m <= 12; ++m) {
        melta::OneMenAllMesESN(m, first, months[static_cast<std::size_t>(m - 1)]);
    }
    QHash<QString, QString> core;
    SetCardMonths([&core](const QString& n, const QString& v) { core.insert(n, v); }, months, 12);
    // Released before the assertion, which leaves the test at once when it fails.
    SpisDModule.reset();
    // 12 months by 2 lines by 30 kinds gives 720 distinct names.
    ASSERT_EQ(shown.size(), 720);
    int filled = 0;
    for (auto it = core.cbegin(); it != core.cend(); ++it) {
        EXPECT_EQ(shown.value(it.key()), it.value()) << it.key().toStdString();
        filled += it.value().isEmpty() ? 0 : 1;
    }
    // Guards against a comparison that passes because both sides are blank.
    EXPECT_GT(filled, 24);  // a person paid all year: at least Vsego and BaseESN on every line
}
