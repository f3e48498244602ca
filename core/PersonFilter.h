#pragma once
// The person filter: the table filter over SPIS.DBF that says which cards a report covers.
// The dialogs of every program build it in a few fixed forms; a filter read back from
// MELTA.INI ([Main] sFilSpis) is accepted only in those forms, so a hand-edited or damaged
// setting can never put an arbitrary expression into the table engine, nor a report cover
// persons the user did not choose: any other text is refused and the run stops. Codes go
// through the engine's quoting helper, so no character of theirs can change the expression.
//
// | form                 | text                                   | built by              |
// |----------------------|----------------------------------------|-----------------------|
// | marked cards         | INSERT = 1                             | every dialog          |
// | one card             | RECNO() = <record number>              | melta_44, Ml04_Dll    |
// | one department       | SHOP = "<code padded to 8>"            | every dialog          |
// | one person by UNIC   | TRIM(UNIC)="<unic without blanks>"     | melta_44              |
// | one person, exactly  | TRIM(UNIC)=="<unic without blanks>"    | Blank_04              |
// | all cards            | 1=1                                    | every dialog          |

#include <QString>

#include <cstdint>

namespace melta {

namespace ini {
class IniFile;
}

namespace PersonFilter {

QString marked();
QString card(std::uint32_t recNo);
QString shop(const QString& code);       // padded with blanks to 8
QString unic(const QString& unic);       // blanks around dropped
QString unicExact(const QString& unic);  // the same with ==
QString all();
// The filter of a choice index of the condition dialogs: 0 marked, 1 card, 2 department,
// 3 all, anything else "RECNO() = 1".
QString byChoice(int choice, std::uint32_t recNo, const QString& shopCode);

// True when text is one of the forms above (blanks around "=" in any number).
bool isAccepted(const QString& text);

struct Stored {
    QString filter;        // the filter to use; empty when refused
    bool refused = false;  // the stored text is not a known form: no report is made
    QString message;       // when refused: refusedMessage of the text
};
// An empty stored text means all cards.
Stored fromStored(const QString& text);
// The checked filter of the settings: [Main] sFilSpis of ini.
Stored fromSettings(const ini::IniFile& ini);
// The message for a refused stored filter, naming the key and its value.
QString refusedMessage(const QString& text);

// The settings key of the stored filter: [Main] sFilSpis.
QString storedKey();

}  // namespace PersonFilter

}  // namespace melta
