#pragma once
// The common layout of the tax-service report files ("ОТЧЕТНОСТЬНП", format 3.00): the
// header, document, taxpayer, head and accountant and form identification blocks, the
// indicator lines with their count, and the final file in code page 866. A form's writer
// runs through RunTaxFile, which writes the blocks every form shares, lets the form write
// the rest and then puts the file into the target folder.
//
// File layout (one line per record, each ended by CR LF, code page 866, no BOM):
//
// | lines                        | meaning                                              |
// |------------------------------|------------------------------------------------------|
// | ИдФайл: ... ТелОтпр:, @@@    | header: file id (INN, КПП or asterisks, 14-digit     |
// |                              | stamp), type, format, receiver, program version      |
// | ИдДок: ДатаДок: ###          | document: id with year and 8-digit number, date      |
// | НаимЮЛПол: ... ###           | taxpayer (organisation or entrepreneur)              |
// | ФИОРук: ... ###              | head and accountant (organisations only)             |
// | ПризФОтч: ... КолПокФОтч: ###| form identification; КолПокФОтч is the count of     |
// |                              | indicator lines, filled in when the file is final    |
// | П<12 digits>:value ... ###   | the form's indicator sections                        |
// | @@@, ===                     | end of document, end of file                         |
//
// A run writes the target only once its whole text stands, through a temporary file and a
// rename: a failure leaves no half-written file and the old file, if any, untouched.
#include "reports/taxfiles/TaxFileContext.h"
#include "reports/taxfiles/TaxFileValues.h"

#include <QStringList>
#include <optional>

namespace melta {

// Ends a writer run: the file is abandoned and the message goes to the user.
struct TaxFileAbort {
    QString message;
};

// What the identification block of a form says.
struct FormIdentity {
    QString knd;        // "1151050"
    QString name;       // the form's official name
    bool advance;       // an advance-payment calculation (else a declaration)
    QString tipFirst;   // variable of the first place-of-submission mark
    QString tipFourth;  // variable of the fourth mark (advance forms of an entrepreneur)
};

class TaxFileWriter {
public:
    explicit TaxFileWriter(TaxFileContext& context);

    bool isOrganisation() const;
    // The FIRMA row without the trailing blanks of its fields.
    const FirmaRow& firma() const { return firma_; }
    const TaxFileContext& context() const { return context_; }
    // Where a value conversion reports a text that is no number: it aborts the run with the
    // message and "Файл не сформирован.", so nothing is written under the file's name.
    TaxMessageSink sink() const;
    QString iniString(const QString& section, const QString& key, const QString& def) const;
    int iniInteger(const QString& section, const QString& key, int def) const;

    // Report variables and objects by name; the plain forms abort the run when the report
    // does not hold the name.
    QString variable(const QString& name) const;
    std::optional<QString> findVariable(const QString& name) const;
    QString object(const QString& name) const;
    std::optional<QString> findObject(const QString& name) const;
    // A cell of the head's or accountant's personal-data page: blank when the person has an
    // INN (the page is then not printed), else as object().
    QString personalPageObject(const QString& name, const QString& inn) const;

    void line(const QString& tag, const QString& value);
    void separator(const QString& text);  // "###", "@@@" or "==="
    void indicator(const QString& code, const QString& value);
    int indicatorCount() const { return indicators_; }
    const QStringList& lines() const { return lines_; }

    void writeHeader();
    void writeDocument();
    // НаимЮЛПол ... ОГРН for an organisation; the separate-division variant adds НаимОППол and
    // moves the КПП to КППОП. РегНомПФР follows when pfr is set.
    void writeOrganisationTaxpayer(bool pfr, bool separateDivision);
    // ФИО and ИННФЛ of an entrepreneur, then ТелСлуж (advance forms) or ОГРНИП (declarations).
    void writeEntrepreneurTaxpayer(bool declaration);
    // The full head and accountant block of the advance forms; with skipNamelessAccountant
    // an accountant without any name ends after the ИННБух line.
    void writeFullHeadBlock(bool skipNamelessAccountant);
    // ФИОРук, ФИОБух and "###" of the declarations.
    void writeShortHeadBlock();
    void writeIdentification(const FormIdentity& form);

private:
    void noteName(const QString& name) const;
    QString joinObjects(const QString& prefix, int from, int to) const;

    TaxFileContext& context_;
    FirmaRow firma_;
    QStringList lines_;
    int indicators_ = 0;
};

// "O" + five INN digits + the year's last two digits + "." + the number in three digits.
QString TaxFileName(const QString& inn, const QString& reportYear, int fileNumber);

// The 12 digits of an indicator code: section, line (five digits each) and column (two).
QString IndicatorCode(int section, int line, int column);

// "4.09" for 409, "4" for 400: NomVers / 100 without trailing zeros.
QString VersionText(int nomVers);

// One writer run into folder (a Windows-style folder name ending with a backslash, relative
// to the program folder or absolute). body writes everything from the taxpayer block to the
// form's closing separator. True when the file reached the folder.
bool RunTaxFile(TaxFileContext& context, const QString& folder, bool earlyQuestion,
                const std::function<void(TaxFileWriter&)>& body);

}  // namespace melta
