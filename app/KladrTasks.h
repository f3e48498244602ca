#pragma once
// The classifier tasks of the main menu: receiving the national address classifier from its
// distribution (an ARJ archive KLADR.ARJ or BASE.ARJ with the volumes .A01 to .A05, unpacked
// by Debian's arj into kladr\ where the volumes lie, or an unpacked folder chosen by its
// kladr.dbf) into kladr\ and the checking program's ETKLADR\ copy, and every card switched to
// the classifier and coded by it.

#include <QString>

#include <functional>

class QWidget;

namespace melta {

class TDModSprav;
class TSpisDModule;
class WorkingTables;

// Steps 3 to 9 of the reception for the chosen file (a real path): messages are shown, the
// result tells whether the classifier was installed. A file replaced in kladr\ is restored
// from its "o_" copy when the copy failed. progress: 0..100.
bool ReceiveKladr(TDModSprav& sprav, const QString& chosen,
                  const std::function<void(int)>& progress = {});
// The menu item: the question, the file dialog, ReceiveKladr.
void ReceiveKladrBild(TDModSprav& sprav, QWidget* parent,
                      const std::function<void(int)>& progress = {});

// "Использовать КЛАДР во всех карточках": every card gets L_KLADR and L_KL_STREE and is coded
// by the classifier (SetKladrCodes). SPIS.DBF changes as a whole or not at all (RunStaged);
// throws XbaseError (a refused lock among them).
void VklKladrAll(TSpisDModule& spis, TDModSprav& sprav, WorkingTables& tables);

}  // namespace melta
