/*
 * Feeds the ESN calculation from the tables of the data module and adds blank month rows to
 * MES_ESN.DBF. A calculation builds a SpisEsnInput over the module and pulls the card, income
 * rows, reductions, stored amounts and scales through it. Income and month rows are read through
 * the module's shared cursors, which must already be open, while the small reference tables go
 * through cachedRows() into caches that outlive any one input. An input closes the tables it
 * opened when it is destroyed, so it has to go out of scope before the base is closed.
 */
#include "core/MesESNTables.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/M_Lib.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace melta {
namespace {

using xbase::Table;

// Blank-padded to two characters: March gives " 3", November "11". A blank sorts before a digit,
// so months 1 to 12 stay in calendar order inside a text key.
QString monthKey(int month) {
    return QString::asprintf("%2d", month);
}

// The width travels with the value because the person keys are padded to it. A name the table does
// not have gets width 0.
FieldText cardField(const Table& t, const QString& name) {
    const auto index = t.fieldIndex(name);
    return {t.asString(name), index ? t.fieldInfo(*index).length : 0};
}

TSpisDModule& module() {
    if (!SpisDModule) {
        throw xbase::XbaseError(QStringLiteral("Модуль данных не создан."));
    }
    return *SpisDModule;
}

// The rows of a small table that the calculation reads again and again (the scales, the
// twelve FIRMES rows, the reduction book), kept between calls while the file's bytes stay
// the same, so a calculation does not open (and index) the table each time. The bytes, not
// the time of change, decide: two writes in one tick of the file clock look alike.
constexpr qint64 kCachedFileLimit = 1 << 20;

// The content of a file at one moment, compared byte for byte. present stays false when the file
// could not be opened or exceeds the size limit, and rows read under such a stamp are not kept.
struct FileStamp {
    bool present = false;
    QByteArray bytes;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kCachedFileLimit) {
        return {};
    }
    return {true, file.readAll()};
}

struct ScaleLine {
    QString org, key;  // ORG and FOND (TESN) or VOZR_GR (T_PFR)
    bool funded = false;
    EsnScaleRow row;
};

template <typename Rows>
struct CachedFile {
    QString name;  // program folder, then folder and file as the system names them
    QString path;
    FileStamp stamp;
    Rows rows;
    bool valid = false;
};

CachedFile<std::vector<ScaleLine>> tesnCache;
CachedFile<std::vector<ScaleLine>> tpfrCache;
CachedFile<std::vector<bool>> firmesCache;
CachedFile<QHash<QString, EsnReduction>> vidVplCache;

// The rows come from a read-only cursor of their own over the file, so the component's open
// step (which rebuilds the scale indexes) runs only when the file is missing and that step
// may supply it.
template <typename Rows, typename Read>
const Rows& cachedRows(CachedFile<Rows>& cache, TableComponent& component,
                       const std::function<void(TableComponent&)>& open, Read read) {
    const QString name = sPathProg + component.folder() + component.fileName();
    // The name is compared too, so a change of sPathProg or of the component's folder or file
    // forces a new read even when the old file is unchanged.
    if (cache.valid && cache.name == name && cache.stamp == stampOf(cache.path)) {
        return cache.rows;
    }
    // Cleared before the steps that can throw: if the open or the read fails, the next call starts
    // over instead of returning the old rows under the new name.
    cache.valid = false;
    cache.name = name;
    cache.path = component.realPath();
    // No stamp is taken on this path, so valid stays false and the next call looks for the file
    // again.
    if (!QFileInfo::exists(cache.path)) {
        open(component);
        cache.rows = read(component.table());
        return cache.rows;
    }
    cache.stamp = stampOf(cache.path);
    Table t;
    t.open(cache.path, xbase::OpenMode::ReadOnly);
    cache.rows = read(t);
    t.close();
    // The stamps from before and after the read must agree. If the file was rewritten in between,
    // this caller still gets the rows, but the next call reads them anew.
    cache.valid = cache.stamp.present && cache.stamp == stampOf(cache.path);
    return cache.rows;
}

// pfr is tested before L_NAKOP is read, so that field is not asked of a table read with pfr false;
// its lines get funded false.
std::vector<ScaleLine> readScaleLines(Table& t, const char16_t* keyField, bool pfr) {
    std::vector<ScaleLine> lines;
    for (t.first(); !t.eof(); t.skip()) {
        lines.push_back({t.asString(u"ORG"),
                         t.asString(QStringView(keyField)),
                         pfr && t.asBool(u"L_NAKOP"),
                         {t.asMoney(u"BAZ"), t.asMoney(u"PROC"), t.asMoney(u"SUM")}});
    }
    return lines;
}

// The rows of one key in ascending BAZ, the order of the scale's index.
EsnScale scaleOf(const std::vector<ScaleLine>& lines, const QString& org, const QString& key,
                 bool funded) {
    EsnScale scale;
    for (const ScaleLine& l : lines) {
        if (l.org == org && l.key == key && l.funded == funded) {
            scale.push_back(l.row);
        }
    }
    // Stable, so rows with equal BAZ keep the order in which they were read.
    std::stable_sort(scale.begin(), scale.end(),
                     [](const EsnScaleRow& a, const EsnScaleRow& b) { return a.baz < b.baz; });
    return scale;
}

}  // namespace

SpisEsnInput::SpisEsnInput(TSpisDModule& module) : module_(module) {}

SpisEsnInput::~SpisEsnInput() {
    for (TableComponent* table : openedHere_) {
        table->close();
    }
}

// A table that is already active stays off the list, so the destructor leaves it open for whoever
// opened it.
void SpisEsnInput::openForRead(TableComponent& table) {
    if (!table.active()) {
        table.open();
        openedHere_.append(&table);
    }
}

EsnPerson SpisEsnInput::person() {
    const Table& t = module_.ApTableSpis.table();
    if (!t.isOpen() || t.eof()) {
        throw xbase::XbaseError(QStringLiteral("Не выбрана карточка сотрудника."));
    }
    if (personRecNo_ == t.recNo()) {
        return person_;
    }
    EsnPerson& p = person_;
    // Record number 0 marks person_ as not loaded while it is refilled. If a field read throws,
    // the next call reads the card again rather than returning a mix of two people.
    personRecNo_ = 0;
    p.key =
        KeyFIOTab(cardField(t, QStringLiteral("SURNAME")), cardField(t, QStringLiteral("NAME")),
                  cardField(t, QStringLiteral("PATRON")), cardField(t, QStringLiteral("TAB_N")));
    p.unic = KeyUnic(cardField(t, QStringLiteral("UNIC")));
    p.dataIn = t.asDate(u"DATA_IN");
    p.datBorn = t.asDate(u"DAT_BORN");
    p.man = t.asBool(u"MAN");
    p.skidEsn = t.asString(u"SKID_ESN");
    p.noEsn = t.asBool(u"NO_ESN");
    personRecNo_ = t.recNo();
    return p;
}

// Both ends of the scope are included: for months 3 to 11 they are personKey + " 3" and personKey
// + "11". The table's active order must already be the index on that key.
std::vector<EsnIncomeRow> SpisEsnInput::incomeRows(const QString& personKey, int from, int to) {
    std::vector<EsnIncomeRow> rows;
    if (from > to) {
        return rows;
    }
    Table& t = module_.ApTVpl.table();
    t.setScope(personKey + monthKey(from), personKey + monthKey(to));
    t.first();
    while (!t.eof() && t.recNo() <= t.recordCount()) {
        rows.push_back({t.asInteger(u"MES"), t.asBool(u"YES_DOX"), t.asString(u"KOD_ESN_SK"),
                        t.asMoney(u"SUMMA")});
        t.skip();
    }
    // The cursor is shared, so the scope is lifted again; otherwise later readers would be
    // confined to this person's months.
    t.clearScope();
    return rows;
}

std::optional<EsnReduction> SpisEsnInput::reduction(const QString& code) {
    if (!book_) {
        book_ = &cachedRows(
            vidVplCache, module_.ApTVid_Vpl, [this](TableComponent& c) { openForRead(c); },
            [](Table& t) {
                QHash<QString, EsnReduction> rows;
                // When the file was missing, t is the component's own table, so its position is
                // put back after the walk.
                const std::uint32_t recNo = t.recNo();
                for (t.first(); !t.eof(); t.skip()) {
                    const QString kod = t.asString(u"KOD");
                    if (!rows.contains(kod)) {  // the first row of a code
                        rows.insert(kod, {t.asMoney(u"MAX_SUM"), t.asBool(u"L_GOD"),
                                          t.asBool(u"NO_ALL"), t.asString(u"NAME")});
                    }
                }
                t.goTo(recNo);
                return rows;
            });
    }
    // Trailing blanks are dropped so that a code taken from a padded field still matches. An
    // unknown code gives nullopt, which differs from a row whose limit is zero.
    const auto found = book_->constFind(RTrimBlank(code));
    if (found == book_->constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<EsnMonthTaxes> SpisEsnInput::storedMonth(const QString& unic, int month) {
    Table& t = module_.ApTMesESN.table();
    // A scope left on the shared cursor could hide the row from the seek. unic must come padded to
    // its field width, since the month follows it directly in the key.
    t.clearScope();
    if (!t.seek(unic + monthKey(month))) {
        return std::nullopt;
    }
    return EsnMonthTaxes{t.asMoney(u"N_PF_MES"), t.asMoney(u"N_FM_MES"), t.asMoney(u"N_TM_MES"),
                         t.asMoney(u"N_FS_MES"), t.asMoney(u"STR_PF_M"), t.asMoney(u"NAK_PF_M")};
}

bool SpisEsnInput::firmesTarif(int month) {
    if (month < 1) {
        return false;
    }
    if (!tarif_) {
        tarif_ = &cachedRows(
            firmesCache, module_.ApTFirMes, [this](TableComponent& c) { openForRead(c); },
            [](Table& t) {
                std::vector<bool> tarif;
                const std::uint32_t recNo = t.recNo();
                // The month is the record number, so the rows are walked by number and a slot is
                // stored for each one. Record 3 lands at index 2, where the lookup for March finds
                // it.
                for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
                    t.goTo(r);
                    tarif.push_back(!t.eof() && t.asBool(u"TARIF"));
                }
                t.goTo(recNo);
                return tarif;
            });
    }
    // A month beyond the stored rows gives false: with 10 rows, month 12 is not looked up.
    return static_cast<std::size_t>(month) <= tarif_->size() && (*tarif_)[month - 1];
}

// Joins four scales from TESN, found by category and fund number 0 to 3, with two from T_PFR,
// found by category and age group and split by the funded flag. The finished set is kept per pair,
// so a repeated request to this input does no table work.
EsnScaleSet SpisEsnInput::scales(int category, int ageGroup) {
    const auto key = std::make_pair(category, ageGroup);
    if (const auto it = scales_.find(key); it != scales_.end()) {
        return it->second;
    }
    EsnScaleSet set;
    set.category = category;
    set.ageGroup = ageGroup;
    const QString org = QString::number(category);
    const QString group = QString::number(ageGroup);
    const auto open = [this](TableComponent& c) { openForRead(c); };
    const auto& esn = cachedRows(tesnCache, module_.ApTTESN, open,
                                 [](Table& t) { return readScaleLines(t, u"FOND", false); });
    for (int f = 0; f < 4; ++f) {
        set.esn[f] = scaleOf(esn, org, QString::number(f), false);
    }
    const auto& pfr = cachedRows(tpfrCache, module_.ApTT_PFR, open,
                                 [](Table& t) { return readScaleLines(t, u"VOZR_GR", true); });
    set.pfrInsurance = scaleOf(pfr, org, group, false);
    set.pfrFunded = scaleOf(pfr, org, group, true);
    scales_.emplace(key, set);
    return set;
}

void OneMenAllMesESN(int LastMonth, int FirstMonth, TRecOneMesESN& R) {
    // Zeroed before the range check, so FirstMonth 4 with LastMonth 3 hands back an empty record
    // and opens nothing.
    InitRecOneMesESN(R);
    if (LastMonth < FirstMonth) {
        return;
    }
    TSpisDModule& m = module();
    m.OpenBaseForESN();
    SpisEsnInput input(m);
    OneMenAllMesESN(input, CurrentEsnSettings(), LastMonth, FirstMonth, R, ListBaseESN);
}

void CalcESNScale(TRecOneMesESN& R, bool Regressive, int Category, std::array<Money, 6>& Rates,
                  std::array<Money, 10>& Amounts) {
    SpisEsnInput input(module());
    const EsnPerson p = input.person();
    const EsnScaleSet set = input.scales(Category, PensAgeGroup(p.datBorn, p.man));
    const TScaleESNResult result =
        CalcESNScale(R, Regressive, set, CurrentEsnSettings().earlyYear());
    Rates = result.rates;
    Amounts = result.amounts;
}

bool VeriESNCard(int LastMonth, int mesLastDox) {
    if (ProgIni) {
        const int day =
            ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 1);
        // The setting counts days from 30 December 1899, so the default 1 gives 31 December 1899.
        // Without ProgIni, dDateSost keeps its earlier value.
        dDateSost = QDateTime(QDate(1899, 12, 30).addDays(day), QTime(0, 0));
    }
    TSpisDModule& m = module();
    m.OpenBaseForESN();
    bool differs = false;
    {
        // The inner block destroys the input, closing the tables it opened itself, before
        // CloseBaseForESN() runs.
        SpisEsnInput input(m);
        differs = VeriESNCard(
            input, CurrentEsnSettings(), LastMonth, mesLastDox,
            [](const QString& line) { ProtLine(line, true); }, ListBaseESN);
    }
    m.CloseBaseForESN();
    return differs;
}

bool VeriESNCard(int LastMonth) {
    TSpisDModule& m = module();
    SpisNdflSource source(m);
    const NdflCard card = source.card();
    return VeriESNCard(LastMonth, MesLastDox(source, card.key, card.dataOut));
}

namespace {

// uni_esn.ntx is unique: a deleted row keeps its key, and a row appended with the same key
// would never be found. Such a row is taken back instead, its amounts zero like a new row's.
bool recallDeletedRow(Table& t, const QString& key) {
    if (t.order() == 0) {
        return false;
    }
    const bool hidden = t.deletedHidden();
    // Deleted rows must be visible for the seek to land on one. The former setting is put back
    // below whether or not a row was found.
    t.setDeletedHidden(false);
    const bool held = t.seek(key) && t.deleted();
    if (held) {
        t.recall();
        t.edit();
        for (const char16_t* field :
             {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES", u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"}) {
            t.setMoney(QStringView(field), Money());
        }
        t.post();
    }
    t.setDeletedHidden(hidden);
    if (held) {
        t.seek(key);
    }
    return held;
}

}  // namespace

void AddMesESNRow(int Month) {
    AddMesESNRow(module(), Month);
}

// A second call for the same month adds nothing: the first seek finds the row and its amounts are
// left alone.
void AddMesESNRow(TSpisDModule& m, int Month) {
    const EsnPerson p = SpisEsnInput(m).person();
    Table& t = m.ApTMesESN.table();
    t.clearScope();
    const QString key = p.unic + monthKey(Month);
    if (t.seek(key)) {
        return;
    }
    if (recallDeletedRow(t, key)) {
        return;
    }
    const int order = t.order();
    // The row is appended in record order, and the order that was active before is selected again
    // afterwards.
    t.setOrder(0);
    t.append();
    t.setString(u"UNIC", p.unic);
    t.setInteger(u"MES", Month);
    t.post();
    t.setOrder(order);
}

QString NameVidVpl(const QString& Code) {
    TSpisDModule& m = module();
    const bool wasOpen = m.ApTVid_Vpl.active();
    QString name;
    {
        SpisEsnInput input(m);
        if (!wasOpen) {
            // Opened before reduction() runs, so the input finds the table active and does not
            // list it for closing; this function closes it itself.
            m.ApTVid_Vpl.open();
        }
        if (const auto found = input.reduction(Code)) {
            name = found->name;
        }
    }
    if (!wasOpen) {
        m.ApTVid_Vpl.close();
    }
    return name;
}

}  // namespace melta
