#pragma once
// The runners of the data checks that the main menu starts: one card, the NDFL and ESN
// amounts of one card, the organisation's requisites, and the walks over all cards, which
// mark each card (INSERT 1 without remarks, 0 with) and count the faulty ones. The protocol
// is LastOtch.txt in the program folder (tmp.txt holds one card's lines meanwhile) and is
// shown in the text viewer. Errors of the tables and of the protocol file are shown and end
// the run; the marks set before stay.

#include <QDate>
#include <functional>

class QWidget;

namespace melta {

class TSpisDModule;
class TDModSprav;

struct VeriContext {
    TSpisDModule& spis;
    TDModSprav& sprav;
    QWidget* parent = nullptr;
    std::function<QDate()> today;  // empty: the clock's day
};

void VeriOneKart(const VeriContext& c);  // "Проверить карточку"
void VeriAllKart(const VeriContext& c);  // "Проверить все карточки"
void VeriNdflOne(const VeriContext& c);  // "Проверка сумм НДФЛ для одного"
void VeriNdflAll(const VeriContext& c);  // "Проверка сумм НДФЛ для всех"
void VeriCommon(const VeriContext& c);  // "Проверка сумм НДФЛ и карточек для всех"
void VeriFirmaRun(const VeriContext& c);  // "Проверка реквизитов организации"
void VeriEsnOne(const VeriContext& c);  // "Проверка сумм ЕСН для одного"
void VeriEsnAll(const VeriContext& c);  // "Проверка сумм ЕСН для всех"

// The period dialog, then the ESN check of the current card up to [Main] iLastMes.
bool VeriESNOneCallback();

}  // namespace melta
