/*
 * Holds each form's list of names against what its writer really asks for. The report and
 * variables are filled from the list alone, the writer runs with a callback recording each name it
 * reads, and the two sets are compared in both directions. A second test names some variables
 * outright, which the comparison alone could not protect if list and writer lost them together.
 */
#include "TaxFileFixture.h"
#include "reports/taxfiles/WriteFileAvEsn.h"
#include "reports/taxfiles/WriteFileAvPf.h"
#include "reports/taxfiles/WriteFileDeclEsn.h"
#include "reports/taxfiles/WriteFileDeclPf.h"

#include <QSet>

using namespace melta;

namespace {

using Writer = bool (*)(TaxFileContext&, const QString&);

struct FormCase {
    TaxForm form;
    Writer writer;
};

// Folds case, as names may be spelled differently in list and writer; names equal but for case
// collapse into one.
QSet<QString> upper(const QStringList& names) {
    QSet<QString> result;
    for (const QString& name : names) {
        result.insert(name.toUpper());
    }
    return result;
}

class TaxFormNamesTest : public TaxFileFixture {};

}  // namespace

// Over an organisation whose settings lack the head's INN and telephones and an entrepreneur,
// with a disabled person and a listed organisation, each writer reads exactly the names of
// its list: a form built from the list never lacks a name, and the list holds no stale one.
TEST_F(TaxFormNamesTest, WritersReadExactlyTheirLists) {
    // SetUp fills both settings; they are blanked so that names read just in their absence are
    // recorded too.
    ini->writeString("Firma", "sINNBuh", "");
    ini->writeString("Firma", "sTelBuh", "");
    // One person with default fields is enough to enter the code that runs per person.
    context.listInval = {InvalPerson{}};
    const FormCase forms[] = {{TaxForm::AvEsn, &WriteFileAvEsn},
                              {TaxForm::DeclEsn, &WriteFileDeclEsn},
                              {TaxForm::AvPf, &WriteFileAvPf},
                              {TaxForm::DeclPf, &WriteFileDeclPf}};
    for (const FormCase& f : forms) {
        // Names left from the previous form could hide a gap in this form's list.
        report.pages[0].objects.clear();
        variables.clear();
        const TaxFormNames names = NamesOfTaxForm(f.form);
        for (const QString& name : names.variables) {
            // "1" is not empty and converts as a number.
            variables.set(name, "1");
        }
        for (const QString& name : names.objects) {
            setObject(name, "1");
        }
        QSet<QString> read;
        // The callback refers to this turn's set, so each turn must install a new one before its
        // writer runs.
        context.onNameRead = [&](const QString& name) { read.insert(name.toUpper()); };
        // Both passes add to the same set, because some names are read for one kind of payer and
        // not for the other.
        for (bool entrepreneur : {false, true}) {
            context.firma = organisation();
            if (entrepreneur) {
                makeEntrepreneur();
            }
            EXPECT_TRUE(f.writer(context, folder())) << context.errorText.toStdString();
        }
        const QSet<QString> listed = upper(names.variables) + upper(names.objects);
        // The sizes differ if a name repeats within one list or stands in both.
        EXPECT_EQ(listed.size(), names.variables.size() + names.objects.size()) << "duplicates";
        // Compared as joined text, so a failure prints the very names that differ.
        EXPECT_EQ(QStringList((read - listed).values()).join(" ").toStdString(), "")
            << "read but not listed";
        EXPECT_EQ(QStringList((listed - read).values()).join(" ").toStdString(), "")
            << "listed but never read";
    }
}

TEST_F(TaxFormNamesTest, ListsNameThePlaceOfSubmissionAndCategoryVariables) {
    const QSet<QString> avEsn = upper(NamesOfTaxForm(TaxForm::AvEsn).variables);
    for (const char* name : {"KATNP1", "KATNP2", "TIPOR1", "TIPOR4"}) {
        EXPECT_TRUE(avEsn.contains(name)) << name;
    }
    const QSet<QString> avPf = upper(NamesOfTaxForm(TaxForm::AvPf).variables);
    for (const char* name : {"TIPORG1", "TIPORG2", "TIPORG4"}) {
        EXPECT_TRUE(avPf.contains(name)) << name;
    }
}
