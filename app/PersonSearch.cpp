/*
 * Turns typed letters into seeks on the card list. The text and the moment of the last letter are
 * kept in sSeekBuf and dLastKey, not in the object.
 */
#include "app/PersonSearch.h"

#include "core/allvar.h"
#include "platform/xbase/Table.h"

namespace melta {

PersonSearch::PersonSearch(Clock clock) : clock_(std::move(clock)) {}

QChar PersonSearch::searchLetter(QChar typed) {
    const QChar upper = typed.toUpper();
    // А..Я of code page 1251 (0xC0..0xDF); Ё lies apart and does not count.
    if (upper.unicode() >= 0x0410 && upper.unicode() <= 0x042F)
        return upper;
    return {};
}

bool PersonSearch::type(QChar typed, xbase::Table& spis) {
    const QChar letter = searchLetter(typed);
    if (letter.isNull())
        return false;
    const QDateTime now = clock_();
    if (ExtendsSearch(now))
        sSeekBuf += letter;
    else
        sSeekBuf = letter;
    const std::uint32_t before = spis.recNo();
    if (!spis.seek(sSeekBuf))
        spis.goTo(before);
    // Set only after ExtendsSearch has judged the pause, and after a failed seek too.
    dLastKey = now;
    return true;
}

}  // namespace melta
