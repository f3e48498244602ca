/*
 * Supplies the tax-file writers with a complete world of their own: settings in a temporary
 * folder, one report page, variables, a user interface that answers by itself and a stopped clock.
 * SetUp links these through raw pointers in `context`, so a test changes the fixture's members and
 * the writer sees the change. Names are provided empty first, then single cells are filled, since
 * providing them again blanks them. After a writer has run, the reading helpers turn its file into
 * lines and pick codes and values out of them.
 */
#pragma once
// A small organisation, its settings and a prepared form built in code, for the tax-file
// writers. Every name a form's writer reads is present, empty unless a test sets it.
#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Variables.h"
#include "platform/text/CodePage.h"
#include "reports/taxfiles/TaxFileContext.h"
#include "reports/taxfiles/TaxFormNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in Qt's own
// namespace, which a Qt build may rename. Without them a failed comparison would print a QString
// as a container of QChar.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Bars keep the element borders visible: {"a", "b"} prints as [a|b]. An empty list and a list of
// one empty text both print as [].
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join("|").toStdString() << ']';
}
QT_END_NAMESPACE

class FakeTaxFileUi : public melta::TaxFileUi {
public:
    // Returns the preset answer without waiting; a test reads `questions` afterwards to see what
    // was asked and in which order.
    bool confirm(const QString& question) override {
        questions << question;
        return answer;
    }
    void message(const QString& text) override { messages << text; }
    // Agreement is the default; set it to false before calling the writer to take the refusal
    // path.
    bool answer = true;
    QStringList questions;
    QStringList messages;
};

class TaxFileFixture : public ::testing::Test {
public:
    // A fatal failure here keeps GoogleTest from running the test body, so tests may rely on `ini`
    // and the pointers in `context` being set.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        programFolder = dir_.path();
        ini = std::make_unique<melta::ini::IniFile>(programFolder + "/MELTA.INI");
        ini->writeInteger("Main", "NomVers", 409);
        ini->writeInteger("Main", "iNomerFileGNI", 7);
        // Dates are stored as a count of days from 30.12.1899; 15.03.2005 becomes 38426.
        ini->writeInteger("Main", "iDateSost", int(QDate(1899, 12, 30).daysTo(QDate(2005, 3, 15))));
        ini->writeInteger("Main", "iVarFOtch", 1);
        ini->writeInteger("Main", "iLastMes", 3);
        ini->writeString("Firma", "sKodOGRN", "1027700000001");
        ini->writeString("Firma", "sSurnameRuk", "Иванов");
        ini->writeString("Firma", "sNameRuk", "Иван");
        ini->writeString("Firma", "sPatronRuk", "Иванович");
        ini->writeString("Firma", "sINNRuk", "000000000000");
        ini->writeString("Firma", "sINNBuh", "771234567890");
        ini->writeString("Firma", "sTelBuh", "222-33-44");
        // setObject and removeObject index page 0 directly, so one page must exist before either
        // is called.
        report.pages.resize(1);
        context.report = &report;
        context.variables = &variables;
        // `context` holds its own copy of the row, so later edits to it leave the values of
        // organisation() as they are.
        context.firma = organisation();
        context.ini = ini.get();
        context.programFolder = programFolder;
        context.reportYear = "2005";
        context.ui = &ui;
        // A fixed moment, 15.04.2005 10:20:30, keeps whatever is derived from the clock the same
        // in each run.
        context.clock = [] { return QDateTime(QDate(2005, 4, 15), QTime(10, 20, 30)); };
    }

    // Builds a fresh row on each call, so a test can return to the organisation after
    // makeEntrepreneur by assigning it again.
    static melta::FirmaRow organisation() {
        melta::FirmaRow f;
        f.inn = "1234567890";
        f.kodPrich = "123401001";
        f.kodGni = "1234";
        f.name = "ООО Ромашка";
        f.telefon = "123-45-67";
        f.surname = "Петрова";
        f.name2 = "Анна";
        f.patron = "Ивановна";
        f.okato = "45286555000";
        f.regPf = "087-123-456789";
        return f;
    }

    // Switches to a twelve-digit INN, no reason code and a person's full name. The other fields
    // keep the organisation's values, so `surname` is still Петрова.
    void makeEntrepreneur() {
        context.firma.inn = "771234567890";
        context.firma.kodPrich.clear();
        context.firma.name = "Сидоров Петр Петрович";
    }

    // Every name of the form present with an empty text.
    void provideNames(melta::TaxForm form) {
        // Texts set earlier under these names are overwritten with empty ones, so this goes before
        // fillHeadCells and single setObject calls.
        const melta::TaxFormNames names = melta::NamesOfTaxForm(form);
        for (const QString& name : names.variables) {
            variables.set(name, QString());
        }
        for (const QString& name : names.objects) {
            setObject(name, QString());
        }
    }

    void setObject(const QString& name, const QString& text) {
        // setText reports whether it found the name; the object is appended just when it did not,
        // so repeated calls change one object and add no duplicates.
        if (!report.setText(name, text)) {
            melta::report::ReportObject object;
            object.name = name;
            object.text = text;
            report.pages[0].objects << object;
        }
    }

    // Makes a name absent, which differs from present but empty. It drops the first match on page
    // 0, ignoring case, and does nothing for an unknown name.
    void removeObject(const QString& name) {
        auto& objects = report.pages[0].objects;
        for (qsizetype i = 0; i < objects.size(); ++i) {
            if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                objects.remove(i);
                return;
            }
        }
    }

    // The head's cells of the form: document, issuer, date and address.
    void fillHeadCells() {
        // One digit per cell, day first: DateDokRuk1 to DateDokRuk8 together read 01022003, that
        // is 01.02.2003.
        const QStringList date{"0", "1", "0", "2", "2", "0", "0", "3"};
        for (int i = 0; i < 8; ++i) {
            setObject(QString("DateDokRuk%1").arg(i + 1), date[i]);
        }
        // Six different digits, so cells read in the wrong order show up in the result.
        for (int i = 1; i <= 6; ++i) {
            setObject(QString("InRuk%1").arg(i), QString::number(i));
        }
        setObject("TelDomRuk", "111-22-33");
        setObject("KodDokRuk1", "2");
        setObject("KodDokRuk2", "1");
        setObject("NomDokRuk", "4501 123456");
        setObject("KtoDalRuk", "ОВД");
        setObject("KodOblRuk1", "7");
        setObject("KodOblRuk2", "7");
        setObject("TownRuk", "МОСКВА");
        setObject("StreetRuk", "ЛЕНИНА");
        setObject("DomRuk", "1");
        setObject("KorRuk", "2");
        setObject("FlatRuk", "3");
    }

    // The fixture does not create this folder. The closing slash lets a file name be appended
    // directly.
    QString folder() const { return programFolder + "/out/"; }

    // The lines of a written file; checks the CR LF ends and code page 866 on the way.
    QStringList readLines(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // ADD_FAILURE instead of an ASSERT macro, because those return void and this method
            // must return a list.
            ADD_FAILURE() << "no file " << path.toStdString();
            return {};
        }
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("===\r\n"));
        // The file is opened without text translation, so equal counts prove that each LF has its
        // CR before it.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        QString text = melta::text::fromOem(bytes);
        // Drops the last CR LF; otherwise split would add an empty line after the closing "===".
        text.chop(2);
        return text.split("\r\n");
    }

    // Keeps file order and duplicates. Thirteen characters are the letter П and the twelve digits
    // that IndicatorCode returns.
    static QStringList codesOf(const QStringList& lines) {
        QStringList codes;
        for (const QString& line : lines) {
            if (line.startsWith("П0")) {
                codes << line.left(13);
            }
        }
        return codes;
    }

    // Values of every line with that code, in file order.
    static QStringList valuesOf(const QStringList& lines, const QString& code) {
        QStringList values;
        for (const QString& line : lines) {
            // The colon belongs to the match, so a code that merely begins another one does not
            // pick up its lines.
            if (line.startsWith(code + ":")) {
                values << line.mid(code.size() + 1);
            }
        }
        return values;
    }

    static QString valueOf(const QStringList& lines, const QString& code) {
        const QStringList values = valuesOf(lines, code);
        return values.isEmpty() ? QString("<none>") : values.first();
    }

    // Declared first and so destroyed last: the folder is removed after the settings object is
    // gone, and `context` goes before everything it points to.
    QTemporaryDir dir_;
    QString programFolder;
    std::unique_ptr<melta::ini::IniFile> ini;
    melta::report::PreparedReport report;
    melta::report::Variables variables;
    FakeTaxFileUi ui;
    melta::TaxFileContext context;
};
