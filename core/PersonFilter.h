#pragma once
// The person filter: the table filter over SPIS.DBF that says which cards a report covers.
// The dialogs build it in a few fixed forms; a filter read back from MELTA.INI ([Main]
// sFilSpis) is accepted only in those forms, so a hand-edited or damaged setting can never
// put an arbitrary expression into the table engine. Codes go through the engine's quoting
// helper, so no character of theirs can change the expression.
//
// | form                 | text                                   |
// |----------------------|----------------------------------------|
// | marked cards         | INSERT = 1                             |
// | one card             | RECNO() = <record number>              |
// | one department       | SHOP = "<code padded to 8>"            |
// | one person by UNIC   | TRIM(UNIC)="<unic without blanks>"     |
// | all cards            | 1=1                                    |

#include <QString>

#include <cstdint>

namespace melta {

namespace PersonFilter {

QString marked();
QString card(std::uint32_t recNo);
QString shop(const QString& code);  // padded with blanks to 8
QString unic(const QString& unic);  // blanks around dropped
QString all();
// The filter of a choice index of the condition dialogs: 0 marked, 1 card, 2 department,
// 3 all, anything else "RECNO() = 1".
QString byChoice(int choice, std::uint32_t recNo, const QString& shopCode);

// True when text is one of the forms above (blanks around "=" in any number).
bool isAccepted(const QString& text);

struct Stored {
    QString filter;        // the filter to use
    bool refused = false;  // the stored text was not a known form: all cards instead
};
// An empty stored text means all cards.
Stored fromStored(const QString& text);
// The message for a refused stored filter.
QString refusedMessage(const QString& text);

}  // namespace PersonFilter

}  // namespace melta
