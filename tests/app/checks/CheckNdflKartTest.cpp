// The NDFL amounts check over a person added to the sample folder with hand-made rows.
#include "ChecksFixture.h"

#include "app/checks/CheckNdflKart.h"

using namespace melta;

namespace {

// Checks the income tax sums of one person whose rows the tests write themselves. SetUp adds the
// card and remembers its record number; income() and deduction() add rows to one table through
// row(), tax() adds the monthly tax to another, and check() runs CheckNdflKart and returns the
// protocol lines. Each helper goes back to the remembered card first, because the check and the
// rows depend on which card is current.
class CheckNdflKartTest : public test::ChecksFixture {
protected:
    void SetUp() override {
        ChecksFixture::SetUp();
        // The tests enter the tax sums by hand, so the automatic NDFL setting is switched off
        // before anything is checked.
        ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bAutoNDFL"), false);
        cards().append();
        cards().setString(u"SURNAME", QStringLiteral("ПЕТРОВ"));
        cards().setString(u"NAME", QStringLiteral("ПЕТР"));
        cards().setString(u"PATRON", QStringLiteral("ПЕТРОВИЧ"));
        cards().setString(u"TAB_N", QStringLiteral("900"));
        cards().setBool(u"AUTOVICH", false);
        cards().setInteger(u"LGOT", 1);
        cards().post();
        // Taken after post(), when the new record has its number.
        card = cards().recNo();
    }
    void income(const char* kod, int month, int summa, const char* skid = "0", int sumSkid = 0) {
        row(true, kod, month, summa, skid, sumSkid);
    }
    void deduction(const char* kod, int month, int summa) { row(false, kod, month, summa, "", 0); }
    // Incomes and deductions share a table and differ by YES_DOX. A deduction row has an empty
    // KOD_SKID and a zero SUM_SKID, as those belong to a deduction tied to an income.
    void row(bool yes, const char* kod, int month, int summa, const char* skid, int sumSkid) {
        // No person key is written to the row below, unlike in tax(), so the right card must be
        // current before the append.
        cards().goTo(card);
        xbase::Table& t = spis->ApTDoxod.table();
        t.append();
        t.setBool(u"YES_DOX", yes);
        t.setString(u"KOD", QString::fromLatin1(kod));
        t.setInteger(u"SUMMA", summa);
        t.setString(u"KOD_SKID", QString::fromLatin1(skid));
        t.setInteger(u"SUM_SKID", sumSkid);
        t.setInteger(u"MES", month);
        // The year is the global sOtchGod at the time of the call; changing it later does not
        // touch rows already written.
        t.setInteger(u"GOD", sOtchGod.toInt());
        t.post();
    }
    // Copies the five key fields from the card, so the card must be posted and current. The sums
    // are passed as text to keep their kopecks as written.
    void tax(int month, const QString& computed, const QString& withheld) {
        cards().goTo(card);
        xbase::Table& t = spis->ApTMes.table();
        t.append();
        for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N", "UNIC"})
            t.setString(QString::fromLatin1(f), cards().asString(QString::fromLatin1(f)));
        t.setInteger(u"MES", month);
        t.setString(u"DOX_MES_IS", computed);
        t.setString(u"DOX_MES_YD", withheld);
        t.post();
        // Kept so that a test can correct this row instead of adding a second one for the same
        // month.
        lastTax = t.recNo();
    }
    QStringList check() {
        cards().goTo(card);
        return protocolOf([this] { return CheckNdflKart(*spis); });
    }

    std::uint32_t card = 0;
    std::uint32_t lastTax = 0;
};

}  // namespace

// The tax on 10000 is 13 %, that is 1300. A sum of 1299.00 is one whole rouble short and is
// reported; 1300.00 leaves no remarks at all.
TEST_F(CheckNdflKartTest, TheTaxIsComparedInWholeRoubles) {
    income("2000", 1, 10000);
    tax(1, "1299.00", "1299.00");
    QStringList lines = check();
    EXPECT_TRUE(lines.contains(">>>Неверно исчислен налог на доходы."))
        << lines.join('\n').toStdString();
    // The trailer names the person key, padded to the field widths.
    EXPECT_EQ(lines.last(), QStringLiteral("Протокол проверки карточки: ") +
                                QStringLiteral("ПЕТРОВ").leftJustified(20) +
                                QStringLiteral("ПЕТР").leftJustified(17) +
                                QStringLiteral("ПЕТРОВИЧ").leftJustified(20) +
                                QStringLiteral("900").leftJustified(8));

    xbase::Table& mes = spis->ApTMes.table();
    // Corrects the January row in place; another row for January would leave the wrong one
    // standing beside it.
    mes.goTo(lastTax);
    mes.edit();
    mes.setString(u"DOX_MES_IS", QStringLiteral("1300.00"));
    mes.setString(u"DOX_MES_YD", QStringLiteral("1300.00"));
    mes.post();
    lines = check();
    EXPECT_EQ(lines, QStringList()) << lines.join('\n').toStdString();
}

// With no rows at all the check reports that there are no sums. Then the computed tax is right,
// 1300.00, but nothing is withheld, which isolates the second remark.
TEST_F(CheckNdflKartTest, NothingToReportAndTaxNotWithheld) {
    EXPECT_TRUE(check().contains(">>>Нет сумм для отчета"));
    income("2000", 1, 10000);
    tax(1, "1300.00", "0");
    EXPECT_TRUE(check().contains(">>>Не удержан подоходный налог"));
}

// The tax of 4350 is 30 % of 14500: 10000 + 5000 less the 500 of deduction 201. The 1000 of
// deduction 503 is not taken off, as it is not allowed to a non-resident.
TEST_F(CheckNdflKartTest, DeductionsOnIncomesOfANonResident) {
    cards().goTo(card);
    set({{"REZIDENT", "F"}});
    income("2000", 1, 10000, "503", 1000);
    income("1530", 1, 5000, "201", 500);
    tax(1, "4350.00", "4350.00");
    const QStringList lines = check();
    EXPECT_TRUE(lines.contains(">>>Для дохода 2000 вычет 503 недопустим для нерезидентов."))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains(">>>Для дохода 1530 вычет 201 недопустим для нерезидентов."));
    // The same deduction gets a second, independent remark, because code 503 does not fit income
    // 2000 for a resident either.
    EXPECT_TRUE(lines.contains(">>>Для кода дохода 2000 код вычета 503 на доход ошибочен."));
}

// Income grows by 10000 a month, so the total reaches 30000 in March and 40000 in April. The
// monthly tax is 13 % of 10000 - 300, that is 1261, which keeps the tax itself correct.
TEST_F(CheckNdflKartTest, ChildDeductionLimitOf2004And2005) {
    int taxed = 0;
    for (int month = 1; month <= 4; ++month) {
        income("2000", month, 10000);
        deduction("101", month, 300);
        taxed += 1261;
        tax(month, "1261.00", "1261.00");
    }
    const QString march = QStringLiteral(
        ">>>В 3-м месяце обнаружен вычет c кодом 101 хотя доход "
        "составил 30000.00");
    QStringList lines = check();
    EXPECT_TRUE(lines.contains(march)) << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.contains(">>>В 4-м месяце обнаружен вычет c кодом 101 хотя доход составил "
                       "40000.00"));
    // The same rows are checked under another year. In 2004 a total of 30000 already draws the
    // remark, in 2005 even 40000 does not.
    sOtchGod = QStringLiteral("2005");
    lines = check();
    EXPECT_FALSE(lines.join('\n').contains("обнаружен вычет c кодом 101"))
        << lines.join('\n').toStdString();
    sOtchGod = QStringLiteral("2004");
}

// 9999 is written as an income and 777 as a deduction, so each unknown code must be reported in
// the words of its own kind.
TEST_F(CheckNdflKartTest, IncomeAndDeductionLinesWithWrongCodesOrSums) {
    income("9999", 1, 1000);
    income("2000", 2, 0, "503", 100);
    deduction("777", 1, 400);
    const QStringList lines = check();
    const QString all = lines.join('\n');
    EXPECT_TRUE(lines.contains(">>>Обнаружена запись о доходе с неверным кодом дохода: 9999"))
        << all.toStdString();
    EXPECT_TRUE(lines.contains(">>>Обнаружена запись о вычете с неверным кодом: 777"));
}
