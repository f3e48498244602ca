#pragma once
// The incremental search of the person list: Cyrillic letters typed within 0.00003 of a day
// (2.592 s) of each other build a search text; a longer pause starts a new one. The cards
// are sought by that prefix of the person key (SURNAME+NAME+PATRON+TAB_N) in the list's
// alphabetical order; when no card begins with it the cursor goes back to the card it was on.
// Latin letters, digits and "Ё" never search. The moment of the last letter is dLastKey; the
// clock is injectable for tests. Only the alphabetical order searches: the caller says which
// order the list is in.

#include "core/allvar.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace melta {

namespace xbase {
class Table;
}

class PersonSearch {
public:
    using Clock = std::function<QDateTime()>;
    explicit PersonSearch(Clock clock = &QDateTime::currentDateTime);

    // A typed character on the list whose controlling order is the person key. True when the
    // character was a search letter (the table was sought).
    bool type(QChar typed, xbase::Table& spis);
    // The upper-case Cyrillic letter А..Я the character stands for, or a null QChar.
    static QChar searchLetter(QChar typed);

private:
    Clock clock_;
};

}  // namespace melta
