#pragma once
// "Прием личных карточек из другого года": cards of another year's SPIS.DBF that this year
// lacks (by person key) are appended with every field the year's table also has, UNIC
// included, so each person keeps the identifier of the other year. SPIS.DBF changes as a
// whole or not at all (RunStaged).

#include <QString>

#include <cstdint>

namespace melta {

class TSpisDModule;
class WorkingTables;

// "WORK\YEAR" + year + "\".
QString OldYearFolder(const QString& year);
// "За " + year + " год НЕТ списка карточек.": the year's folder holds no SPIS.DBF.
QString NoOldCardsMessage(const QString& year);

struct OldCardsRequest {
    QString year;
    std::uint32_t only = 0;  // record number of the one card to take; 0: every card
};

// Asks "Принять карточки в количестве n шт. ?" with n the cards looked at; returns how many
// were copied, -1 when the user declined or the year has no cards (told). Throws XbaseError
// (a refused lock among them); SPIS.DBF is as it was then.
int CopyOldKart(TSpisDModule& module, WorkingTables& tables, const OldCardsRequest& request);

}  // namespace melta
