/*
 * Reads table rows into plain structures and gathers one person's tax figures for a range of
 * months. The figures come in two steps: the tax calculation fills the record and leaves its
 * income lists in shared global state, then those lists are copied into the result. The copy has
 * to follow the calculation directly, because another build would replace the lists with those of
 * another range or person.
 */
#include "app/ndfl/GniTables.h"

#include "core/DoxList.h"
#include "core/M_LibNdfl.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

// A column the table lacks reads as empty text, so a table with fewer columns still gives a usable
// row. The same holds for the flag and number readers with their defaults.
QString field(const xbase::Table& t, const char* fieldName) {
    const QString name = QString::fromLatin1(fieldName);
    return t.fieldIndex(name) ? RTrimBlank(t.asString(name)) : QString();
}

bool flag(const xbase::Table& t, const char* fieldName, bool def) {
    const QString name = QString::fromLatin1(fieldName);
    return t.fieldIndex(name) ? t.asBool(name) : def;
}

int number(const xbase::Table& t, const char* fieldName) {
    const QString name = QString::fromLatin1(fieldName);
    return t.fieldIndex(name) ? t.asInteger(name) : 0;
}

}  // namespace

GniFirma ReadGniFirma(const xbase::Table& t) {
    GniFirma f;
    // Without a current row the requisites stay empty.
    if (t.eof())
        return f;
    f.inn = field(t, "INN").trimmed();
    f.kpp = field(t, "KOD_PRICH").trimmed();
    f.kodGni = field(t, "KOD_GNI");
    f.name = field(t, "NAME");
    f.okato = field(t, "OKATO");
    f.telefon = field(t, "TELEFON").trimmed();
    f.surname = field(t, "SURNAME");
    f.name2 = field(t, "NAME2");
    f.patron = field(t, "PATRON");
    return f;
}

GniCard ReadGniCard(const xbase::Table& t) {
    GniCard c;
    c.inn = field(t, "INN");
    c.nomPf = field(t, "NOM_PF");
    c.surname = field(t, "SURNAME");
    c.name = field(t, "NAME");
    c.patron = field(t, "PATRON");
    c.kodDoc = field(t, "KOD_DOC").trimmed();
    c.pasp = field(t, "PASP");
    c.grajd = field(t, "GRAJD").trimmed();
    c.kodRegion = field(t, "KOD_REGION").trimmed();
    c.district = field(t, "DISTRICT");
    c.town = field(t, "TOWN");
    c.punkt = field(t, "PUNKT");
    c.street = field(t, "STREET");
    c.house = field(t, "HOUSE");
    c.kor = field(t, "KOR");
    c.flat = field(t, "FLAT");
    c.datBorn = t.asDate(QStringLiteral("DAT_BORN"));
    c.kodState = number(t, "KOD_STATE");
    c.facePi = number(t, "FACE_PI");
    c.rezident = flag(t, "REZIDENT", true);
    c.vziskGni = flag(t, "VZISK_GNI", false);
    return c;
}

namespace {

// What the last build left in the income lists.
void takeLists(GniFigures& f) {
    // A copy, so the figures survive the next build of the shared list.
    f.lines = ListDoxMes;
    ArrDoxNalog(f.last, f.first, f.monthly);
    f.basic = IsGroupDox(QString());
    f.group2 = IsGroupDox(QStringLiteral("2"));
    f.group3 = IsGroupDox(QStringLiteral("3"));
    f.group4 = IsGroupDox(QStringLiteral("4"));
}

}  // namespace

GniFigures CollectGniFigures(NdflSource& source, int startMonth, int lastMonth) {
    const NdflCard card = source.card();
    GniFigures f;
    // A person who began in March has first = 3 when the run starts in January.
    f.first = std::max({startMonth, MesDataIn(card.dataIn), 1});
    f.last = std::min(lastMonth, MesLastDox(source, card.key, card.dataOut));
    // The lists have to be built for the same months before the record is computed and before they
    // are copied.
    ListDoxBild(source, f.first, f.last);
    OneMenNdflMes(source, card.key, f.last, f.first, f.rec);
    takeLists(f);
    // The requested start is passed, not f.first: someone hired in March still gets the carry-over
    // in a run from January.
    f.carryOver = Rub(NalYdPredGod(source, startMonth));
    return f;
}

GniFigures CollectYearFigures(NdflSource& source, int lastMonth) {
    const NdflCard card = source.card();
    GniFigures f;
    f.first = std::max(MesDataIn(card.dataIn), 1);
    f.last = std::min(lastMonth, MesLastDox(source, card.key, card.dataOut));
    // No separate list build is made here; takeLists relies on the lists this call leaves behind.
    OneMenAllMes(source, card.key, f.last, f.first, f.rec);
    takeLists(f);
    // Here the actual first month counts, so a person who began after January has no carry-over.
    f.carryOver = Rub(NalYdPredGod(source, f.first));
    return f;
}

}  // namespace melta
