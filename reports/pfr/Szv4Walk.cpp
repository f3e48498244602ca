/*
 * Walks the filtered SPIS table, stopping only at cards that pass the selection rules, and fills
 * the report variables for each one taken. first() and next() move the table and hand over to
 * takeNext(), which loads the periods, applies Szv4Skipped, numbers the person and calls
 * calcMan(). While bWriteFilePF is set, the same steps append records and add to the pack totals;
 * reaching the end clears that flag, so later passes only show data. Period lines come separately
 * through writeStaj(), after the person's own record. Numbering, totals and flags are globals
 * shared with the record builders.
 */
#include "reports/pfr/Szv4Walk.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PersonRow.h"
#include "reports/frame/TDModOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/SzvkJobs.h"

namespace melta {

bool bRunSZV = false;
bool bRunSpisPF = false;
bool bRunLgotSpis = false;
bool bRunSzv2B = false;

namespace {

// The period list is cut to this length, and Szv4Records.cpp has its own limit of the same name.
// Keep the two equal: writeStaj() can write a line for every period kept here, while ИН41
// announces at most the other limit.
constexpr int kMaxPeriods = 100;

QString field(const xbase::Table& t, const char* name) {
    return t.asString(QString::fromLatin1(name)).trimmed();
}

// The runs behind these three flags use the walk for its selection and variables but put no person
// records in tmp.txt.
bool writesPersons() {
    return !bRunSpisPF && !bRunLgotSpis && !bRunSzv2B;
}

QString dotDate(double day) {
    const QDate d = PfDayDate(day);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

bool Szv4Skipped(int forma, int filSpisStaj, std::size_t periods, bool lgot, bool lgotSzvk,
                 bool nomPfEmpty) {
    // Filter 0 takes privileged persons, 1 takes the others, and any other value takes both. Form
    // 43 is exempt here because it is judged by lgotSzvk in the last line instead.
    const bool privilegePasses = filSpisStaj == 0 ? lgot : filSpisStaj == 1 ? !lgot : true;
    if (!privilegePasses && forma != 43) {
        return true;
    }
    // Form 42 holds one period and no privilege codes, so a person with two periods or any
    // privilege is left out.
    if (forma == 42 && (periods > 1 || lgot)) {
        return true;
    }
    // This run takes only persons whose insurance number is missing, the next one only privileged
    // persons.
    if (bRunSpisPF && !nomPfEmpty) {
        return true;
    }
    if (bRunLgotSpis && !lgot) {
        return true;
    }
    return forma == 43 && ((lgotSzvk && filSpisStaj == 1) || (!lgotSzvk && filSpisStaj == 0));
}

Szv4Library LibrarySzv4() {
    Szv4Library l;
    // The experience list always covers months 1 to 12, unlike the figures, whose months calcMan()
    // works out for each person.
    l.periods = [](int recNo) { return ::OneManListStaj(1, 12, recNo); };
    l.isLgot = [](const std::vector<TStajPeriod>& list) { return ::IsLgotStaj(list); };
    l.isLgotSzvk = [](int recNo) { return ::IsLgotStajSZVK(recNo); };
    l.figures = [](int first, int last, int recNo) {
        TRecSZV4 r{};
        ::OneMenRecSZV4(first, last, recNo, r);
        return r;
    };
    l.lastMonth = [](const QString& key, const QDate& out) { return ::MesLastDox(key, out); };
    return l;
}

void ClearVarsSZV4(const std::function<void(const QString&, const QVariant&)>& vars) {
    for (const char* name : {"NomPP", "Data_Begin", "Data_End", "TerrYslKod", "OsobYslKod", "StKod",
                             "StDop", "VsKod", "VsDop", "Per_Bol", "Per_Otp", "Adres", "Prof"}) {
        vars(QString::fromLatin1(name), QString());
    }
    vars(QStringLiteral("Str_God"), 0.0);
    vars(QStringLiteral("Nak_God"), 0.0);
    vars(QStringLiteral("NomChel"), KolChelPF);
}

Szv4Walk::Szv4Walk(TDModOtch& module, Szv4Library library,
                   std::function<void(const QString&, const QVariant&)> vars,
                   std::function<void(const QString&)> message)
    : module_(module),
      library_(std::move(library)),
      vars_(std::move(vars)),
      message_(std::move(message)) {
    xbase::Table& towns = module_.ApTK_regKW.table();
    if (module_.ApTK_regKW.active()) {
        for (towns.first(); !towns.eof(); towns.skip()) {
            // Nine zeros after the first two characters mark a row for a whole region:
            // "7700000000000" is stored under "77". When two rows share those characters, the
            // later one replaces the earlier. If the table is not active the map stays empty and
            // addresses carry no region.
            const QString code = field(towns, "CODE");
            if (code.mid(2, 9) == QStringLiteral("000000000")) {
                regions_.insert(
                    code.left(2),
                    (field(towns, "NAME") + QLatin1Char(' ') + field(towns, "SOCR")).toUpper());
            }
        }
    }
}

bool Szv4Walk::eof() const {
    return module_.ApTSpis.table().eof();
}

void Szv4Walk::first() {
    module_.spisFirst();
    takeNext(true);
}

void Szv4Walk::next() {
    // Runs before the move, so the message appears when the walk leaves the 201st person, and the
    // equality keeps it to once per pass. The flag limits it to the writing pass.
    if (KolChelPF == 201 && bWriteFilePF && message_) {
        message_(QStringLiteral("В отчете больше 200 человек"));
    }
    module_.spisNext();
    takeNext(false);
}

void Szv4Walk::takeNext(bool firstCall) {
    xbase::Table& spis = module_.ApTSpis.table();
    while (!spis.eof()) {
        const int recNo = static_cast<int>(spis.recNo());
        periods_ = library_.periods(recNo);
        // The cut comes before isLgot, so a privilege found only beyond the hundredth period does
        // not count.
        if (periods_.size() > static_cast<std::size_t>(kMaxPeriods)) {
            periods_.resize(kMaxPeriods);
        }
        const bool lgot = library_.isLgot(periods_);
        const bool lgotSzvk = FormaPF == 43 && library_.isLgotSzvk(recNo);
        if (!Szv4Skipped(FormaPF, FilSpisStajPF, periods_.size(), lgot, lgotSzvk,
                         field(spis, "NOM_PF").isEmpty())) {
            break;
        }
        module_.spisNext();
    }
    if (spis.eof()) {
        atEnd(firstCall);
        return;
    }
    // The number is raised only for a card that is taken, so skipped cards leave no gaps. It must
    // precede calcMan() and PersonLines(), which use it for NomChel and the document number.
    KolChelPF = firstCall ? 1 : KolChelPF + 1;
    calcMan();
    vars_(QStringLiteral("FioRuk"),
          ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sSurnameRuk"), {}) + " " +
              ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sNameRuk"), {}) + " " +
              ProgIni->readString(QStringLiteral("Firma"), QStringLiteral("sPatronRuk"), {}));
    if (bWriteFilePF && writesPersons()) {
        // Only the person's own record is kept; for form 41 PersonLines also returns the СТАЖ
        // lines, which writeStaj() appends later and which would otherwise appear twice.
        QStringList lines = PersonLines(person(), figures_, periods_, 0).mid(0, 1);
        if (FormaPF == 43 && !lines.isEmpty()) {
            lines = szvkLines(lines.first());
        }
        // A failed write does not stop the walk. The flag stays set, and the caller has to read it
        // through writeFailed() after the pass.
        if (!AppendPfLines(lines)) {
            writeFailed_ = true;
        }
    }
}

QStringList Szv4Walk::szvkLines(const QString& konv) {
    SzvkPerson man;
    // The envelope goes first in the file but is completed last, because it needs the job count
    // and the counts returned by writeItog(). Walk the jobs, load the totals and write them in
    // this order before taking lines().
    man.walk(SzvkJobsOf(module_.ApTSzvk.table(), module_.ApTSzvkStaj.table(),
                        field(module_.ApTSpis.table(), "UNIC")));
    man.totals().LoadItog();
    const std::vector<int> counts = man.writeItog();
    return QStringList{CompleteKONV(konv, man.totals().general(), man.jobCount(), counts)} +
           man.lines();
}

void Szv4Walk::atEnd(bool nobody) {
    if (nobody) {
        ClearVarsSZV4(vars_);
    }
    // From here on calcMan() adds nothing and takeNext() writes nothing. The report's second pass
    // therefore ends with the same sums: persons of 100, 200 and 300 add 600 in the first pass and
    // 0 in the second.
    bWriteFilePF = false;
    vars_(QStringLiteral("KolChel"), KolChelPF);
    vars_(QStringLiteral("StrAll"), CurrToRub(SumStrPF));
    vars_(QStringLiteral("NakAll"), CurrToRub(SumNakPF));
    PackStrPF = SumStrPF;
    PackNakPF = SumNakPF;
}

QString Szv4Walk::regionOf(const QString& kod) const {
    return kod.isEmpty() ? QString() : regions_.value(kod);
}

AddressForms Szv4Walk::address() const {
    const xbase::Table& t = module_.ApTSpis.table();
    Szv4Address a;
    a.kodState = t.asInteger(QStringLiteral("KOD_STATE"));
    a.facePi = t.asInteger(QStringLiteral("FACE_PI"));
    a.kodRegion = field(t, "KOD_REGION");
    a.district = field(t, "DISTRICT");
    a.town = field(t, "TOWN");
    a.punkt = field(t, "PUNKT");
    a.street = field(t, "STREET");
    a.house = field(t, "HOUSE");
    a.kor = field(t, "KOR");
    a.flat = field(t, "FLAT");
    return AdresForms(a, regionOf(a.kodRegion));
}

Szv4Person Szv4Walk::person() const {
    const xbase::Table& t = module_.ApTSpis.table();
    Szv4Person p;
    p.nomPf = field(t, "NOM_PF");
    p.surname = field(t, "SURNAME");
    p.name = field(t, "NAME");
    p.patron = field(t, "PATRON");
    p.datBorn = t.asDate(QStringLiteral("DAT_BORN"));
    p.addressFile = address().file;
    return p;
}

void Szv4Walk::calcMan() {
    const xbase::Table& t = module_.ApTSpis.table();
    const int recNo = static_cast<int>(t.recNo());
    const int firstMonth = MesDataIn(t);
    const int lastMonth = library_.lastMonth(KeyFIOTab(t), t.asDate(QStringLiteral("DATA_OUT")));
    figures_ = library_.figures(firstMonth, lastMonth, recNo);
    // Cancelling zeroes the amounts before they are added, so the pack totals agree with the zeros
    // in the records.
    const bool cancelling = VidKorrPF == 1;
    const Money ins = cancelling ? Money() : figures_.PfrIns;
    const Money fund = cancelling ? Money() : figures_.PfrFund;
    vars_(QStringLiteral("STR_GOD"), ins.toDouble());
    vars_(QStringLiteral("NAK_GOD"), fund.toDouble());
    if (bWriteFilePF) {
        SumStrPF += ins;
        SumNakPF += fund;
    }
    vars_(QStringLiteral("PER_BOL"), LeaveText(figures_.BlistMes, figures_.BlistDay));
    vars_(QStringLiteral("PER_OTP"), LeaveText(figures_.BezzpMes, figures_.BezzpDay));
    const AddressForms forms = address();

    // Setting 1 prints the comma-separated file form; anything else, including a missing setting,
    // prints the readable one.
    const bool asFile =
        ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iAdrPFAsFile"), 0) == 1;
    vars_(QStringLiteral("ADRES"), cancelling ? QString() : asFile ? forms.file : forms.readable);
    vars_(QStringLiteral("NomChel"), KolChelPF);
    vars_(QStringLiteral("prof"), QString());
    vars_(QStringLiteral("StrukPodraz"), QString());
    vars_(QStringLiteral("prichis"), QString());
    vars_(QStringLiteral("dateis"), QString());
    // Form 42 has no more than one period after Szv4Skipped, so index 0 covers it.
    if (FormaPF == 42) {
        setStajVars(0);
    }
}

void Szv4Walk::setStajVars(int index) {
    const char* names[] = {"DATA_BEGIN", "DATA_END", "TerrYslKod", "TerrKoef", "OsobYslKod",
                           "KodPosSpis", "StKod",    "StDop",      "VsKod",    "VsDop"};
    // A cancelling form shows no period: the texts are emptied so that nothing is left from an
    // earlier call, and NomPP becomes 0.
    if (VidKorrPF == 1) {
        vars_(QStringLiteral("NomPP"), 0);
        for (const char* n : names) {
            vars_(QString::fromLatin1(n), QString());
        }
        return;
    }
    // An index outside the list shows a zeroed period, but NomPP still becomes index + 1.
    TStajPeriod s{};
    if (index >= 0 && static_cast<std::size_t>(index) < periods_.size()) {
        s = periods_[static_cast<std::size_t>(index)];
    }
    vars_(QStringLiteral("NomPP"), index + 1);
    vars_(QStringLiteral("DATA_BEGIN"), dotDate(s.Begin));
    vars_(QStringLiteral("DATA_END"), dotDate(s.End));
    vars_(QStringLiteral("TerrYslKod"), s.Terr.text().trimmed());
    vars_(QStringLiteral("TerrKoef"), s.RKoef.isZero() ? QString() : s.RKoef.toString(2));
    vars_(QStringLiteral("OsobYslKod"), s.Ysl.text().trimmed());
    vars_(QStringLiteral("KodPosSpis"), s.PosKod.text().trimmed());
    vars_(QStringLiteral("StKod"), s.StKod.text().trimmed());
    vars_(QStringLiteral("StDop"), StDopText(s));
    vars_(QStringLiteral("VsKod"), s.VsKod.text().trimmed());
    vars_(QStringLiteral("VsDop"), VsDopText(s));
}

// Call once for each period of the current person, in the first pass only. bWriteFilePF is not
// tested here, so a repeated call counts the period again and appends its line again. The
// privileged rows are counted for every form, even when cancelling; only the СТАЖ line is limited
// to form 41.
void Szv4Walk::writeStaj(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= periods_.size()) {
        return;
    }
    const TStajPeriod& s = periods_[static_cast<std::size_t>(index)];
    lgot_.add(s);
    if (FormaPF == 41 && VidKorrPF != 1 && !AppendPfLines({LineSTAJ(s, index)})) {
        writeFailed_ = true;
    }
}

}  // namespace melta
