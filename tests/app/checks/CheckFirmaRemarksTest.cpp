// The remarks of the requisites check that depend on the INN's length and on the version.
#include "ChecksFixture.h"

#include "app/CheckFirma.h"
#include "core/allvar.h"

using namespace melta;

namespace {

// setFirma writes the requisites into the first row of the table, and check runs CheckFirma on
// that row and returns the lines of its protocol.
class CheckFirmaRemarks : public test::ChecksFixture {
protected:
    QStringList check() {
        xbase::Table& t = spis->ApTFirma.table();
        t.first();
        return protocolOf([&] { return CheckFirma(t); });
    }
    void setFirma(const QString& inn, const QString& kpp) {
        xbase::Table& t = spis->ApTFirma.table();
        t.first();
        t.edit();
        t.setString(u"INN", inn);
        t.setString(u"KOD_PRICH", kpp);
        // The name is the same in each case, so the remarks differ by the INN and KPP alone.
        t.setString(u"NAME", QStringLiteral("ИВАНОВ,ИВАН,ИВАНОВИЧ"));
        t.post();
    }
};

}  // namespace

TEST_F(CheckFirmaRemarks, KppByTheLengthOfTheInn) {
    // Nine digits and a check digit make an INN of ten, which needs a KPP; ten digits and two
    // check digits make one of twelve, which must have none.
    setFirma(demo::innWithCheck("770708389"), QString());
    EXPECT_EQ(check(), (QStringList{">>>Ошибка в коде причины постановки на учет (КПП)",
                                    "Протокол проверки реквизитов организации"}));
    setFirma(demo::innWithCheck("7707083893"), QStringLiteral("770701001"));
    EXPECT_EQ(check(), (QStringList{">>>Излишне указан код причины постановки на учет (КПП)",
                                    "Протокол проверки реквизитов организации"}));
    setFirma(demo::innWithCheck("7707083893"), QString());
    // Without remarks the protocol is empty, even of its title line.
    EXPECT_EQ(check(), QStringList());
}

TEST_F(CheckFirmaRemarks, TheVersionMustServeTheReportingYear) {
    // Both values are global, so they are kept here and put back before the result is checked.
    const int version = iVersProg;
    const QString year = sOtchGod;
    // 409 is shown as 4.09 and serves 2004, so the year 2005 must bring the remark.
    iVersProg = 409;
    sOtchGod = QStringLiteral("2005");
    const QStringList lines = check();
    iVersProg = version;
    sOtchGod = year;
    EXPECT_TRUE(
        lines.contains(">>>Настроен отчетный год 2005г. Но версия 4.09 для отчетности за "
                       "2004 год"))
        << lines.join('\n').toStdString();
}
