#pragma once
// The personal ESN cards: the individual card of one person, key KARTESN with a SPIS record
// number (template KartID, three sheets of twelve months); the card of that person by
// taxation regime, key KARTESNVM (template KartIDvmen, three sections, sections 1 and 3 empty
// when [ESN] iTipKartESN is 0); and the summary card of the organisation, key KARTESNALL
// (template KartIDSvod), the year-to-date figures of every person of [Main] sFilSpis without
// NO_ESN summed month by month, with a progress window whose "Отмена" ends the run showing
// nothing. Each is shown in the program's own preview.
//
// A record number that names no card of SPIS.DBF ends KARTESN and KARTESNVM with a message
// and no card. An empty or unreadable disability group of a disabled person gives "Не
// заполнена группа инвалидности в личной карточке" and the card goes on without the group.
// A failure shows "Ошибка при построении отчета."; the library is detached on every way out.

#include "reports/cards/CardPerson.h"

#include <QDate>
#include <QString>

namespace melta {

class TDModOtch;

void ReportKartEsn(int recNo);
void ReportKartEsnVm(int recNo);
void ReportKartEsnAll();

// The message of a record number that names no card.
QString NoCardMessage(int recNo);

// The address fields of the SPIS row the module stands on, texts without trailing blanks.
CardAddressFields CardAddressOf(TDModOtch& module);

}  // namespace melta
