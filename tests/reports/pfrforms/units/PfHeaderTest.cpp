// The header and document variables of the PFR forms from the settings and FIRMA.DBF.
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/ReportAvPf.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

using namespace melta;

namespace {

// Gives each test an empty settings file in a folder of its own and known values for the globals
// that the header code reads or sets. The helpers catch what the writers send to their sink in a
// map. Reading a name that was not written yields an empty string, so a comparison with QString()
// holds both for an unset variable and for one set to nothing.
class PfHeader : public ::testing::Test {
protected:
    // ProgIni, sOtchGod and the two flags live outside the fixture and would carry over from test
    // to test. The year decides the expected "god", and the flags have to start false because one
    // test checks which of them gets raised.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ProgIni = std::make_unique<ini::IniFile>(dir.filePath(QStringLiteral("MELTA.INI")));
        sOtchGod = QStringLiteral("2005");
        bPageRuk = bPageBuh = false;
    }
    // Runs before the fixture's members are destroyed, so the settings object is gone by the time
    // dir deletes the folder its file was placed in.
    void TearDown() override { ProgIni.reset(); }

    // A second write of a name replaces the first, so the map shows final values and not the order
    // or number of writes.
    QMap<QString, QString> header(const PfFirmaFields& firma, bool declaration) {
        QMap<QString, QString> v;
        WritePfHeader([&v](const QString& n, const QString& t) { v.insert(n, t); }, firma,
                      declaration);
        return v;
    }
    QMap<QString, QString> document(int months, bool declaration) {
        QMap<QString, QString> v;
        WritePfDocument([&v](const QString& n, const QString& t) { v.insert(n, t); }, months,
                        declaration);
        return v;
    }
    void set(const char* section, const char* key, const QString& value) {
        ProgIni->writeString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }

    QTemporaryDir dir;
    // The INN has ten digits, which marks an organisation. The blanks after the surname and the
    // telephone have to be gone from the expected FioBuh and TelBuh.
    const PfFirmaFields organisation{QStringLiteral("7701234567"), QStringLiteral("Петрова  "),
                                     QStringLiteral("Анна"), QStringLiteral("Викторовна"),
                                     QStringLiteral("765-43-21 ")};
    // The twelve-digit INN alone makes this an entrepreneur; the accountant's fields are empty.
    const PfFirmaFields entrepreneur{QStringLiteral("770123456789"), {}, {}, {}, {}};
};

}  // namespace

TEST_F(PfHeader, OrganisationWithTheHeadsInn) {
    set("Firma", "sKodOGRN", QStringLiteral("10277"));
    set("Firma", "sINNRuk", QStringLiteral("7712345678"));
    set("Firma", "sSurnameRuk", QStringLiteral("Иванов"));
    set("Firma", "sNameRuk", QStringLiteral("Иван"));
    set("Firma", "sPatronRuk", QStringLiteral("Иванович"));
    // The date is stored as a count of days from 30.12.1899: 38353 is 01.01.2005, and 195 days
    // later 38548 is 15.07.2005, printed as 15072005.
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 38548);
    const auto v = header(organisation, false);
    // A short number is filled with zeros on the right up to the 13 cells: 10277 gets eight of
    // them.
    EXPECT_EQ(v["OGRN"], QStringLiteral("1027700000000"));
    // The field has 12 cells, so the ten-digit INN gets two zeros on its right.
    EXPECT_EQ(v["INNr"], QStringLiteral("771234567800"));
    EXPECT_EQ(v["FioRuk"], QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(v["FioBuh"], QStringLiteral("Петрова Анна Викторовна"));
    EXPECT_EQ(v["INNb"], QString());  // not in the settings: the accountant's own sheet
    EXPECT_EQ(v["TelBuh"], QStringLiteral("765-43-21"));
    EXPECT_EQ(v["DateSign"], QStringLiteral("15072005"));
    // Besides the variables the header call leaves two flags behind: the head's stays false
    // because sINNRuk is stored, the accountant's turns true because no INN is found for that
    // person.
    EXPECT_FALSE(bPageRuk);
    EXPECT_TRUE(bPageBuh);
}

TEST_F(PfHeader, UnsignedFormHasNoDate) {
    // The key has to be written as false to drop the date: the test above leaves it out and still
    // gets one, so a missing bSign counts as signed.
    ProgIni->writeBool(QStringLiteral("ESN"), QStringLiteral("bSign"), false);
    EXPECT_EQ(header(organisation, false)["DateSign"], QString());
}

TEST_F(PfHeader, DeclarationTellsOrganisationFromEntrepreneur) {
    set("Firma", "sKodOGRN", QStringLiteral("304770000012345"));
    auto v = header(organisation, true);
    EXPECT_EQ(v["TipFirm"], QStringLiteral("1"));
    // An organisation's number is cut to its first 13 characters, so the last two of the 15 stored
    // are lost here.
    EXPECT_EQ(v["OGRN"], QStringLiteral("3047700000123"));
    EXPECT_EQ(v["OGRNIP"], QString());
    // The page count is not known while the header is written; afterPrepare supplies it once the
    // pages exist.
    EXPECT_EQ(v["Page1"], QString());
    v = header(entrepreneur, true);
    EXPECT_EQ(v["TipFirm"], QStringLiteral("3"));
    EXPECT_EQ(v["OGRN"], QString());
    // The same stored number now goes to the other variable, uncut at 15 characters, and OGRN
    // stays empty.
    EXPECT_EQ(v["OGRNIP"], QStringLiteral("304770000012345"));
    EXPECT_EQ(v["INNr"], QString());
    EXPECT_EQ(v["FioRuk"], QString());
    set("Firma", "sKodOGRN", QStringLiteral("30477"));
    // A short number is filled up to 13 characters under this name too, although a long one keeps
    // its 15.
    EXPECT_EQ(header(entrepreneur, true)["OGRNIP"], QStringLiteral("3047700000000"));
}

TEST_F(PfHeader, DocumentKindPeriodAndCorrection) {
    struct Case {
        int variant;
        int months;
        bool declaration;
        const char *vid, *korr, *per, *kvart;
    };
    // On the periodic form the period is the number of months and the quarter is a third of it: 6
    // months give "6" and "2". The declaration has period "0" and no quarter. The stored variant 2
    // gives correction 2 in the periodic row and 1 in the declaration row.
    const Case cases[] = {
        {1, 3, false, "1", "", "3", "1"},
        {2, 6, false, "3", "2", "6", "2"},
        {2, 9, true, "3", "1", "0", ""},  // the declaration is the year's, whatever was stored
        {5, 12, true, "3", "4", "0", ""},
    };
    for (const Case& c : cases) {
        // The settings file lasts for the whole test, so each pass has to overwrite both keys of
        // the pass before.
        ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iVarFOtch"), c.variant);
        ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), c.months);
        const auto v = document(c.months, c.declaration);
        SCOPED_TRACE(c.months);
        EXPECT_EQ(v["VidDok"], QString::fromLatin1(c.vid));
        EXPECT_EQ(v["NomKorr"], QString::fromLatin1(c.korr));
        EXPECT_EQ(v["OtchPer"], QString::fromLatin1(c.per));
        EXPECT_EQ(v["NomKvart"], QString::fromLatin1(c.kvart));
        // One digit is printed, the last one of sOtchGod "2005".
        EXPECT_EQ(v["god"], QStringLiteral("5"));
    }
    // The file still holds iLastMes 12 from the last case, so these lines also show that the text
    // follows the argument. The noun changes with the number: 4 takes "месяца", 9 takes "месяцев".
    EXPECT_EQ(document(4, false)["mesc"], QStringLiteral("4 месяца"));
    EXPECT_EQ(document(9, false)["mesc"], QStringLiteral("9 месяцев"));
}

TEST(PfPages, CountDigits) {
    EXPECT_EQ(PageCountDigits(1).tens, QStringLiteral("0"));
    EXPECT_EQ(PageCountDigits(1).units, QStringLiteral("1"));
    EXPECT_EQ(PageCountDigits(12).tens, QStringLiteral("1"));
    EXPECT_EQ(PageCountDigits(12).units, QStringLiteral("2"));
}

// A template page that runs over several sheets: the count is of the prepared pages, written
// into the first page; the declaration keeps its first count for the rebuilds.
TEST(PfPageCount, CountsThePreparedPages) {
    // Builds a page without a template file: a title with the three memos that receive the count,
    // and a data band whose record count alone decides how many sheets come out.
    auto makeReport = [](report::Report& r, int rows) {
        report::TemplatePage page;
        report::Band title;
        title.kind = report::BandKind::ReportTitle;
        title.height = 40;
        for (const char* name : {"Memo1372", "Memo1373", "Memo1376"}) {
            report::ReportObject memo;
            memo.name = QString::fromLatin1(name);
            // The size is read before the memo is appended, so the three stand side by side at 0,
            // 30 and 60.
            memo.rect = QRectF(title.objects.size() * 30, 0, 30, 20);
            title.objects << memo;
        }
        report::Band rowsBand;
        rowsBand.kind = report::BandKind::MasterData;
        rowsBand.height = 100;
        rowsBand.recordCount = rows;
        page.bands << title << rowsBand;
        r.tmpl().pages << page;
    };
    const struct {
        PfForm form;
        int rows;
    } cases[] = {{PfForm::AvPf, 1}, {PfForm::AvPf, 120}, {PfForm::DeclPf, 120}};
    for (const auto& c : cases) {
        report::Report r;
        makeReport(r, c.rows);
        PfAvForm form(c.form);
        QString error;
        ASSERT_TRUE(r.prepare(&error)) << error.toStdString();
        const int pages = r.prepared().pageCount();
        // Makes sure that the row counts do what the cases need: one row stays on a single sheet,
        // 120 rows of height 100 run over several.
        ASSERT_EQ(pages > 1, c.rows > 1);
        // Has to follow prepare, because the number of pages is only known after the layout.
        form.afterPrepare(r);
        const report::PreparedReport& p = r.prepared();
        const QString shown = p.value(QStringLiteral("Memo1372")) +
                              p.value(QStringLiteral("Memo1373")) +
                              p.value(QStringLiteral("Memo1376"));
        // Each memo holds one digit, with leading zeros: a single page reads 0, 0, 1.
        EXPECT_EQ(shown, QString::number(pages).rightJustified(3, QLatin1Char('0')));
        EXPECT_EQ(p.find(QStringLiteral("Memo1376")).page, 0);
        if (c.form == PfForm::DeclPf) {
            const auto var = [&r](const char* n) {
                return r.variables().value(QString::fromLatin1(n)).toString();
            };
            EXPECT_EQ(var("Page1") + var("Page2") + var("Page3"), shown);
            // A marker that no count could produce: if the second call wrote the variables again,
            // the "x" would be gone.
            r.variables().set(QStringLiteral("Page3"), QStringLiteral("x"));
            form.afterPrepare(r);  // a rebuild keeps the first count
            EXPECT_EQ(var("Page3"), QStringLiteral("x"));
        }
    }
}
