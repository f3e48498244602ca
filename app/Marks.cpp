/*
 * Reads and writes the mark in INSERT, posting each change as an edit of its own. The single flip
 * and the inverting walk both go through IsMarked, so a value other than 1 counts as unmarked and
 * becomes 1.
 */
#include "app/Marks.h"

#include "platform/xbase/Table.h"

namespace melta {
namespace {

void setMark(xbase::Table& spis, bool marked) {
    spis.edit();
    spis.setInteger(u"INSERT", marked ? 1 : 0);
    spis.post();
}

}  // namespace

bool IsMarked(const xbase::Table& spis) {
    return spis.asInteger(u"INSERT") == 1;
}

void Ins(xbase::Table& spis) {
    if (spis.eof())
        return;
    setMark(spis, !IsMarked(spis));
}

void MarkAllCards(xbase::Table& spis, MarkWalk walk) {
    for (spis.first(); !spis.eof(); spis.skip()) {
        switch (walk) {
            case MarkWalk::SetAll:
                setMark(spis, true);
                break;
            case MarkWalk::ClearAll:
                setMark(spis, false);
                break;
            case MarkWalk::InvertAll:
                setMark(spis, !IsMarked(spis));
                break;
        }
    }
}

}  // namespace melta
