#pragma once
// The house-number test of an address coded by the classifier: the house (and building) is
// looked for among the house lists of the street in the classifier's house table. Items of a
// list are single numbers ("7А") or ranges ("1-20", even "Ч(2-20)", odd "Н(1-19)"). Nothing
// is reported when the house table or the street's house rows are missing.

#include <QString>

namespace melta {

class TDModSprav;

struct HouseCheck {
    QString message;      // a ">>>" remark, empty when the house is found or nothing is known
    QString postalIndex;  // INDEX of the matching house row
};

// The house text: the house, then the building (after "к" when it begins with a digit).
QString HouseText(const QString& house, const QString& building);

// True when the house text matches one item of a house list (NAME of the house table).
bool HouseInList(const QString& list, const QString& houseText);

// homeKladr is [Main] sHomeKladr: inside the home town a house with letters is a remark.
HouseCheck CheckHouse(TDModSprav& sprav, const QString& streetCode, const QString& house,
                      const QString& building, const QString& homeKladr);

}  // namespace melta
