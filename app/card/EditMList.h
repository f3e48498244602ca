#pragma once
// The own lists of settlements (M_TOWN.DBF) and streets (M_STREET.DBF) in the list editor
// "Дополнительный список"; afterwards every name of the list has its Latin letters a to z
// in capitals (other characters stay as typed). Table errors are shown.

class QDialog;
class QWidget;

namespace melta {

class TDModSprav;

void EditMPunkt(TDModSprav& sprav, QWidget* parent = nullptr);
void EditMStreet(TDModSprav& sprav, QWidget* parent = nullptr);

// Tests may answer the editor instead of the user; default: shown modally.
using OwnListRunner = void (*)(QDialog& editor);
void SetOwnListRunner(OwnListRunner runner);

}  // namespace melta
