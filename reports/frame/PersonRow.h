#pragma once
// The person routines of core/Ml_Tool.h over the current row of a person table (SPIS.DBF or
// a table with its fields), as the report program's forms call them: the field widths come
// from the table, the year from sOtchGod.

#include <QString>

namespace melta::xbase {
class Table;
}

namespace melta {

// SURNAME, NAME, PATRON and TAB_N, each padded with blanks to its field width, joined.
QString KeyFIOTab(const xbase::Table& table);
// UNIC padded with blanks to its field width.
QString KeyUnic(const xbase::Table& table);
// The first and last month of work in the report year from DATA_IN and DATA_OUT.
int MesDataIn(const xbase::Table& table);
int MesDataOut(const xbase::Table& table);
// The pension age group from DAT_BORN and MAN.
int PensAgeGroup(const xbase::Table& table);

}  // namespace melta
