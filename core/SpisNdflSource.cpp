/*
 * Reads the rows that the income-tax calculation needs and hands them over as plain structures, so
 * callers never touch a cursor. The card comes first: it is built from the current row of the
 * person table and carries the two keys, key and unic, that callers pass back to the other reads.
 * Ranges of months go through forMonthRows, single months through a seek on key plus month. Income
 * codes are answered from a hash filled on the first lookup. Only addMesRow writes.
 */
#include "core/SpisNdflSource.h"

#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"

namespace melta {
namespace {

// The width is taken from the open file's own column, so the keys built from it follow that file's
// structure; a column that is absent gives width 0.
FieldText fieldText(const xbase::Table& t, const char* name) {
    const QString field = QString::fromLatin1(name);
    const auto index = t.fieldIndex(field);
    return {t.asString(field), index ? t.fieldInfo(*index).length : 0};
}

// Lets the readers below accept a file that lacks some columns: they ask here first and fall back
// to a default.
bool hasField(const xbase::Table& t, const char* name) {
    return t.fieldIndex(QString::fromLatin1(name)).has_value();
}

// The default applies only when the column is absent. A card file without REZIDENT therefore gives
// a resident, while one without AUTOVICH gives false.
bool flagOf(const xbase::Table& t, const char* name, bool defaultValue) {
    return hasField(t, name) ? t.asBool(QString::fromLatin1(name)) : defaultValue;
}

int intOf(const xbase::Table& t, const char* name) {
    return hasField(t, name) ? t.asInteger(QString::fromLatin1(name)) : 0;
}

Money moneyOf(const xbase::Table& t, const char* name) {
    return hasField(t, name) ? t.asMoney(QString::fromLatin1(name)) : Money();
}

}  // namespace

SpisNdflSource::SpisNdflSource(TSpisDModule& module) : SpisNdflSource(module, ReadNdflRates()) {}

SpisNdflSource::SpisNdflSource(TSpisDModule& module, NdflRates rates)
    : NdflSource(std::move(rates)), module_(module) {}

// The number is padded with a blank on the left: 3 gives " 3" and 12 gives "12". As text " 3"
// sorts before "12", so the order of the keys is the order of the months, which the ranges in
// forMonthRows rely on.
QString SpisNdflSource::monthKey(int month) {
    return QStringLiteral("%1").arg(month, 2);
}

xbase::Table& SpisNdflSource::openTable(TableComponent& component) {
    component.open();
    return component.table();
}

// Reads the row the person table stands on and does not move an open table. At the end of the file
// the card is empty, keys included.
NdflCard SpisNdflSource::card() {
    xbase::Table& t = openTable(module_.ApTableSpis);
    if (t.eof()) {
        return {};
    }
    NdflCard c;
    const FieldText surname = fieldText(t, "SURNAME");
    const FieldText name = fieldText(t, "NAME");
    const FieldText patron = fieldText(t, "PATRON");
    const FieldText tabN = fieldText(t, "TAB_N");
    c.key = KeyFIOTab(surname, name, patron, tabN);
    c.unic = KeyUnic(fieldText(t, "UNIC"));
    c.surname = surname.value;
    c.name = name.value;
    c.patron = patron.value;
    c.tabN = tabN.value;
    c.rezident = flagOf(t, "REZIDENT", true);
    c.autoVich = flagOf(t, "AUTOVICH", false);
    c.sovpNdfl = flagOf(t, "SOVP_NDFL", false);
    c.singlRod = flagOf(t, "SINGL_ROD", false);
    c.lgot = intOf(t, "LGOT");
    c.child = intOf(t, "CHILD");
    c.childInv = intOf(t, "CHILD_INV");
    c.dataIn = t.asDate(QStringLiteral("DATA_IN"));
    c.dataOut = t.asDate(QStringLiteral("DATA_OUT"));
    return c;
}

// Limits the table to a span of keys and walks it. With lastMonth 5 the span runs from key + " 1"
// to key + " 5"; 15 is cut to 12, and 0 or less returns before the table is even opened. The
// visitor must not move the cursor, since the loop steps from where it stands.
void SpisNdflSource::forMonthRows(TableComponent& component, const QString& key, int lastMonth,
                                  const std::function<void(const xbase::Table&)>& visit) {
    if (lastMonth < 1) {
        return;
    }
    xbase::Table& t = openTable(component);
    t.setOrder(1);
    t.setScope(key + monthKey(1), key + monthKey(std::min(lastMonth, 12)));
    // A record number beyond the record count ends the walk as well as the end of the file does.
    for (t.first(); !t.eof() && t.recNo() <= t.recordCount(); t.skip()) {
        visit(t);
    }
    // The table is shared through the module, so a span left in force would hide other people's
    // rows from the next reader.
    t.clearScope();
}

std::vector<DoxRow> SpisNdflSource::doxRows(const QString& key, int lastMonth) {
    std::vector<DoxRow> rows;
    forMonthRows(module_.ApTDoxod, key, lastMonth, [&rows](const xbase::Table& t) {
        DoxRow row;
        row.kod = t.asString(QStringLiteral("KOD"));
        row.kodSkid = t.asString(QStringLiteral("KOD_SKID"));
        row.yesDox = t.asBool(QStringLiteral("YES_DOX"));
        row.summa = t.asMoney(QStringLiteral("SUMMA"));
        row.sumSkid = t.asMoney(QStringLiteral("SUM_SKID"));
        row.mes = t.asInteger(QStringLiteral("MES"));
        rows.push_back(row);
    });
    return rows;
}

// The month alone is not enough here: for month 3 the sought key ends in " 3T", so the row's index
// key must go on with T after the month.
bool SpisNdflSource::hasIncomeRow(const QString& key, int month) {
    xbase::Table& t = openTable(module_.ApTDoxod);
    t.setOrder(1);
    return t.seek(key + monthKey(month) + QLatin1Char('T'));
}

std::optional<MesRow> SpisNdflSource::mesRow(const QString& key, int month) {
    xbase::Table& t = openTable(module_.ApTMes);
    // The seek needs the first order and no leftover span, which could hide the wanted row. When
    // that order is already in force, only the span has to go.
    if (t.order() != 1) {
        t.setOrder(1);
    } else if (t.hasScope()) {
        t.clearScope();
    }
    if (!t.seek(key + monthKey(month))) {
        return std::nullopt;
    }
    MesRow row;
    row.doxMesIs = moneyOf(t, "DOX_MES_IS");
    row.doxMesYd = moneyOf(t, "DOX_MES_YD");
    row.nadMesIs = moneyOf(t, "NAD_MES_IS");
    row.nadMesYd = moneyOf(t, "NAD_MES_YD");
    row.priMesIs = moneyOf(t, "PRI_MES_IS");
    row.priMesYd = moneyOf(t, "PRI_MES_YD");
    row.divMZch = moneyOf(t, "DIV_M_ZCH");
    return row;
}

// The key serves only to check whether the row exists; the new row's fields come from card(). The
// person table must therefore stand on the person whose key is passed. Calling it again for the
// same month adds nothing.
void SpisNdflSource::addMesRow(const QString& key, int month) {
    if (mesRow(key, month)) {
        return;
    }
    const NdflCard c = card();
    // The table is already open, because mesRow opened it.
    xbase::Table& t = module_.ApTMes.table();
    const int order = t.order();
    // The row is appended in natural order, and the order mesRow left is put back after the post.
    t.setOrder(0);
    t.append();
    t.setString(QStringLiteral("SURNAME"), c.surname);
    t.setString(QStringLiteral("NAME"), c.name);
    t.setString(QStringLiteral("PATRON"), c.patron);
    t.setString(QStringLiteral("TAB_N"), c.tabN);
    t.setString(QStringLiteral("UNIC"), c.unic);
    t.setInteger(QStringLiteral("MES"), month);
    t.post();
    t.setOrder(order);
}

std::vector<YderRow> SpisNdflSource::yderRows(const QString& unic, int lastMonth) {
    std::vector<YderRow> rows;
    forMonthRows(module_.ApTYder, unic, lastMonth, [&rows](const xbase::Table& t) {
        rows.push_back({t.asString(QStringLiteral("KOD_YDER")), t.asMoney(QStringLiteral("SUMMA")),
                        t.asInteger(QStringLiteral("MES"))});
    });
    return rows;
}

void SpisNdflSource::loadVidDox() {
    vidDoxLoaded_ = true;
    xbase::Table& t = openTable(module_.ApTVidDox);
    // The walk goes over the whole book, so the position is kept and restored at the end for
    // whoever else uses this table.
    const std::uint32_t recNo = t.recNo();
    for (t.first(); !t.eof(); t.skip()) {
        const QString kod = t.asString(QStringLiteral("KOD"));
        if (vidDox_.contains(kod)) {
            continue;  // the first row of a code, as a seek finds it
        }
        VidDoxInfo info;
        info.noOblag = t.asBool(QStringLiteral("NO_OBLAG"));
        info.opn = t.asBool(QStringLiteral("OPN"));
        info.group = t.asString(QStringLiteral("GROUP")).left(1);
        info.kodOut = t.asString(QStringLiteral("KODOUT"));
        vidDox_.insert(kod, info);
    }
    t.goTo(recNo);
}

// The code is compared exactly, letter case included, with the text read from KOD; an unknown code
// gives no value.
std::optional<VidDoxInfo> SpisNdflSource::vidDox(const QString& kod) {
    if (!vidDoxLoaded_) {
        loadVidDox();
    }
    const auto it = vidDox_.constFind(kod);
    if (it == vidDox_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

}  // namespace melta

namespace melta {

void AddMesRow(SpisNdflSource& source, const QString& key, int month) {
    source.addMesRow(key, month);
}

// The source lives for this call only, so the rates are read from the settings anew each time.
int MesLastDox(TSpisDModule& module, const QString& key, const xbase::Table& personTable) {
    SpisNdflSource source(module, ReadNdflRates());
    return MesLastDox(source, key, personTable.asDate(u"DATA_OUT"));
}

}  // namespace melta
