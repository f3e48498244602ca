#pragma once
// The 2-NDFL income certificate of the current person card (frRep2NDFL, "Справка по форме
// 2-НДФЛ"): its report variables computed from the card, the requisites and the person's
// NDFL figures of the months from the first month of work, then the prepared certificate in
// the program's own preview. Sections that hold fewer lines than qualify show the first ones
// and say so once.

#include "app/ndfl/FormValues.h"
#include "app/ndfl/GniFormat.h"

namespace melta {

class FormReport;
class TSpisDModule;

// All report variables of the certificate; the line builders' messages in messages.
FormValues Ndfl2Vars(const GniFirma& firma, const GniCard& card, const GniFigures& figures,
                     const QString& year, int number, const QDate& docDate);

// Loads the template, sets the values and prepares it for the module's current card with
// [Main] iLastMes, iNomerSprOne and iDateSost; false with the reason in *error.
bool PrepareNdfl2(TSpisDModule& module, report::Report& report, FormValues* values, QString* error);

// The certificate of the current card, shown in the own preview.
void Ndfl2Bild(TSpisDModule& module);

}  // namespace melta
