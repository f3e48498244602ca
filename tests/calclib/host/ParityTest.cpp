/*
 * Runs the library and the core linked into the test program side by side on the same tables and
 * compares their results person by person. Calls with a bare :: go to the library, those with
 * melta:: to the core. Each side keeps its own module and current person, so both must be moved to
 * the same record before their figures can be compared.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/MesESNTables.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/SumNY.h"
#include "platform/sys/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace melta;
using melta::test::ModalAnswers;

// Every sample person: the library's figures equal those of the host's own copy of the core
// (the code melta_44 runs) over the same folder, for the whole year and for a quarter.
TEST(Parity, LibraryFiguresEqualTheCore) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    CollateInit();
    // The library's create sets up only the library's globals; the host's settings, module and
    // card table are prepared here by hand.
    OpenProgramSettings(sys::programFolder());
    SpisDModule = std::make_unique<TSpisDModule>();
    SpisDModule->ApTableSpis.open();
    xbase::Table& spis = SpisDModule->ApTableSpis.table();
    const int count = static_cast<int>(demo::demoPersons().size());
    int withIncome = 0;
    for (int rec = 1; rec <= count; ++rec) {
        ASSERT_TRUE(::SpisGoTo(rec));
        spis.goTo(static_cast<std::uint32_t>(rec));
        SpisNdflSource source(*SpisDModule);
        const QString key = source.card().key;
        const QString who = spis.asString(u"SURNAME").trimmed();
        // Pairs are (last, first), the argument order of the calls below: {12, 1} is the whole
        // year, {6, 4} the second quarter.
        for (const auto& [last, first] : {std::pair{12, 1}, std::pair{6, 4}}) {
            TRecOneMesESN lib, core;
            ::OneMenAllMesESN(last, first, lib);
            melta::OneMenAllMesESN(last, first, core);
            for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
                EXPECT_EQ(lib[k], core[k]) << who.toStdString() << " ESN " << k;
            }
            TRecOneMesNDFL libNdfl, coreNdfl;
            ::OneMenAllMes(key, last, first, libNdfl);
            melta::OneMenAllMes(source, key, last, first, coreNdfl);
            // Comparing the whole record covers its fields without naming them, so a message tells
            // the person and period but not the field.
            EXPECT_EQ(std::memcmp(&libNdfl, &coreNdfl, sizeof libNdfl), 0)
                << who.toStdString() << " NDFL " << last;
            Money libAcc, libWith, coreAcc, coreWith;
            ::OneMenNY(last, first, libAcc, libWith);
            melta::OneMenNY(source, last, first, coreAcc, coreWith);
            EXPECT_EQ(libAcc, coreAcc) << who.toStdString();
            EXPECT_EQ(libWith, coreWith) << who.toStdString();
            // Counted in the whole-year pass only, so a person adds one at most.
            if (last == 12 && !lib[13].isZero()) {
                ++withIncome;
            }
        }
        EXPECT_EQ(::MesLastDox(key, spis.asDate(u"DATA_OUT")),
                  melta::MesLastDox(source, key, spis.asDate(u"DATA_OUT")))
            << who.toStdString();
    }
    // Guards against an empty agreement: two sides that both return zeros would pass the
    // comparisons above.
    EXPECT_EQ(withIncome, count);
    SpisDModule.reset();
    ::MeltaDataModDestroy();
}
