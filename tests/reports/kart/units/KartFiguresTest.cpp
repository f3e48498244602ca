/*
 * Checks the registration card and the requests in-process, without starting the program: the
 * variables made from the settings, the rule that sends a report to the viewer, and the text
 * printed by both templates. The settings cases write a temporary ini file, run one of the two
 * setters with a collecting sink and compare the collected map. The template tests load a
 * template, set its variables and attach a RowSet under a data set name; this must be done before
 * prepare, which builds the pages. Those pages are then read as text and saved as pictures.
 */
#include "platform/ini/IniFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/export/TextExport.h"
#include "reports/pfr/KartFigures.h"
#include "reports/pfr/ReportKartPF.h"
#include "reports/pfr/ReportSzv2B.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

struct IniLine {
    // Section and key are read as Latin-1 and the value as UTF-8, so Cyrillic belongs in the value
    // only.
    const char* section;
    const char* key;
    const char* value;
};

// The date reaches the setter of the requests only; for the card it is ignored.
QMap<QString, QVariant> kartVars(const std::vector<IniLine>& lines, bool szv2b, QDate date = {}) {
    // A new folder for each call, removed on return: a key that a case does not list is really
    // unset, and the setter's default shows.
    QTemporaryDir dir;
    ini::IniFile ini(dir.filePath(QStringLiteral("MELTA.INI")));
    for (const IniLine& l : lines) {
        ini.writeString(QString::fromLatin1(l.section), QString::fromLatin1(l.key),
                        QString::fromUtf8(l.value));
    }
    QMap<QString, QVariant> vars;
    // Captures the local map by reference, which holds because the setter is called before the
    // function returns. A name set twice keeps its last value.
    const VarSink sink = [&vars](const QString& n, const QVariant& v) { vars.insert(n, v); };
    if (szv2b) {
        SetSzv2bVariables(ini, date, sink);
    } else {
        SetKartVariables(ini, sink);
    }
    return vars;
}

// Holds no OtchGod on purpose, so the cases using it show the year taken when none is stored.
const std::vector<IniLine> kHead = {{"Firma", "sSurnameRuk", "Петров"},
                                    {"Firma", "sNameRuk", "Иван"},
                                    {"Firma", "sPatronRuk", "Ильич"},
                                    {"Firma", "sKodOKPO", "12345678"}};

// One row of named fields.
class RowSet : public report::DataSet {
public:
    // Takes any number of rows; the request test passes two.
    explicit RowSet(std::vector<QMap<QString, QString>> rows) : rows_(std::move(rows)) {}
    void first() override { at_ = 0; }
    void next() override { ++at_; }
    bool eof() const override { return at_ >= rows_.size(); }
    QVariant value(const QString& field) const override {
        // Past the last row the value is an empty string instead of a read outside the vector. An
        // unknown field is empty too, because QMap::value returns a default, so a misspelt name
        // shows up as a blank on the page.
        return eof() ? QVariant(QString()) : QVariant(rows_[at_].value(field));
    }

private:
    std::vector<QMap<QString, QString>> rows_;
    std::size_t at_ = 0;
};

// Leaves pictures such as kart-page0.png in the current folder for a look by eye, pages counted
// from 0. No check depends on them.
void savePictures(const report::PreparedReport& prepared, const QString& name) {
    for (int i = 0; i < prepared.pageCount(); ++i) {
        report::PageRenderer::toImage(prepared.pages[i])
            .save(QDir::currentPath() + QStringLiteral("/%1-page%2.png").arg(name).arg(i));
    }
}

}  // namespace

TEST(KartFigures, VariablesFromTheSettings) {
    // A stored OtchGod of 6 gives 2004 in both reports, but an unset one gives 2003 for the card
    // and 2002 for the requests. With no head stored, fioRuk is two blanks, the separators between
    // three empty parts. The card's fioRuk and the requests' FioRuk are different keys, as QMap
    // compares case.
    const struct {
        const char* name;
        std::vector<IniLine> lines;
        bool szv2b;
        QDate date;
        QMap<QString, QVariant> expected;
    } cases[] = {
        {"card, year unset: 2003", {}, false, {}, {{"RaschPer", 2003}, {"fioRuk", "  "}}},
        {"card, year 6", {{"Main", "OtchGod", "6"}}, false, {}, {{"RaschPer", 2004}}},
        {"card, head joined", kHead, false, {}, {{"fioRuk", "Петров Иван Ильич"}}},
        {"requests, year unset: 2002",
         kHead,
         true,
         QDate(2005, 2, 15),
         {{"RaschPer", 2002},
          {"DateSost", "15.02.2005"},
          {"FioRuk", "Петров Иван Ильич"},
          {"OKPO", "12345678"}}},
        {"requests, no date",
         {{"Main", "OtchGod", "6"}},
         true,
         {},
         {{"RaschPer", 2004}, {"DateSost", ""}, {"OKPO", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QVariant> vars = kartVars(c.lines, c.szv2b, c.date);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Compared as text, so the number 2003 equals "2003". Only the listed variables are
            // looked at, and one that was never set reads as "".
            EXPECT_EQ(vars.value(it.key()).toString(), it.value().toString())
                << it.key().toStdString();
        }
    }
}

// Takes both sides of the limit, 0 and 1, for each report.
TEST(KartFigures, OnlyANonEmptyReportGoesToTheViewer) {
    EXPECT_FALSE(KartForViewer(0));
    EXPECT_TRUE(KartForViewer(1));
    EXPECT_FALSE(Szv2bForViewer(0));
    EXPECT_TRUE(Szv2bForViewer(1));
}

TEST(KartTemplates, CardPrintsTheOrganisationOnOnePage) {
    report::Report report;
    QString error;
    ASSERT_TRUE(LoadRepKartTemplate(report.tmpl(), &error)) << error.toStdString();
    report.variables().set(QStringLiteral("RaschPer"), 2004);
    report.variables().set(QStringLiteral("fioRuk"), QStringLiteral("Петров Иван Ильич"));
    RowSet firma({{{"REG_PF", "087-001-000123"},
                   {"NAME", "ООО \"Ромашка\""},
                   {"SURNAME", "Сидорова"},
                   {"NAME2", "Анна"},
                   {"PATRON", "Павловна"}}});
    // Passed by address, so the rows must still exist when prepare runs.
    report.addDataSet(QStringLiteral("frDBDataSetFirma"), &firma);
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    ASSERT_EQ(report.pageCount(), 1);
    const QString text = report::TextExport::pageText(report.prepared().pages[0]);
    // The year in the title comes from RaschPer and the head's name from fioRuk. The last full
    // name is stored nowhere as a whole: it shows that SURNAME, NAME2 and PATRON are printed
    // together with single blanks.
    for (const char* expected :
         {"Приложение №6", "Карточка регистрации движения индивидуальных сведений за 2004 год",
          "087-001-000123", "ООО \"Ромашка\"", "Петров Иван Ильич", "Сидорова Анна Павловна",
          "Номер пачки"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    }
    savePictures(report.prepared(), QStringLiteral("kart"));
}

TEST(KartTemplates, OneRequestAPagePerPerson) {
    report::Report report;
    QString error;
    ASSERT_TRUE(LoadSzv2bTemplate(report.tmpl(), &error)) << error.toStdString();
    for (const auto& [n, v] : std::vector<std::pair<const char*, const char*>>{
             {"ADRES", "г. Москва, ул. Тверская, д. 1"},
             {"DateSost", "15.02.2005"},
             {"OKPO", "12345678"}}) {
        report.variables().set(QString::fromLatin1(n), QString::fromUtf8(v));
    }
    RowSet spis({{{"SURNAME", "Иванов"},
                  {"NAME", "Петр"},
                  {"PATRON", "Сергеевич"},
                  {"NOM_PF", "112-233-445 95"}},
                 {{"SURNAME", "Кузнецова"},
                  {"NAME", "Мария"},
                  {"PATRON", "Олеговна"},
                  {"NOM_PF", "123-456-789 64"}}});
    report.addDataSet(QStringLiteral("frDBDataSetSpis"), &spis);
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    // Two rows give two pages, so each person starts a new one.
    ASSERT_EQ(report.pageCount(), 2);
    const QString first = report::TextExport::pageText(report.prepared().pages[0]);
    const QString second = report::TextExport::pageText(report.prepared().pages[1]);
    for (const char* expected :
         {"Форма СЗВ-2б", "Запрос застрахованного лица",
          "о предоставлении выписки из индивидуального лицевого счета", "Иванов", "112-233-445 95",
          "г. Москва, ул. Тверская, д. 1", "15.02.2005", "12345678"}) {
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << first.toStdString();
    }
    EXPECT_TRUE(second.contains(QStringLiteral("Кузнецова")));
    // The first person must not appear again, which shows that the data set moved on and that a
    // page holds one person's data.
    EXPECT_FALSE(second.contains(QStringLiteral("Иванов")));
    savePictures(report.prepared(), QStringLiteral("szv2b"));
}
