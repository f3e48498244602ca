/*
 * Answers the template's value requests by name and takes the questionnaires from loading the
 * template to the preview. The person data set calls back on its first and each next person; the
 * callback seeks the questionnaire row and computes that person's values, and value() then
 * combines them with the module's current rows, the run's choices and the INI settings. So value()
 * has person data to give only once the data set stands on a person. PrintAnk drives the whole: it
 * prepares first and opens the preview only when that succeeded.
 */
#include "reports/pfr/AnkPrint.h"

#include "core/CommVar.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/MessageBox.h"
#include "reports/pfr/AnkDataMod.h"

// Kept outside namespace melta because Q_INIT_RESOURCE declares the resource's init function where
// it stands; inside a namespace the linker would look for a name that does not exist.
static void initAnkResources() {
    Q_INIT_RESOURCE(pfrforms);
}

namespace melta {
namespace {

// Gives empty text for a field the table lacks (index 0) as well as for a table at its end, so
// callers need not test either case.
QString field(const xbase::Table& t, const char* name) {
    const QString n = QString::fromLatin1(name);
    return t.fieldIndex(n) && !t.eof() ? t.asString(n).trimmed() : QString();
}

// Empty parts keep their separators: "A", "" and "C" give "A  C" with two blanks, and three empty
// fields give two blanks, not an empty text.
QString joined(const xbase::Table& t, std::initializer_list<const char*> names) {
    QStringList parts;
    for (const char* n : names) {
        parts << field(t, n);
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// The padding goes to the left and never cuts: "12345" gets one blank before it, "0" becomes six
// blanks, and a code longer than six characters is kept whole.
QString AnkAddressLine(const QString& index, const QString& address) {
    const QString code = index.trimmed() == QStringLiteral("0") ? QString() : index.trimmed();
    return QStringLiteral("Индекс ") + code.rightJustified(6) + QStringLiteral(" ") +
           QStringLiteral("  Адрес   ") + address;
}

// Every number but 1 and 2 marks all four quarters; VNPERIOD passes 0 and so prints the whole
// year.
QString AnkPeriodText(int periodAnk) {
    switch (periodAnk) {
        case 1:
            return QStringLiteral("I[x]     II[x]     III        IV        ");
        case 2:
            return QStringLiteral("I        II        III[x]     IV[x]     ");
        default:
            return QStringLiteral("I[x]     II[x]     III[x]     IV[x]     ");
    }
}

// Both callbacks capture this, so the object must stay at its address while the report can call
// them, and dm must outlive it. variables_ is declared before report_, which holds its address,
// and is therefore built earlier and destroyed later.
AnkPrint::AnkPrint(TDataModule1& dm, const AnkRun& run, int count)
    : dm_(dm), run_(run), count_(count), report_(&variables_), spis_(dm.taSPIS.table()) {
    spis_.onFirst = [this]() { personReached(); };
    spis_.onNext = [this]() { personReached(); };
    report_.addDataSet(QStringLiteral("SPIS"), &spis_);
    report_.onGetValue = [this](const QString& name, QVariant* out) { return value(name, out); };
}

// The seek belongs to the new card: value() asks ankFound() and reads the taAnk row, which would
// otherwise still be those of the person before. man_ stays valid until the next person is
// reached.
void AnkPrint::personReached() {
    dm_.seekAnk();
    man_ = GetManAnk(dm_);
}

bool AnkPrint::value(const QString& rawName, QVariant* out) {
    const QString name = rawName.toUpper();
    const xbase::Table& spis = dm_.taSPIS.table();
    const xbase::Table& ank = dm_.taAnk.table();
    const xbase::Table& firma = dm_.Tafirma.table();
    const bool found = dm_.ankFound();
    // The flag is read only when a questionnaire row was found; without one the person counts as
    // having no new name.
    const bool newFio = found && ank.asBool(u"ISNEWFIO");
    const QString spisName[] = {field(spis, "SURNAME"), field(spis, "NAME"), field(spis, "PATRON")};
    const QString ankName[] = {found ? field(ank, "SURNAME") : QString(),
                               found ? field(ank, "NAME") : QString(),
                               found ? field(ank, "PATRON") : QString()};
    static const QStringList kNewNames{QStringLiteral("FAMNEW"), QStringLiteral("IMYANEW"),
                                       QStringLiteral("OTCHNEW")};
    static const QStringList kOldNames{QStringLiteral("FAMOLD"), QStringLiteral("IMYAOLD"),
                                       QStringLiteral("OTCHOLD")};
    // With ISNEWFIO set the questionnaire holds the new name and the card the old one; otherwise
    // they change places. Without a questionnaire row FAMNEW is the card's surname and FAMOLD is
    // empty. The position in the name list picks the part, so all four lists must keep the order
    // surname, name, patronymic.
    if (const qsizetype i = kNewNames.indexOf(name); i >= 0) {
        *out = newFio ? ankName[i] : spisName[i];
    } else if (const qsizetype j = kOldNames.indexOf(name); j >= 0) {
        *out = newFio ? spisName[j] : ankName[j];
    } else if (name == QStringLiteral("VNPOL")) {
        *out = man_.Pol.left(1);
    } else if (name == QStringLiteral("VNADRES")) {
        // ADV-1 prints the address in every case, ADV-2 and ADV-3 only when the questionnaire
        // marks it as new.
        const bool shown = (found && ank.asBool(u"ISNEWADRES")) || run_.FormAnk == 1;
        *out = shown ? AnkAddressLine(field(spis, "FACE_PI"), man_.Adres) : QString();
    } else if (name == QStringLiteral("VNFTADRES")) {
        *out = AnkAddressLine(found ? field(ank, "INDEX") : QString(), man_.FtAdres);
    } else if (name == QStringLiteral("VNTELEFON")) {
        *out = man_.Telefon;
    } else if (name == QStringLiteral("VNMVD")) {
        *out = man_.Mvd;
    } else if (name == QStringLiteral("VNMRPUNKT")) {
        *out = man_.MrPunkt;
    } else if (name == QStringLiteral("VNMRREG")) {
        *out = man_.MrReg;
    } else if (name == QStringLiteral("VNMRDISTR")) {
        *out = man_.MrDistr;
    } else if (name == QStringLiteral("VNMRSTATE")) {
        *out = man_.MrState;
    } else if (name == QStringLiteral("VNDATAVID")) {
        *out = man_.DataVid;
    } else if (name == QStringLiteral("VNDATABORN")) {
        // Here ADV-2 is the exception: it prints the birth date only when marked as new, the other
        // two forms print it always.
        const bool shown = (found && ank.asBool(u"ISNEWDBORN")) || run_.FormAnk != 2;
        *out = shown ? man_.DataBorn : QString();
    } else if (name == QStringLiteral("VNPRIZ")) {
        *out = man_.Priz == QStringLiteral("ОСОБОЕ") ? man_.Priz : QString();
    } else if (name == QStringLiteral("VNDATA")) {
        *out = DatePropisAnk(run_.DateAnk);
    } else if (name == QStringLiteral("VNDOCUM")) {
        *out = dm_.docPensName(field(spis, "KOD_DOC")).toUpper();
    } else if (name == QStringLiteral("VNGRAJ")) {
        *out = found ? field(ank, "GRAJ") : QString();
    } else if (name == QStringLiteral("NAMEBUH")) {
        *out = joined(firma, {"SURNAME", "NAME2", "PATRON"});
    } else if (name == QStringLiteral("FIORUK")) {
        *out =
            QStringList{
                ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sSurnameRuk"), {}),
                ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sNameRuk"), {}),
                ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sPatronRuk"), {})}
                .join(QLatin1Char(' '));
    } else if (name.startsWith(QStringLiteral("COLDOK"))) {
        // The digit after COLDOK names a form: COLDOK2 gives the count when FormAnk is 2 and empty
        // text otherwise, while plain COLDOK gives it for every form.
        const QString form = name.mid(6);
        *out =
            form.isEmpty() || form.toInt() == run_.FormAnk ? QVariant(count_) : QVariant(QString());
    } else if (name == QStringLiteral("NOMPACH")) {
        *out = static_cast<qlonglong>(run_.NomPachAnk);
    } else if (name == QStringLiteral("VNNOM")) {
        *out = run_.NomAnkStart;
    } else if (name == QStringLiteral("OTCHPER")) {
        *out =
            QString::number(
                ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 5) + 1998) +
            QStringLiteral(" года");
    } else if (name == QStringLiteral("VNPERIOD")) {
        *out = AnkPeriodText(0);
    } else if (name == QStringLiteral("NOM")) {
        *out = run_.FormAnk;
    } else if (name == QStringLiteral("FREGPF")) {
        *out = field(firma, "REG_PF");
    } else if (name == QStringLiteral("FINN")) {
        *out = field(firma, "INN");
    } else if (name == QStringLiteral("FKPP")) {
        *out = field(firma, "KOD_PRICH");
    } else if (name == QStringLiteral("FNAME")) {
        *out = field(firma, "NAME");
    } else if (name == QStringLiteral("FDOLJ")) {
        *out = field(firma, "DOLJ");
    } else if (name == QStringLiteral("FDOLJDIR")) {
        *out = field(firma, "DOLJ_DIR");
    } else {
        // An unknown name leaves *out untouched.
        return false;
    }
    return true;
}

bool AnkPrint::prepare(QString* error) {
    initAnkResources();
    if (!report_.tmpl().loadFile(QStringLiteral(":/templates/pfr/AnkForms.xml"), error)) {
        return false;
    }
    // Page 0 is the inventory and is always printed; pages 1 to 3 carry the form of the same
    // number, so FormAnk 2 leaves pages 0 and 2 visible.
    report_.tmpl().setPageVisible(0, true);
    for (int page = 1; page <= 3; ++page) {
        report_.tmpl().setPageVisible(page, page == run_.FormAnk);
    }
    // field() reads the organisation's current row and gives empty text at the table's end, so the
    // table is put on its first row before any value is asked for.
    dm_.Tafirma.table().first();
    const bool ok = report_.prepare(error);
    // Preparing moves through the persons; the table goes back to the first one on failure too.
    dm_.spisFirst();
    return ok;
}

void PrintAnk(TDataModule1& dm, const AnkRun& run, int count) {
    AnkPrint print(dm, run, count);
    QString error;
    if (!print.prepare(&error)) {
        // Said, not swallowed; the run goes on to the file as before.
        ui::error(QStringLiteral("Ошибка при построении отчета.") +
                  (error.isEmpty() ? QString() : QLatin1Char('\n') + error));
        return;
    }
    // The preview holds a pointer to the pages inside print, so print must live until exec()
    // returns.
    report::PreviewWindow preview(&print.report().prepared());
    preview.exec();
}

}  // namespace melta
