// Failures inside the library reach the host as Ml04Error with the engine's message, shown
// to the user once for the run, and never as a figure.

#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

QString yearFile(const QString& name) {
    return sys::resolvePath(test::ProgramFolder(), test::kYearFolder + name);
}

// Overwrites a file in place (the library keeps it open) with bytes no reader accepts.
void damage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    const QByteArray junk(static_cast<int>(f.size()), '\xA5');
    ASSERT_EQ(f.write(junk), junk.size());
    f.close();
}

// The message of the failure of body, empty when it did not fail.
template <typename Body>
QString failureOf(Body&& body) {
    try {
        body();
    } catch (const Ml04Error& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(LibraryFailure, DamagedIncomeIndexIsReportedOnceAndGivesNoFigure) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int rec = test::DemoRecNo(QStringLiteral("ПЕТРОВА"));
    ASSERT_TRUE(::SpisGoTo(rec));
    damage(yearFile(QStringLiteral("dox_fiom.ntx")));
    TRecOneMesESN r;
    const QString message = failureOf([&] { ::OneMenAllMesESN(12, 1, r); });
    ASSERT_FALSE(message.isEmpty()) << "no failure";
    EXPECT_TRUE(message.contains(QStringLiteral("dox_fiom.ntx"), Qt::CaseInsensitive))
        << message.toStdString();
    EXPECT_EQ(answers.messages(), QStringList{message});
    // A second failure of the same run is thrown but not shown again.
    TRecOneMesNDFL n;
    EXPECT_FALSE(failureOf([&] { ::RecManNDFL(1, 12, n); }).isEmpty());
    EXPECT_EQ(answers.messages().size(), 1);
    ::MeltaDataModDestroy();
}

// The report programs close the ESN tables after their loops and open them again: another
// program that took MES_ESN for itself in between stops the calculation with the name of
// the table.
TEST(LibraryFailure, TableLockedByAnotherProgramIsReported) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ::CloseBaseForESN();
    xbase::Table other;  // an open file description of its own, as another program has
    other.open(yearFile(QStringLiteral("MES_ESN.DBF")), xbase::OpenMode::Exclusive);
    const QString message = failureOf([] { ::OpenBaseForESN(); });
    EXPECT_TRUE(message.contains(QStringLiteral("MES_ESN"), Qt::CaseInsensitive))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("другой программой"))) << message.toStdString();
    EXPECT_EQ(answers.messages(), QStringList{message});
    other.close();
    ::MeltaDataModDestroy();
    // A new run shows its first failure again.
    ASSERT_TRUE(::MeltaDataModCreat());
    Money ins, fund;
    EXPECT_FALSE(failureOf([&] { ::NachPFRGod(QStringLiteral("1 ="), ins, fund); }).isEmpty());
    EXPECT_EQ(answers.messages().size(), 2);
    ::MeltaDataModDestroy();
}

// A person with no rows is no failure: zero is the figure, and no message.
TEST(LibraryFailure, PersonWithoutRowsIsNoFailure) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(QStringLiteral("ПЕТРОВА"))));
    Money sum = Money::fromInt(1);
    EXPECT_TRUE(failureOf([&] { sum = ::SumYderForKod(QStringLiteral("ZZ"), 1, 12); }).isEmpty());
    EXPECT_EQ(sum, Money()) << "no withholding of that code";
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join('|').toStdString();
    ::MeltaDataModDestroy();
}
