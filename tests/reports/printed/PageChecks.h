#pragma once
// Checks of a prepared page as the printer draws it: texts measured in their memo's font at
// the report unit (96 per inch) against the memo's text rectangle, and framed memos against
// each other. Each check returns one line per fault, naming the memo, so a test prints them.

#include "platform/report/PreparedReport.h"
#include "platform/report/Template.h"

#include <QStringList>

namespace melta::test {

// Memos whose number (digits, blanks, sign, point) is wider than the memo can show.
QStringList CutNumbers(const report::PreparedPage& page);
// Framed memos that lie over one another by more than a frame line.
QStringList OverlappingCells(const report::PreparedPage& page);
// Highlighted (yellow or aqua) memos of a template without a name of their own.
QStringList UnnamedHighlightedCells(const report::Template& tmpl);

}  // namespace melta::test
