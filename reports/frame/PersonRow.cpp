/*
 * Reads fields of the table's current row by fixed names and hands them to overloads of the same
 * names that take plain values.
 */
#include "reports/frame/PersonRow.h"

#include "core/Ml_Tool.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

// Pairs a field's text with its declared length, which the key overloads need; a name the table
// does not know gives length 0.
FieldText field(const xbase::Table& table, const char* name) {
    const QString n = QString::fromLatin1(name);
    const std::optional<int> index = table.fieldIndex(n);
    return {table.asString(n), index ? table.fieldInfo(*index).length : 0};
}

}  // namespace

QString KeyFIOTab(const xbase::Table& table) {
    return KeyFIOTab(field(table, "SURNAME"), field(table, "NAME"), field(table, "PATRON"),
                     field(table, "TAB_N"));
}

QString KeyUnic(const xbase::Table& table) {
    return KeyUnic(field(table, "UNIC"));
}

int MesDataIn(const xbase::Table& table) {
    return MesDataIn(table.asDate(u"DATA_IN"));
}

int MesDataOut(const xbase::Table& table) {
    return MesDataOut(table.asDate(u"DATA_OUT"));
}

int PensAgeGroup(const xbase::Table& table) {
    return PensAgeGroup(table.asDate(u"DAT_BORN"), table.asBool(u"MAN"));
}

}  // namespace melta
