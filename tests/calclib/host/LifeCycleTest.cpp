#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/MesESN.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

const QString kPreparation = QStringLiteral(
    "Для работы программы требуется предварительная подготовка. Воспользуйтесь пунктом "
    "<Cогласование данных>.");

// The withholdings of the year of the library's current person.
Money yearWithholdings() {
    return ::SumYderForKod(QStringLiteral("1"), 1, 12);
}

}  // namespace

// Without [Main] OtchGod the create opens the 2004 folder of the sample; the library keeps
// its own module and globals, so the host's copy stays untouched.
TEST(LifeCycle, CreateWithoutYearKeyOpensYear2004) {
    MELTA_IN_PROGRAM_FOLDER(
        [](const QString& folder) { test::SetIniKey(folder, QStringLiteral("OtchGod"), {}); });
    ModalAnswers answers;
    EXPECT_TRUE(::MeltaDataModCreat());
    EXPECT_TRUE(answers.messages().isEmpty());
    ASSERT_TRUE(::SpisGoTo(1));
    EXPECT_EQ(yearWithholdings(), Money::fromInt(42000 * 4 / 10 * 12));
    EXPECT_FALSE(melta::SpisDModule) << "the host's module is not the library's";
    EXPECT_TRUE(melta::sPathProg.isEmpty());
    EXPECT_TRUE(melta::sOtchGod.isEmpty());
    ::MeltaDataModDestroy();
    EXPECT_FALSE(::SpisGoTo(1)) << "no module after the destroy";
}

// A year without its folder: the warning once per create, a false status, no crash; a
// caller that goes on gets the engine's error, shown once, and no figure.
TEST(LifeCycle, MissingYearFolderWarnsOncePerCreate) {
    MELTA_IN_PROGRAM_FOLDER(
        [](const QString& folder) { test::SetIniKey(folder, QStringLiteral("OtchGod"), "12"); });
    ModalAnswers answers;
    EXPECT_FALSE(::MeltaDataModCreat());
    // The cause (the table that cannot be opened) first, then what to do.
    ASSERT_EQ(answers.messages().size(), 1);
    const QStringList lines = answers.messages()[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << answers.messages()[0].toStdString();
    EXPECT_FALSE(lines[0].trimmed().isEmpty());
    EXPECT_EQ(lines[1], kPreparation);
    EXPECT_THROW(::SpisGoTo(1), Ml04Error);
    TRecOneMesESN r;
    EXPECT_THROW(::OneMenAllMesESN(12, 1, r), Ml04Error);
    EXPECT_THROW(::OneManListStaj(1, 12, 1), Ml04Error);
    ASSERT_EQ(answers.messages().size(), 2) << "the engine's message once";
    EXPECT_FALSE(answers.messages()[1].isEmpty());
    EXPECT_FALSE(::MeltaDataModCreat());
    EXPECT_EQ(answers.messages().size(), 3);
    ::MeltaDataModDestroy();
}

TEST(LifeCycle, DestroyWithoutCreateDoesNothing) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ::MeltaDataModDestroy();
    ::MeltaDataModDestroy();
    EXPECT_FALSE(::SpisGoTo(1));
    ModalAnswers answers;
    EXPECT_TRUE(::MeltaDataModCreat());
    EXPECT_TRUE(::SpisGoTo(1));
    ::MeltaDataModDestroy();
}

// A second create keeps the module and its open tables: the current person stays.
TEST(LifeCycle, SecondCreateReusesTheModule) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(1));
    const Money first = yearWithholdings();
    ASSERT_TRUE(::SpisGoTo(3));
    const Money third = yearWithholdings();
    ASSERT_NE(first, third);
    ASSERT_TRUE(::MeltaDataModCreat());
    EXPECT_EQ(yearWithholdings(), third);
    ::MeltaDataModDestroy();
    ASSERT_TRUE(::MeltaDataModCreat());
    // A fresh module stands on the first card in name order, not on the third.
    EXPECT_NE(yearWithholdings(), third) << "a create after a destroy starts afresh";
    ::MeltaDataModDestroy();
}

// The library exports its 37 functions and no other symbol of its own.
TEST(ExportTable, ExactlyTheThirtySevenNames) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    test::ProgramFolder() + QStringLiteral("/libMl04_Dll.so")});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 3) {
            continue;
        }
        const QString name = QString::fromLatin1(parts.last());
        // Symbols the linker defines for every shared object.
        if (name == QLatin1String("__bss_start") || name == QLatin1String("_edata") ||
            name == QLatin1String("_end")) {
            continue;
        }
        names << name;
    }
    names.sort();
    QStringList expected{
        "SumAllMen",         "IsRegress",       "RecESN_andVmen",    "MesLastDox",
        "YslovFSS",          "IsMan",           "OpenApTableSprDok", "NamePasp",
        "DoxOneMes",         "SumYderForKod",   "YslovVed",          "YslovKvit",
        "GetListSumNY",      "OneMenNY",        "OneMenAllMes",      "OneMenRecSZV4",
        "IsKladr",           "NachPFRGod",      "IsLgotStajSZVK",    "IsLgotStaj",
        "OneManListStaj",    "CloseBaseForPF",  "OpenBaseForPF",     "NalYdPredGod",
        "RecManNDFL",        "SpisGoTo",        "OneMenChisl",       "MeltaDataModDestroy",
        "MeltaDataModCreat", "Stroka2",         "InitArr12",         "CloseBaseForESN",
        "SumRecEsn",         "OneMenAllMesESN", "OpenBaseForESN",    "InitRecOneMesESN",
        "YslovBild"};
    ASSERT_EQ(expected.size(), 37);
    expected.sort();
    EXPECT_EQ(names, expected);
}
