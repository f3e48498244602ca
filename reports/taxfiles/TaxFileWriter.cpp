/*
 * Composes a tax-service file as a list of lines in memory and saves it in one step at the end.
 * RunTaxFile drives the order: version, file name, overwrite question, stamp, header, document
 * block, the form's own body, closing marks, save. The TaxFileWriter methods append lines from the
 * settings, the requisites and the report; a required name that is missing or a number that does
 * not convert throws TaxFileAbort, which RunTaxFile turns into an error text and a message. The
 * indicator count is known only after the body, so its line is completed while the bytes are made.
 */
#include "reports/taxfiles/TaxFileWriter.h"

#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Variables.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace melta {

namespace {

const QString kNoInn = QStringLiteral("000000000000");
// Stored in the line list without a number. finalBytes finds it by exact comparison, so
// writeIdentification must add this very text and nothing after it.
const QString kCountTag = QStringLiteral("КолПокФОтч:");

QString trimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.left(end);
}

FirmaRow trimmedFirma(const FirmaRow& row) {
    // Positional initialisation: the order must follow the fields of FirmaRow. All of them are
    // QString, so the compiler would accept two swapped values.
    return FirmaRow{trimRight(row.inn),   trimRight(row.kodPrich), trimRight(row.kodGni),
                    trimRight(row.name),  trimRight(row.telefon),  trimRight(row.surname),
                    trimRight(row.name2), trimRight(row.patron),   trimRight(row.okato),
                    trimRight(row.regPf)};
}

QString stars(bool organisation, const FirmaRow& firma) {
    // Both forms come to the same length with full codes: 10 + 2 + 9 = 21 characters for an
    // organisation with a nine-character code, and 12 + 9 = 21 for a twelve-digit INN.
    return organisation ? firma.inn + QStringLiteral("**") + firma.kodPrich
                        : firma.inn + QStringLiteral("*********");
}

// Period mark and number of the quarter that ends with the last month.
std::pair<QString, QString> periodOf(int lastMes) {
    // Any month inside a quarter counts for the whole of it: 5 gives "6" and "02". Everything
    // above 9 falls through to the year mark "0" and quarter "04".
    if (lastMes <= 3) {
        return {QStringLiteral("3"), QStringLiteral("01")};
    }
    if (lastMes <= 6) {
        return {QStringLiteral("6"), QStringLiteral("02")};
    }
    if (lastMes <= 9) {
        return {QStringLiteral("9"), QStringLiteral("03")};
    }
    return {QStringLiteral("0"), QStringLiteral("04")};
}

QString targetPath(const TaxFileContext& context, const QString& folder, const QString& name) {
    // The name is joined to the folder as it is, so the folder text must bring its own closing
    // separator.
    return sys::resolvePath(context.programFolder, folder + name);
}

QByteArray finalBytes(const QStringList& lines, int count) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // Only the placeholder line gets the count appended. The text goes out in the OEM code
        // page with CRLF after every line, the last one included.
        bytes += text::toOem(line == kCountTag ? line + QString::number(count) : line);
        bytes += "\r\n";
    }
    return bytes;
}

bool saveFile(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file survives a failed open or write. Leaving without a commit discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Leaves the composed text in text.txt of the program folder (code page 1251), as a declined
// late question does.
void keepComposedText(const TaxFileContext& context, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += text::toAnsi(line) + "\r\n";
    }
    // This is a side copy for the user; failing to write it does not change the outcome of the
    // run.
    QString ignored;
    saveFile(sys::resolvePath(context.programFolder, QStringLiteral("text.txt")), bytes, &ignored);
}

bool askOverwrite(TaxFileContext& context, const QString& folder, const QString& name) {
    // With no ui there is nobody to ask, and an existing file is overwritten.
    if (!QFileInfo::exists(targetPath(context, folder, name)) || context.ui == nullptr) {
        return true;
    }
    return context.ui->confirm(QStringLiteral("Файл %1 существует. Перезаписать?").arg(name));
}

}  // namespace

TaxFileWriter::TaxFileWriter(TaxFileContext& context)
    : context_(context), firma_(trimmedFirma(context.firma)) {}

bool TaxFileWriter::isOrganisation() const {
    // Counted on the trimmed INN, so padding from the table does not matter. Any length other than
    // 10, an empty INN included, is handled as an entrepreneur.
    return firma_.inn.size() == 10;
}

TaxMessageSink TaxFileWriter::sink() const {
    // A value that is no number is never written as 0: the file stops.
    return [](const QString& text) {
        throw TaxFileAbort{text + QStringLiteral(". Файл не сформирован.")};
    };
}

QString TaxFileWriter::iniString(const QString& section, const QString& key,
                                 const QString& def) const {
    return context_.ini != nullptr ? context_.ini->readString(section, key, def) : def;
}

int TaxFileWriter::iniInteger(const QString& section, const QString& key, int def) const {
    return context_.ini != nullptr ? context_.ini->readInteger(section, key, def) : def;
}

void TaxFileWriter::noteName(const QString& name) const {
    if (context_.onNameRead) {
        context_.onNameRead(name);
    }
}

std::optional<QString> TaxFileWriter::findVariable(const QString& name) const {
    // Noted before the lookup, so a check of the name lists also sees names the report lacks.
    noteName(name);
    // An unset variable gives nullopt, while one set to an empty text gives that text.
    // writeIdentification depends on the difference: empty chooses a code, missing stops the file.
    if (context_.variables == nullptr || !context_.variables->isSet(name)) {
        return std::nullopt;
    }
    return context_.variables->text(name);
}

QString TaxFileWriter::variable(const QString& name) const {
    std::optional<QString> value = findVariable(name);
    if (!value) {
        throw TaxFileAbort{
            QStringLiteral("В отчете нет переменной \"%1\". Файл не сформирован.").arg(name)};
    }
    return *value;
}

std::optional<QString> TaxFileWriter::findObject(const QString& name) const {
    noteName(name);
    if (context_.report == nullptr) {
        return std::nullopt;
    }
    const report::ObjectRef ref = context_.report->find(name);
    if (!ref.isValid()) {
        return std::nullopt;
    }
    return context_.report->object(ref)->value();
}

QString TaxFileWriter::object(const QString& name) const {
    std::optional<QString> value = findObject(name);
    if (!value) {
        throw TaxFileAbort{
            QStringLiteral("В отчете нет поля \"%1\". Файл не сформирован.").arg(name)};
    }
    return *value;
}

QString TaxFileWriter::personalPageObject(const QString& name, const QString& inn) const {
    // With an INN the personal-data page is not printed: its cells are blank, not missing.
    return inn.isEmpty() ? object(name) : findObject(name).value_or(QString());
}

// Puts together a value printed one character per cell: prefix "KodDokRuk" with 1 to 2 reads
// KodDokRuk1 and KodDokRuk2. Both ends are included, and one missing cell stops the file.
QString TaxFileWriter::joinObjects(const QString& prefix, int from, int to) const {
    QString result;
    for (int i = from; i <= to; ++i) {
        result += object(prefix + QString::number(i));
    }
    return result;
}

void TaxFileWriter::line(const QString& tag, const QString& value) {
    lines_ << tag + QLatin1Char(':') + value;
}

void TaxFileWriter::separator(const QString& text) {
    lines_ << text;
}

void TaxFileWriter::indicator(const QString& code, const QString& value) {
    lines_ << QStringLiteral("П") + code + QLatin1Char(':') + value;
    // Lines added through line() and separator() are not counted, so indicators must go through
    // this method for the total to be right.
    ++indicators_;
}

void TaxFileWriter::writeHeader() {
    const FirmaRow& f = firma_;
    const bool org = isOrganisation();
    // The version and the stamp are read from the context, so RunTaxFile has to set both before
    // this call.
    line(QStringLiteral("ИдФайл"),
         stars(org, f) + context_.fileStampTime.toString(QStringLiteral("yyyyMMddHHmmss")));
    line(QStringLiteral("ТипИнф"), QStringLiteral("ОТЧЕТНОСТЬНП"));
    line(QStringLiteral("ВерсФорм"), QStringLiteral("3.00"));
    line(QStringLiteral("ИдПол"), f.kodGni);
    line(QStringLiteral("ВерсПрог"), context_.sVersOtch);
    line(QStringLiteral("КолДок"), QStringLiteral("1"));
    line(org ? QStringLiteral("НаимОтпрЮл") : QStringLiteral("ФИООтпрФЛ"), f.name);
    line(QStringLiteral("ТелОтпр"), f.telefon);
    separator(QStringLiteral("@@@"));
}

void TaxFileWriter::writeDocument() {
    const int number = iniInteger(QStringLiteral("Main"), QStringLiteral("iNomerFileGNI"), 1);
    // Padded to eight places, 7 becoming "00000007"; a longer number is kept whole, not cut.
    const QString docNumber = QString::number(number).rightJustified(8, QLatin1Char('0'));
    line(QStringLiteral("ИдДок"),
         stars(isOrganisation(), firma_) + context_.reportYear + docNumber);
    const int dateSost = iniInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 1);
    // The setting holds a day number counted from 30.12.1899: 1 is 31.12.1899 and 38353 is
    // 01.01.2005.
    line(QStringLiteral("ДатаДок"),
         QDate(1899, 12, 30).addDays(dateSost).toString(QStringLiteral("dd.MM.yyyy")));
    separator(QStringLiteral("###"));
}

void TaxFileWriter::writeEntrepreneurTaxpayer(bool declaration) {
    line(QStringLiteral("ФИО"), firma().name);
    line(QStringLiteral("ИННФЛ"), firma().inn);
    if (declaration) {
        line(QStringLiteral("ОГРНИП"),
             iniString(QStringLiteral("Firma"), QStringLiteral("sKodOGRN"),
                       QStringLiteral("000000000000000")));
    } else {
        line(QStringLiteral("ТелСлуж"), firma().telefon);
    }
}

void TaxFileWriter::writeOrganisationTaxpayer(bool pfr, bool separateDivision) {
    const FirmaRow& f = firma_;
    line(QStringLiteral("НаимЮЛПол"), f.name);
    // A separate division repeats the firm's name, leaves КППЮЛ empty and moves the firm's code to
    // КППОП; otherwise that code stands in КППЮЛ.
    if (separateDivision) {
        line(QStringLiteral("НаимОППол"), f.name);
    }
    line(QStringLiteral("ИННЮЛ"), f.inn);
    if (separateDivision) {
        line(QStringLiteral("КППЮЛ"), QString());
        line(QStringLiteral("КППОП"), f.kodPrich);
    } else {
        line(QStringLiteral("КППЮЛ"), f.kodPrich);
    }
    line(QStringLiteral("ОГРН"), iniString(QStringLiteral("Firma"), QStringLiteral("sKodOGRN"),
                                           QStringLiteral("0000000000000")));
    if (pfr) {
        line(QStringLiteral("РегНомПФР"), f.regPf);
    }
}

// Writes the manager and then the accountant by the same rule: an empty work phone adds a home
// phone line, and an empty INN adds the identity document, its issuer and date, and the home
// address. These extra lines come from report cells, the rest from the settings and the
// requisites.
void TaxFileWriter::writeFullHeadBlock(bool skipNamelessAccountant) {
    const QString firmaSection = QStringLiteral("Firma");
    auto firmaIni = [&](const char* key) {
        return iniString(firmaSection, QString::fromLatin1(key), QString());
    };
    auto innOf = [&](const char* key) {
        const QString inn = firmaIni(key);
        // The placeholder INN counts as no INN, which is what brings in the document and address
        // lines below.
        return inn == kNoInn ? QString() : inn;
    };
    const QString comma = QStringLiteral(",");
    line(QStringLiteral("ФИОРук"),
         firmaIni("sSurnameRuk") + comma + firmaIni("sNameRuk") + comma + firmaIni("sPatronRuk"));
    const QString innRuk = innOf("sINNRuk");
    line(QStringLiteral("ИННРук"), innRuk);
    const QString telRuk = firmaIni("sTelRuk");
    line(QStringLiteral("ТелСлужРук"), telRuk);
    if (telRuk.isEmpty()) {
        line(QStringLiteral("ТелДомРук"), personalPageObject(QStringLiteral("TelDomRuk"), innRuk));
    }
    if (innRuk.isEmpty()) {
        line(QStringLiteral("УдЛичнРук"), joinObjects(QStringLiteral("KodDokRuk"), 1, 2) + comma +
                                              object(QStringLiteral("NomDokRuk")));
        line(QStringLiteral("ВыдУдЛичнРук"), object(QStringLiteral("KtoDalRuk")));
        const QString date = QStringLiteral("DateDokRuk");
        // The date is printed as eight single digits: cells 0 5 0 3 2 0 0 4 become 05.03.2004.
        line(QStringLiteral("ДатаУдЛичнРук"), joinObjects(date, 1, 2) + QLatin1Char('.') +
                                                  joinObjects(date, 3, 4) + QLatin1Char('.') +
                                                  joinObjects(date, 5, 8));
        // The leading comma leaves the first item empty. The index, the region and the seven named
        // parts follow, ten items in all; an empty part still keeps its comma, so the positions
        // hold.
        QString address = comma + joinObjects(QStringLiteral("InRuk"), 1, 6) + comma +
                          joinObjects(QStringLiteral("KodOblRuk"), 1, 2);
        for (const char* name :
             {"DistrRuk", "TownRuk", "PunktRuk", "StreetRuk", "DomRuk", "KorRuk", "FlatRuk"}) {
            address += comma + object(QString::fromLatin1(name));
        }
        line(QStringLiteral("АдрМЖРукРФ"), address);
    }
    const FirmaRow& f = firma_;
    const QString fioBuh = f.surname + comma + f.name2 + comma + f.patron;
    line(QStringLiteral("ФИОБух"), fioBuh);
    const QString innBuh = innOf("sINNBuh");
    line(QStringLiteral("ИННБух"), innBuh);
    // Three empty name parts leave just the two commas. With the flag set, the phone, document and
    // address are then skipped and their cells never read, so their absence cannot stop the file;
    // the name and INN lines are already written.
    if (!(skipNamelessAccountant && fioBuh == QLatin1String(",,"))) {
        const QString telBuh = firmaIni("sTelBuh");
        line(QStringLiteral("ТелСлужБух"), telBuh);
        if (telBuh.isEmpty()) {
            line(QStringLiteral("ТелДомБух"),
                 personalPageObject(QStringLiteral("TelDombuh"), innBuh));
        }
        if (innBuh.isEmpty()) {
            line(QStringLiteral("УдЛичнБух"), joinObjects(QStringLiteral("KodDokbuh"), 1, 2) +
                                                  comma + object(QStringLiteral("NomDokbuh")));
            line(QStringLiteral("ВыдУдЛичнБух"), object(QStringLiteral("KtoDalbuh")));
            const QString date = QStringLiteral("DateDokbuh");
            line(QStringLiteral("ДатаУдЛичнБух"), joinObjects(date, 1, 2) + QLatin1Char('.') +
                                                      joinObjects(date, 3, 4) + QLatin1Char('.') +
                                                      joinObjects(date, 5, 8));
            // The accountant's cells are not the manager's with another ending: KodRegbuh and
            // Districtbuh stand against KodOblRuk and DistrRuk. That is why the two blocks keep
            // separate name lists.
            QString address = comma + joinObjects(QStringLiteral("Inbuh"), 1, 6) + comma +
                              joinObjects(QStringLiteral("KodRegbuh"), 1, 2);
            for (const char* name : {"Districtbuh", "Townbuh", "Punktbuh", "Streetbuh", "Dombuh",
                                     "Korbuh", "Flatbuh"}) {
                address += comma + object(QString::fromLatin1(name));
            }
            line(QStringLiteral("АдрМЖБухРФ"), address);
        }
    }
    line(QStringLiteral("ФИОУпПред"), QStringLiteral(",,"));
    separator(QStringLiteral("###"));
}

// Names only, from the settings and the requisites. No report cell is read, so unlike the full
// block this one cannot stop the file.
void TaxFileWriter::writeShortHeadBlock() {
    const QString firmaSection = QStringLiteral("Firma");
    const QString comma = QStringLiteral(",");
    line(QStringLiteral("ФИОРук"),
         iniString(firmaSection, QStringLiteral("sSurnameRuk"), QString()) + comma +
             iniString(firmaSection, QStringLiteral("sNameRuk"), QString()) + comma +
             iniString(firmaSection, QStringLiteral("sPatronRuk"), QString()));
    const FirmaRow& f = firma_;
    line(QStringLiteral("ФИОБух"), f.surname + comma + f.name2 + comma + f.patron);
    separator(QStringLiteral("###"));
}

void TaxFileWriter::writeIdentification(const FormIdentity& form) {
    const QString main = QStringLiteral("Main");
    line(QStringLiteral("ПризФОтч"), QStringLiteral("1"));
    line(QStringLiteral("КНД"), form.knd);
    line(QStringLiteral("НаимФОтч"), form.name);
    line(QStringLiteral("ВерФОтч"),
         form.advance ? QStringLiteral("3.00001") : QStringLiteral("3.00000"));
    line(QStringLiteral("ПериодВерОтч"),
         form.advance ? QStringLiteral("11.06.2004,") : QStringLiteral("10.03.2005,"));
    const int variant = iniInteger(main, QStringLiteral("iVarFOtch"), 1);
    line(QStringLiteral("ПризВидДок"), variant == 1 ? QStringLiteral("1") : QStringLiteral("3"));
    if (variant > 1) {
        // The two forms number corrections differently: a setting of 3 is written as "3" in the
        // advance calculation and as "2" in the declaration.
        line(QStringLiteral("НомерКорр"),
             form.advance ? iniString(main, QStringLiteral("iVarFOtch"), QStringLiteral("2"))
                          : QString::number(variant - 1));
    }
    if (form.advance) {
        const auto [mark, number] = periodOf(iniInteger(main, QStringLiteral("iLastMes"), 3));
        line(QStringLiteral("ПризПериодОтч"), mark);
        line(QStringLiteral("НомерПериодОтч"), number);
    } else {
        line(QStringLiteral("ПризПериодОтч"), QStringLiteral("0"));
    }
    line(QStringLiteral("ГодПериодОтч"), context_.reportYear);
    QString docPredst;
    // variable() stops the file when the name is not set, so each form must supply the variable
    // its branch reads. An entrepreneur's declaration reads none and always gets "120".
    if (isOrganisation()) {
        docPredst =
            variable(form.tipFirst).isEmpty() ? QStringLiteral("220") : QStringLiteral("210");
    } else if (form.advance) {
        docPredst =
            variable(form.tipFourth).isEmpty() ? QStringLiteral("112") : QStringLiteral("120");
    } else {
        docPredst = QStringLiteral("120");
    }
    line(QStringLiteral("ДокПредст"), docPredst);
    line(QStringLiteral("ОКЕИ"), QStringLiteral("383"));
    // Added bare, without line(), because finalBytes recognises the tag only in this exact form.
    lines_ << kCountTag;
    separator(QStringLiteral("###"));
}

QString TaxFileName(const QString& inn, const QString& reportYear, int fileNumber) {
    // Five INN digits and two year digits make an eight-character name: INN 1234567890, year 2005
    // and number 1 give O5678905.001. A twelve-digit INN starts one place later, so 123456789012
    // gives 67890.
    const QString digits = inn.size() == 10 ? inn.mid(4, 5) : inn.mid(5, 5);
    return QStringLiteral("O") + digits + reportYear.right(2) + QLatin1Char('.') +
           QString::number(fileNumber).rightJustified(3, QLatin1Char('0'));
}

QString IndicatorCode(int section, int line, int column) {
    return QStringLiteral("%1%2%3")
        .arg(section, 5, 10, QLatin1Char('0'))
        .arg(line, 5, 10, QLatin1Char('0'))
        .arg(column, 2, 10, QLatin1Char('0'));
}

// The number holds hundredths: 400 gives "4", 350 gives "3.5", 305 gives "3.05". The sign is put
// back last, so that -5 becomes "-0.05". One chop is enough because the two digits are never both
// zero here.
QString VersionText(int nomVers) {
    QString text = QString::number(qAbs(nomVers) / 100);
    const int cents = qAbs(nomVers) % 100;
    if (cents != 0) {
        text += QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
    }
    return nomVers < 0 ? QLatin1Char('-') + text : text;
}

bool RunTaxFile(TaxFileContext& context, const QString& folder, bool earlyQuestion,
                const std::function<void(TaxFileWriter&)>& body) {
    // Cleared first so that the caller can tell the two false results apart: a declined overwrite
    // leaves the error text empty, a failure fills it.
    context.errorText.clear();
    TaxFileWriter writer(context);
    try {
        if (folder.isEmpty()) {
            throw TaxFileAbort{QStringLiteral("Не указана папка для записи файла.")};
        }
        context.sVersOtch =
            VersionText(writer.iniInteger(QStringLiteral("Main"), QStringLiteral("NomVers"), 400));
        // The result is not looked at: if the folder cannot be made, saveFile fails to open the
        // file and reports it.
        QDir().mkpath(sys::resolvePath(context.programFolder, folder));
        // The composed text of an earlier declined run is not this run's.
        QFile::remove(sys::resolvePath(context.programFolder, QStringLiteral("text.txt")));
        const QString name = TaxFileName(
            writer.firma().inn, context.reportYear,
            writer.iniInteger(QStringLiteral("Main"), QStringLiteral("iNomerFileGNI"), 1));
        // The name comes from the INN: a separator in it would lead the file elsewhere.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QLatin1Char(':'))) {
            throw TaxFileAbort{
                QStringLiteral("ИНН организации \"%1\" содержит недопустимые символы. Файл не "
                               "сформирован.")
                    .arg(writer.firma().inn)};
        }
        // An early question comes before the stamp and any composing, so a refusal leaves no text
        // behind. The late one below comes after the body has run, and a refusal there keeps the
        // composed lines in text.txt.
        if (earlyQuestion && !askOverwrite(context, folder, name)) {
            return false;
        }
        // Taken once and kept in the context, so the file identifier and the caller's later use
        // share the same moment.
        context.fileStampTime = context.clock ? context.clock() : QDateTime::currentDateTime();
        writer.writeHeader();
        writer.writeDocument();
        body(writer);
        writer.separator(QStringLiteral("@@@"));
        writer.separator(QStringLiteral("==="));
        if (!earlyQuestion && !askOverwrite(context, folder, name)) {
            keepComposedText(context, writer.lines());
            return false;
        }
        const QString path = targetPath(context, folder, name);
        QString error;
        // The first write to the target file. An abort thrown anywhere earlier, the body included,
        // leaves an existing file as it was.
        if (!saveFile(path, finalBytes(writer.lines(), writer.indicatorCount()), &error)) {
            throw TaxFileAbort{QStringLiteral("Ошибка записи файла %1: %2").arg(path, error)};
        }
        return true;
    } catch (const TaxFileAbort& abort) {
        // Only TaxFileAbort ends here; any other exception passes on to the caller.
        context.errorText = abort.message;
        if (context.ui != nullptr) {
            context.ui->message(abort.message);
        }
        return false;
    }
}

}  // namespace melta
