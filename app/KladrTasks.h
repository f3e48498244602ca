#pragma once
// The classifier tasks of the main menu that work on the cards: every card switched to the
// classifier and coded by it.

namespace melta {

class TDModSprav;
class TSpisDModule;
class WorkingTables;

// "Использовать КЛАДР во всех карточках": every card gets L_KLADR and L_KL_STREE and is coded
// by the classifier (SetKladrCodes). SPIS.DBF changes as a whole or not at all (RunStaged);
// throws XbaseError (a refused lock among them).
void VklKladrAll(TSpisDModule& spis, TDModSprav& sprav, WorkingTables& tables);

}  // namespace melta
