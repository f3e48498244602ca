/*
 * Builds a sample working folder from fixed lists of persons and addresses. buildDemoFolder lets
 * InstallationWriter lay out the common files, adds the settings and the organisation, then takes
 * the persons one by one and writes their cards, incomes, tax and withholdings month by month
 * through one RowWriter per table. The UNIC value ties the rows of a person together across these
 * tables. Varying figures come from the position in the list or from a Sequence with a fixed seed,
 * so the order of the loops and draws is part of the result.
 */
#include "demo/DemoFolder.h"

#include "core/NdflRates.h"
#include "core/RefBook.h"
#include "core/RefDataError.h"
#include "core/TableStructures.h"
#include "demo/InstallationWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/text/Money.h"
#include "platform/xbase/DbfFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace melta::demo {

namespace {

// Appends rows to one table of the folder, values set by field name.
class RowWriter {
public:
    // structure_ is a reference into the built-in list, so that list has to outlive the writer.
    // The order matters here: the parent folder is made first, the table is created from the field
    // list, and only then is it opened for the rows.
    RowWriter(const QString& folder, const QString& name, const QString& table)
        : structure_(TableStructures::builtIn().get(table)), path_(sys::resolvePath(folder, name)) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        xbase::DbfFile::create(path_, structure_.fieldInfos());
        file_ = std::make_unique<xbase::DbfFile>(path_, true);
    }
    // A row starts blank, so a field that no setter names stays blank and nothing carries over
    // from the row before. The setters change only record_ in memory; the row reaches the table in
    // end().
    void begin() { record_ = file_->blankRecord(); }
    // Finds the field by name and encodes the value at its position. An unknown name throws, so a
    // misspelt field stops the build instead of losing a value. The typed setters below end up
    // here and return the writer for chaining.
    RowWriter& set(const char* field, const xbase::Value& v) {
        const auto i = structure_.fieldIndex(QString::fromLatin1(field));
        if (!i)
            throw RefDataError(QStringLiteral("В таблице %1 нет поля %2")
                                   .arg(structure_.file, QLatin1String(field)));
        const auto& info = structure_.fields[*i].info;
        // A copy, because a numeric value takes its width and decimals from the field. That lets
        // callers pass bare numbers: 1.15 and 30 both go through num() without a format.
        xbase::Value value = v;
        if (value.type == xbase::Value::Type::Numeric) {
            value.width = info.length;
            value.decimals = info.decimals;
        }
        file_->encode(record_, *i, value);
        return *this;
    }
    RowWriter& text(const char* f, const QString& s) { return set(f, xbase::Value::character(s)); }
    RowWriter& num(const char* f, double n) { return set(f, xbase::Value::numeric(n)); }
    RowWriter& money(const char* f, Money m) { return num(f, m.toDouble()); }
    RowWriter& flag(const char* f, bool b) { return set(f, xbase::Value::ofLogical(b)); }
    RowWriter& date(const char* f, const QDate& d) { return set(f, xbase::Value::ofDate(d)); }
    // record_ is not cleared here, so a second row written without begin() would start with the
    // values of this one.
    void end() { file_->appendRecord(record_); }

private:
    const TableStructure& structure_;
    QString path_;
    std::unique_ptr<xbase::DbfFile> file_;
    QByteArray record_;
};

// A deterministic generator, so that two builds give the same folder.
class Sequence {
public:
    explicit Sequence(quint32 seed) : state_(seed) {}
    // A linear congruential step; the quint32 arithmetic wraps modulo 2^32 on purpose. The low 8
    // bits are dropped because they repeat with a short period. The result lies in 0 to below - 1,
    // and below must not be 0. With seed 2004 the first state is 3831373181, shifted 14966301, so
    // next(6) gives 3.
    quint32 next(quint32 below) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % below;
    }

private:
    quint32 state_;
};

// Filled by position in kAddresses, so the field order must match the rows. The region is plain
// ASCII and read as Latin-1; the names are read as UTF-8.
struct Address {
    const char* region;
    const char* district;
    const char* town;
    const char* punkt;
    const char* street;
    int index;
};

// Handed out in turn by list position: with six entries, person 6 gets the address of person 0
// again.
const Address kAddresses[] = {
    {"77", "МОСКВА Г", "", "МОСКВА Г", "ТВЕРСКАЯ УЛ", 125009},
    {"77", "МОСКВА Г", "", "МОСКВА Г", "АРБАТ УЛ", 119002},
    {"77", "МОСКВА Г", "", "МОСКВА Г", "ЛЕНИНСКИЙ ПР-КТ", 119049},
    {"78", "САНКТ-ПЕТЕРБУРГ Г", "", "САНКТ-ПЕТЕРБУРГ Г", "НЕВСКИЙ ПР-КТ", 191025},
    {"50", "ОДИНЦОВО Г", "ОДИНЦОВО Г", "ОДИНЦОВО Г", "МОЖАЙСКОЕ Ш", 143000},
    {"50", "ПОДОЛЬСК Г", "ПОДОЛЬСК Г", "ПОДОЛЬСК Г", "КИРОВА УЛ", 142100},
};

// Filled by position too: a field added in the middle shifts each value after it in kPersons.
// demoPersons turns a row into a DemoPerson.
struct PersonRow {
    const char* surname;
    const char* name;
    const char* patron;
    bool man;
    int bornYear, bornMonth, bornDay;
    bool resident;
    bool disabled;
    int children;
    bool single;
    int lgot;
    int hiredMonth;      // 0: hired before the year
    int dismissedMonth;  // 0: works to the end of the year
    // Goes to the card and to the income rows. Three values also steer buildDemoFolder: 9ДОГ
    // changes the income code of the wage, БЕРМ brings the leave months and 2ПМЩ the help paid in
    // March.
    const char* reduction;
    int salary;
};

// Pension age groups by birth: men before 1953 and women before 1957 are group 0, others
// before 1967 group 1, later ones group 2.
const PersonRow kPersons[] = {
    {"ИВАНОВ", "ИВАН", "ИВАНОВИЧ", true, 1948, 3, 12, true, false, 0, false, 0, 0, 0, "", 42000},
    {"ПЕТРОВА", "МАРИЯ", "СЕРГЕЕВНА", false, 1955, 7, 1, true, false, 0, false, 0, 0, 0, "", 18000},
    {"СИДОРОВ", "ПЕТР", "АЛЕКСЕЕВИЧ", true, 1952, 12, 31, true, false, 0, false, 0, 0, 0, "",
     15000},
    {"КУЗНЕЦОВА", "ОЛЬГА", "ИВАНОВНА", false, 1957, 1, 1, true, false, 1, false, 0, 0, 0, "",
     16500},
    {"СМИРНОВ", "АЛЕКСЕЙ", "ПЕТРОВИЧ", true, 1953, 1, 1, true, false, 2, false, 0, 0, 0, "", 25000},
    {"ПОПОВА", "ЕЛЕНА", "ВИКТОРОВНА", false, 1962, 5, 20, true, false, 1, true, 0, 0, 0, "", 14000},
    {"ВАСИЛЬЕВ", "СЕРГЕЙ", "НИКОЛАЕВИЧ", true, 1966, 12, 31, true, true, 0, false, 3, 0, 0, "5ИНВ",
     12000},
    {"ФЕДОРОВ", "НИКОЛАЙ", "ПАВЛОВИЧ", true, 1967, 1, 1, true, false, 3, false, 0, 0, 0, "", 30000},
    {"МОРОЗОВА", "АННА", "ДМИТРИЕВНА", false, 1975, 9, 15, true, false, 1, false, 0, 0, 0, "",
     22000},
    {"ВОЛКОВ", "ДМИТРИЙ", "ЮРЬЕВИЧ", true, 1980, 2, 29, true, false, 0, false, 0, 4, 0, "", 20000},
    {"АЛЕКСЕЕВА", "ИРИНА", "ОЛЕГОВНА", false, 1983, 6, 6, true, false, 0, false, 0, 0, 9, "",
     19000},
    {"ЛЕБЕДЕВ", "АНДРЕЙ", "ВЛАДИМИРОВИЧ", true, 1971, 11, 3, true, false, 2, false, 0, 3, 10, "",
     28000},
    {"СЕМЕНОВ", "ВИКТОР", "ГРИГОРЬЕВИЧ", true, 1945, 4, 9, true, true, 0, false, 9, 0, 0, "5ИНВ",
     11000},
    {"ЕГОРОВА", "СВЕТЛАНА", "ПЕТРОВНА", false, 1978, 8, 8, true, false, 1, false, 0, 0, 0, "",
     17000},
    {"ПАВЛОВ", "ОЛЕГ", "СТЕПАНОВИЧ", true, 1959, 10, 10, true, false, 0, false, 0, 0, 0, "9ДОГ",
     9000},
    {"КОЗЛОВ", "ЮРИЙ", "АНАТОЛЬЕВИЧ", true, 1969, 3, 3, true, false, 0, false, 0, 0, 0, "ВМЕН",
     21000},
    {"МЮЛЛЕР", "ГАНС", "", true, 1970, 5, 5, false, false, 0, false, 1, 2, 0, "ИНОС", 60000},
    {"СТЕПАНОВА", "НАТАЛЬЯ", "ЮРЬЕВНА", false, 1985, 12, 1, true, false, 0, false, 0, 0, 0, "",
     13000},
    {"НИКОЛАЕВ", "ИГОРЬ", "БОРИСОВИЧ", true, 1950, 7, 7, true, false, 0, false, 0, 0, 6, "", 35000},
    {"ОРЛОВА", "ТАТЬЯНА", "АЛЕКСАНДРОВНА", false, 1964, 2, 14, true, false, 2, true, 0, 0, 0, "",
     15500},
    {"АНДРЕЕВ", "МИХАИЛ", "ФЕДОРОВИЧ", true, 1990, 1, 15, true, false, 0, false, 0, 7, 0, "",
     10000},
    {"МАКАРОВА", "ЮЛИЯ", "СЕРГЕЕВНА", false, 1979, 4, 30, true, false, 1, false, 0, 0, 0, "БЕРМ",
     24000},
    {"НИКИТИН", "ВЛАДИМИР", "ИЛЬИЧ", true, 1956, 6, 22, true, false, 0, false, 0, 0, 0, "", 55000},
    {"ЗАХАРОВА", "ЛЮДМИЛА", "ВАСИЛЬЕВНА", false, 1951, 9, 1, true, false, 0, false, 0, 0, 3, "",
     12500},
    {"ЗАЙЦЕВ", "КОНСТАНТИН", "ЕВГЕНЬЕВИЧ", true, 1987, 10, 10, true, false, 0, false, 0, 2, 11, "",
     16000},
    {"СОЛОВЬЕВ", "АРТЕМ", "ИГОРЕВИЧ", true, 1968, 12, 12, true, false, 1, false, 0, 0, 0, "2ПМЩ",
     26000},
    {"БОРИСОВА", "ГАЛИНА", "НИКОЛАЕВНА", false, 1960, 3, 8, true, false, 0, false, 0, 0, 0, "",
     95000},
    {"ЯКОВЛЕВ", "ПАВЕЛ", "МАКСИМОВИЧ", true, 1974, 7, 19, true, false, 2, false, 0, 0, 0, "",
     38000},
    {"ГРИГОРЬЕВ", "РОМАН", "ОЛЕГОВИЧ", true, 1982, 11, 25, true, false, 0, false, 0, 5, 0, "",
     23000},
    {"ТАРАСОВА", "ВЕРА", "ПАВЛОВНА", false, 1954, 5, 17, true, true, 0, false, 0, 0, 0, "5ИНВ",
     14500},
};

// The product is taken modulo 89999999 before 10000000 is added, so the result keeps eight digits.
// Index 0 gives 10007919 and index 29 gives 10237570; the modulo does not yet act in this range.
QString unicOf(int i) {
    return QString::number(10000000 + 7919 * (i + 1) % 89999999);
}

void writeIni(const QString& folder, int year) {
    ini::IniFile ini(sys::resolvePath(folder, QStringLiteral("MELTA.INI")));
    // The year is stored as an offset from 1998: 2004 becomes 6.
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), year - 1998);
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sHomeRegion"), QStringLiteral("77"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sHomeTown"),
                    QStringLiteral("МОСКВА Г"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sHomeKladr"),
                    QStringLiteral("7700000000000"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sHomeOkato"), QStringLiteral("45"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sHomeRegionName"),
                    QStringLiteral("Москва г"));
    ini.writeBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), true);
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sKodOGRN"),
                    QStringLiteral("1027700000019"));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sKodOKPO"),
                    QStringLiteral("12345678"));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sSurnameRuk"),
                    QStringLiteral("ИВАНОВ"));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sNameRuk"), QStringLiteral("ИВАН"));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sPatronRuk"),
                    QStringLiteral("ИВАНОВИЧ"));
    // Ten digits go in, so a person's INN of twelve comes out: 7701000001 becomes 770100000142.
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sInnRuk"),
                    innWithCheck(QStringLiteral("7701000001")));
    ini.writeString(QStringLiteral("Firma"), QStringLiteral("sInnBuh"),
                    innWithCheck(QStringLiteral("7701000002")));
}

// Must run after InstallationWriter::writeAll, which lays out the tables of tabl without built-in
// rows as empty ones and would otherwise replace these rows.
void writeOrganisation(const QString& folder) {
    RowWriter firma(folder, QStringLiteral("tabl\\FIRMA.DBF"), QStringLiteral("FIRMA"));
    firma.begin();
    firma.text("NAME", QStringLiteral("ООО \"МЕЛТА-ДЕМО\""))
        .text("INN", innWithCheck(QStringLiteral("770100001")))
        .text("KOD_PRICH", QStringLiteral("770101001"))
        .text("KOD_GNI", QStringLiteral("7701"))
        .text("REG_PF", QStringLiteral("087-101-000001"))
        .text("OKATO", QStringLiteral("45286552000"))
        .text("DOLJ", QStringLiteral("ГЛАВНЫЙ БУХГАЛТЕР"))
        .text("SURNAME", QStringLiteral("ПЕТРОВА"))
        .text("NAME2", QStringLiteral("МАРИЯ"))
        .text("PATRON", QStringLiteral("СЕРГЕЕВНА"))
        .text("TELEFON", QStringLiteral("2001234"))
        .text("DOLJ_DIR", QStringLiteral("ГЕНЕРАЛЬНЫЙ ДИРЕКТОР"))
        .text("FIO_DIR", QStringLiteral("ИВАНОВ ИВАН ИВАНОВИЧ"));
    firma.end();

    RowWriter shop(folder, QStringLiteral("tabl\\SHOP.DBF"), QStringLiteral("SHOP"));
    // The codes have to match the ones demoPersons gives out, "1" and "2". The names are Cyrillic
    // and need fromUtf8, while the codes are ASCII.
    for (const auto& [kod, name] :
         {std::pair{"1", "АДМИНИСТРАЦИЯ"}, std::pair{"2", "ПРОИЗВОДСТВО"}}) {
        shop.begin();
        shop.text("KOD", QLatin1String(kod)).text("NAME", QString::fromUtf8(name));
        shop.end();
    }
}

// A null date or one in another year counts as January, so a person hired earlier has the whole
// year from its start.
int firstMonth(const DemoPerson& p, int year) {
    return p.hired.isValid() && p.hired.year() == year ? p.hired.month() : 1;
}
// The mirror of firstMonth: without a dismissal in the year the month loop runs to December.
int lastMonth(const DemoPerson& p, int year) {
    return p.dismissed.isValid() && p.dismissed.year() == year ? p.dismissed.month() : 12;
}

// Standard deductions of a resident in a month by the cumulative income, as the law of the
// year gives them (НК РФ ст. 218; limits 20 000 and, for children from 2005, 40 000).
Money standardDeductions(const DemoPerson& p, int year, Money incomeToDate) {
    // The laws are looked up by the last digit of the year, 4 for 2004. The result is the
    // deduction of one month; the caller adds the months up.
    const NdflLaw& law = NdflLawOfYearDigit(year % 10);
    Money d;
    const Money limit = Money::fromInt(law.doxodLgot);
    // Codes 9 and 3 get their amount whatever the income. Code 1 gets none here, and any other
    // code gets lgot103 while the income is within the limit. The limit itself still counts as
    // within: at 20 000 a steady 18 000 a month qualifies in January and no longer in February, at
    // 36 000.
    if (p.lgot == 9)
        d += law.lgot105;
    else if (p.lgot == 3)
        d += law.lgot104;
    else if (p.lgot != 1 && incomeToDate <= limit)
        d += law.lgot103;
    // A law without its own limit for children uses the common one, so both deductions then end in
    // the same month.
    const Money childLimit = law.childLimitOwnKey ? Money::fromInt(law.doxLgotChild) : limit;
    // Added on top of the personal deduction, also for code 1. A single parent has another amount
    // per child, and either amount is multiplied by the number of children.
    if (p.children > 0 && incomeToDate <= childLimit) {
        const Money each = p.singleParent ? law.childSingleParent : law.childPerChild;
        d += each * static_cast<std::int64_t>(p.children);
    }
    return d;
}

}  // namespace

// Needs 9 or 10 digits and throws on any other length. The characters themselves are not checked.
// 770100001 gives the sum 14 + 28 + 3 + 8 = 53, remainder 9 modulo 11, hence 7701000019.
QString innWithCheck(const QString& digits) {
    // Weights pair with digits from the left, so s must be at least as long as the list of
    // weights.
    auto check = [](const QString& s, std::initializer_list<int> weights) {
        int sum = 0, i = 0;
        for (int w : weights)
            sum += w * s[i++].digitValue();
        // The second modulo turns a remainder of 10 into 0, which keeps the check to one digit.
        // For 7701100000 the first sum is 76, remainder 10, digit 0.
        return QString::number(sum % 11 % 10);
    };
    if (digits.size() == 9)
        return digits + check(digits, {2, 4, 10, 3, 5, 9, 4, 6, 8});
    if (digits.size() != 10)
        throw RefDataError(QStringLiteral("Неверная длина ИНН: ") + digits);
    QString s = digits;
    // The second check digit has eleven weights and covers the first one, so the first must be
    // appended before the second is computed.
    s += check(s, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    s += check(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8});
    return s;
}

// Serials lie 7 apart from 112233000, padded to nine digits. Serial 0 gives "112-233-000 70" and
// serial 1 "112-233-007 77".
QString insuranceNumber(int serial) {
    return insuranceNumberOf(
        QStringLiteral("%1").arg(112233000 + serial * 7, 9, 10, QLatin1Char('0')));
}

// Reads exactly the first nine characters, so the caller must pass at least that many. For
// 112233445 the sum is 95, which is below 100 and is used as it is.
QString insuranceNumberOf(const QString& nine) {
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += nine[i].digitValue() * (9 - i);
    // The largest possible sum is 405, giving 405 % 101 = 1, printed as "01". A sum of 201 leaves
    // 100, which does not fit two digits and becomes 00 below.
    int check = sum < 100 ? sum : (sum == 100 || sum == 101 ? 0 : sum % 101);
    if (check == 100)
        check = 0;
    return QStringLiteral("%1-%2-%3 %4")
        .arg(nine.left(3), nine.mid(3, 3), nine.mid(6, 3))
        .arg(check, 2, 10, QLatin1Char('0'));
}

// Uses no random draws, only the row and its index, so a shorter list is the beginning of the
// longer one and the tests can look up the same persons.
QList<DemoPerson> demoPersons(const DemoOptions& options) {
    QList<DemoPerson> list;
    // Caps the request at the built-in rows; zero or a negative number gives an empty list.
    const int count = std::min<int>(options.persons, std::size(kPersons));
    for (int i = 0; i < count; ++i) {
        const PersonRow& r = kPersons[i];
        DemoPerson p;
        p.surname = QString::fromUtf8(r.surname);
        p.name = QString::fromUtf8(r.name);
        p.patron = QString::fromUtf8(r.patron);
        p.tabN = QString::number(101 + i);
        // Every third person, from index 0 on, goes to department 1, the others to 2.
        p.shop = i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("2");
        p.unic = unicOf(i);
        p.man = r.man;
        p.born = QDate(r.bornYear, r.bornMonth, r.bornDay);
        p.resident = r.resident;
        p.disabled = r.disabled;
        p.children = r.children;
        p.singleParent = r.single;
        p.lgot = r.lgot;
        // Without a month in the row the hire date is spread over the five years before the
        // reporting year and always falls before it. Index 7 for 2004 gives 1 August 2001.
        if (r.hiredMonth)
            p.hired = QDate(options.year, r.hiredMonth, 1);
        else
            p.hired = QDate(options.year - 1 - i % 5, 1 + i % 12, 1);
        // The last day of the month, found as the day before the first of the next one, which
        // needs no table of month lengths: month 9 gives 30 September.
        if (r.dismissedMonth)
            p.dismissed = QDate(options.year, r.dismissedMonth, 1).addMonths(1).addDays(-1);
        p.reduction = QString::fromUtf8(r.reduction);
        p.salary = r.salary;
        list.append(p);
    }
    return list;
}

void buildDemoFolder(const QString& folder, const DemoOptions& options) {
    // Scale tables are laid out for these years only, and writeIndexes reads those of
    // options.year, so the year should be one of them.
    InstallationWriter installation(folder, {2004, 2005});
    installation.writeAll();
    writeIni(folder, options.year);
    installation.writeIndexes(options.year);
    writeOrganisation(folder);

    const QString yearDir = tableFolderPath(TableFolder::Year, options.year);
    RowWriter spis(folder, yearDir + QStringLiteral("SPIS.DBF"), QStringLiteral("SPIS"));
    RowWriter doxod(folder, yearDir + QStringLiteral("DOXOD.DBF"), QStringLiteral("DOXOD"));
    RowWriter mes(folder, yearDir + QStringLiteral("MES.DBF"), QStringLiteral("MES"));
    RowWriter yder(folder, yearDir + QStringLiteral("YDER.DBF"), QStringLiteral("YDER"));
    RowWriter staj(folder, yearDir + QStringLiteral("STAJ.DBF"), QStringLiteral("STAJ"));
    RowWriter inval(folder, yearDir + QStringLiteral("INVAL.DBF"), QStringLiteral("INVAL"));
    RowWriter ext(folder, yearDir + QStringLiteral("EXT_SPIS.DBF"), QStringLiteral("EXT_SPIS"));
    RowWriter firmes(folder, yearDir + QStringLiteral("FIRMES.DBF"), QStringLiteral("FIRMES"));
    // A temporary: the constructor creates the table, and the writer is gone at the end of the
    // statement, leaving it empty.
    RowWriter(folder, yearDir + QStringLiteral("MES_ESN.DBF"), QStringLiteral("MES_ESN"));

    // One row for each month of the year, all with the same values.
    for (int m = 1; m <= 12; ++m) {
        firmes.begin();
        firmes.num("SR_CHSL", 30).flag("TARIF", true).flag("RACH_ESN", true);
        firmes.end();
    }

    // The seed does not depend on the options, and persons are taken in list order, so a smaller
    // number of persons still gives the first ones the same draws. An extra draw anywhere would
    // change all later sick pay.
    Sequence seq(2004);
    const QList<DemoPerson> persons = demoPersons(options);
    for (int i = 0; i < persons.size(); ++i) {
        const DemoPerson& p = persons[i];
        const Address& a = kAddresses[i % std::size(kAddresses)];
        // Non-residents get another document and citizenship, a fixed foreign street, and no INN
        // or insurance number.
        const bool foreign = !p.resident;
        spis.begin();
        // The numbers are derived from the index to be distinct and repeatable. The document
        // number of person 1 is "45 11 101237". The INN is built from 7701 and six digits, which
        // makes the ten that innWithCheck expects.
        spis.text("TAB_N", p.tabN)
            .text("SHOP", p.shop)
            .text("SURNAME", p.surname)
            .text("NAME", p.name)
            .text("PATRON", p.patron)
            .flag("REZIDENT", p.resident)
            .date("DAT_BORN", p.born)
            .date("DATA_IN", p.hired)
            .date("DATA_OUT", p.dismissed)
            .text("KOD_DOC", foreign ? QStringLiteral("10") : QStringLiteral("21"))
            .text("PASP", foreign ? QStringLiteral("C%1").arg(4711000 + i, 8, 10, QLatin1Char('0'))
                                  : QStringLiteral("45 %1 %2")
                                        .arg(10 + i % 80, 2, 10, QLatin1Char('0'))
                                        .arg(100000 + i * 1237))
            .text("GRAJD", foreign ? QStringLiteral("276") : QStringLiteral("643"))
            .num("KOD_STATE", foreign ? 276 : 643)
            .text("KOD_REGION", foreign ? QString() : QLatin1String(a.region))
            .text("DISTRICT", foreign ? QStringLiteral("BERLIN") : QString::fromUtf8(a.district))
            .text("TOWN", foreign ? QString() : QString::fromUtf8(a.town))
            .text("PUNKT", foreign ? QString() : QString::fromUtf8(a.punkt))
            .text("STREET",
                  foreign ? QStringLiteral("UNTER DEN LINDEN") : QString::fromUtf8(a.street))
            .text("HOUSE", QString::number(2 + 2 * (i % 9)))
            .text("FLAT", QString::number(1 + i))
            .num("FACE_PI", foreign ? 0 : a.index)
            .flag("L_KLADR", !foreign)
            .flag("L_KL_STREE", !foreign)
            .text("INN", p.resident ? innWithCheck(QStringLiteral("7701%1").arg(
                                          100000 + i * 31, 6, 10, QLatin1Char('0')))
                                    : QString())
            .flag("AUTOVICH", true)
            .num("CHILD", p.children)
            .flag("SINGL_ROD", p.singleParent)
            .num("LGOT", p.lgot)
            .text("NOM_PF", foreign ? QString() : insuranceNumber(i))
            .flag("MAN", p.man)
            .text("SKID_ESN", p.reduction)
            .flag("INVAL", p.disabled)
            .num("R_KOEF", 1.15)
            .flag("L_MAIN", true)
            .text("KAT_PF", QStringLiteral("НР"))
            .text("UNIC", p.unic)
            .num("INSERT", 0);
        spis.end();

        // The certificate runs from November of the year before to December of the year after, so
        // it covers the whole reporting year.
        if (p.disabled) {
            inval.begin();
            inval.text("UNIC", p.unic)
                .text("NOM_SPRAV", QStringLiteral("МСЭ-%1").arg(2000 + i))
                .date("DATE_SPRAV", QDate(options.year - 1, 11, 15))
                .text("GR_INVL", QString::number(1 + i % 3))
                .date("INVL_BEG", QDate(options.year - 1, 11, 15))
                .date("INVL_END", QDate(options.year + 1, 12, 1));
            inval.end();
        }
        ext.begin();
        ext.text("UNIC", p.unic).num("OKLAD", p.salary).num("STAVKA", 1);
        ext.end();

        // These bounds drive both the experience period and the month loop: hired in March and
        // dismissed in October gives eight months.
        const int first = firstMonth(p, options.year), last = lastMonth(p, options.year);
        staj.begin();
        // The period is cut to the reporting year. A hire in an earlier year begins on 1 January,
        // and a person who stays ends on 31 December.
        staj.text("UNIC", p.unic)
            .date("D_BEGIN", first == 1 ? QDate(options.year, 1, 1) : p.hired)
            .date("D_END", last == 12 ? QDate(options.year, 12, 31) : p.dismissed);
        staj.end();

        // Totals since the start of the year, begun anew for each person. The tax of a month is
        // derived from them, not from the month alone.
        Money incomeToDate, deductionsToDate, taxToDate;
        const int rate = p.resident ? 13 : 30;
        for (int m = first; m <= last; ++m) {
            const QDate payDay = QDate(options.year, m, 1).addMonths(1).addDays(-1);
            // Writes one income row. It captures by reference and is used only within this pass of
            // the loop, so p, m and payDay are still those of the current month.
            auto income = [&](const QString& kod, Money sum, const QString& reduction,
                              const QString& skid = {}, Money skidSum = {}) {
                doxod.begin();
                doxod.date("DATA", payDay)
                    .text("TAB_N", p.tabN)
                    .text("SHOP", p.shop)
                    .text("SURNAME", p.surname)
                    .text("NAME", p.name)
                    .text("PATRON", p.patron)
                    .flag("YES_DOX", true)
                    .text("KOD", kod)
                    .money("SUMMA", sum)
                    .text("KOD_SKID", skid)
                    .money("SUM_SKID", skidSum)
                    .num("MES", m)
                    .num("GOD", options.year)
                    .text("KOD_ESN_SK", reduction)
                    .text("UNIC", p.unic);
                doxod.end();
            };
            // The taxable income of the month, which is not always the sum of the rows written:
            // exempt parts are left out of it.
            Money month = Money::fromInt(p.salary);
            QString wageKod = p.reduction == QStringLiteral("9ДОГ") ? QStringLiteral("2010")
                                                                    : QStringLiteral("2000");
            // A maternity leave from June: the benefit replaces the wage and is exempt.
            if (p.reduction == QStringLiteral("БЕРМ") && m >= 6 && m <= 9) {
                // Multiplied before the division to stay in whole roubles: 24000 gives 16800.
                income(QStringLiteral("9001"), Money::fromInt(p.salary * 7 / 10),
                       QStringLiteral("БЕРМ"));
                // Zero keeps the benefit out of the tax base; sick pay drawn below can still add
                // to the month.
                month = Money();
            } else {
                // Outside the leave the wage carries no БЕРМ code, as the code belongs to the
                // benefit alone.
                income(wageKod, month,
                       p.reduction == QStringLiteral("БЕРМ") ? QString() : p.reduction);
            }
            // About one month in six has sick pay. The amount takes a second draw, made only when
            // the first hits: 1500 to 3400 in steps of 100.
            if (seq.next(6) == 0) {
                const Money sick = Money::fromInt(1500 + 100 * static_cast<int>(seq.next(20)));
                income(QStringLiteral("2300"), sick, QStringLiteral("БОЛН"));
                month += sick;
            }
            // The row shows the full 3000 with 2000 of it as exempt, and only the remaining 1000
            // joins the taxable month.
            if (p.reduction == QStringLiteral("2ПМЩ") && m == 3) {
                const Money help = Money::fromInt(3000);
                income(QStringLiteral("2710"), help, QStringLiteral("2ПМЩ"), QStringLiteral("503"),
                       Money::fromInt(2000));
                month += help - Money::fromInt(2000);
            }
            // Must precede the deductions, since their limits are compared with the income
            // including the current month.
            incomeToDate += month;
            if (p.resident)
                deductionsToDate += standardDeductions(p, options.year, incomeToDate);
            // Computed from the totals, so deductions not used up in one month still lower the
            // base of later ones. Below zero it is held at zero.
            Money base = incomeToDate - deductionsToDate;
            if (base < Money())
                base = Money();
            // The tax is rounded on the yearly total and the month gets the difference, so
            // rounding does not pile up. Bases of 10005 and then 20010 at 13 percent give 1301 and
            // 2601, so the second month takes 1300; rounded separately it would be 1301 twice.
            const Money taxYear = Money::fromInt(std::llround(base.toLongDouble() * rate / 100));
            const Money tax = taxYear - taxToDate;
            taxToDate = taxYear;

            mes.begin();
            // DOX_OBL holds the base since the start of the year, while the two tax fields hold
            // the same amount of this month alone.
            mes.text("TAB_N", p.tabN)
                .text("SHOP", p.shop)
                .text("SURNAME", p.surname)
                .text("NAME", p.name)
                .text("PATRON", p.patron)
                .money("DOX_OBL", base)
                .money("DOX_MES_IS", tax)
                .money("DOX_MES_YD", tax)
                .num("MES", m)
                .text("UNIC", p.unic);
            mes.end();

            // Four tenths of the salary, whatever the month brought, so leave months have this row
            // as well: 24000 gives 9600.
            yder.begin();
            yder.text("UNIC", p.unic)
                .text("KOD_YDER", QStringLiteral("1"))
                .money("SUMMA", Money::fromInt(p.salary * 4 / 10))
                .num("MES", m)
                .text("ISTOCH", QString());
            yder.end();
        }
    }
}

}  // namespace melta::demo
