/*
 * Prepares the state that the pack's unit tests start from, and builds the dates and periods they
 * feed in. The fixture starts the report program in a temporary folder, resets the run globals and
 * only then sets its own values, since the reset would clear them. Tests change those globals
 * freely, and the reset in TearDown keeps the changes from reaching the next test.
 */
#pragma once
// A program folder with MELTA.INI and the run state of a small pack, and the records of its
// persons built in code.
#include "core/CommVar.h"
#include "core/LibRecords.h"
#include "platform/ini/IniFile.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/Szv4Records.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

// Lets gtest print a QString as readable text in failures. It finds the function through the
// namespace of QString, hence the Qt namespace macros around it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

inline double dayOf(int y, int m, int d) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// An invalid date is stored as 0, which is how a test builds a period without an end.
inline melta::TStajPeriod period(QDate begin, QDate end, const char* ysl = "",
                                 const char* vsKod = "", const char* posKod = "") {
    melta::TStajPeriod p{};
    p.Begin = begin.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(begin)) : 0;
    p.End = end.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(end)) : 0;
    p.Ysl.assign(QString::fromUtf8(ysl));
    p.VsKod.assign(QString::fromUtf8(vsKod));
    p.PosKod.assign(QString::fromUtf8(posKod));
    return p;
}

class Szv4PackFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        melta::StartReportProgram(dir_.path());
        melta::ResetPfrRun();
        melta::sVersOtch = QStringLiteral("3.33");
        melta::NomPachPF = 7;
        melta::DateSostPF = static_cast<int>(dayOf(2005, 2, 15));
        melta::GodPF = 2004;
        melta::KatPF = QStringLiteral("НР");
        melta::TipFormPF = 0;
        melta::VidKorrPF = 2;
        // Written after the start above, which has to set up ProgIni first.
        melta::ProgIni->writeString("Main", "sPathGNI", "a:\\");
    }
    void TearDown() override { melta::ResetPfrRun(); }

    // The double space, the spaced hyphen and the quotes are there on purpose: they must be
    // cleaned before the name reaches the file.
    static melta::PfFirma firma() {
        return {QStringLiteral("087-001-012345"), QStringLiteral("7701234567"),
                QStringLiteral("770101001"), QStringLiteral("ООО  \"Ромашка - Сервис\"")};
    }

    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
