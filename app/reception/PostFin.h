#pragma once
// The reception of one month of data that a salary program prepared: a pair of tables in
// the reception folder, P + "SPI" + YYMM + ".DBF" (the persons with the month's tax figures)
// and P + "DOX" + YYMM + ".DBF" (their incomes), P the source prefix. New persons become
// cards, the month's tax figures go to MES and MES_ESN, the incomes to DOXOD, replacing what
// the same source delivered for the person and month before.
//
// The four year tables change all together or not at all (TableStage): on any failure they
// stay as they were, the refusal is among the messages and the pair is kept in SOURCE\.
// The working tables are closed during the reception and reopened after it, on the card they
// stood on. Telling the user is the caller's: the outcome carries the messages in order.

#include <QString>
#include <QStringList>

#include <functional>

namespace melta {

namespace xbase {
class Table;
}
class TSpisDModule;
class WorkingTables;

// P + kind ("SPI" or "DOX") + the 3rd and 4th digits of sOtchGod + the month in two digits.
QString PostFileName(const QString& prefix, const QString& kind, int month);
// True when both files of the month lie in the folder (the system's name of a folder).
bool PostMonthReady(const QString& folder, const QString& prefix, int month);

struct PostRequest {
    QString folder;  // the reception folder, ending with "\"
    QString prefix;  // sPrefPost
    int month = 1;
    bool editSpis = false;  // existing cards take the received card fields
};

struct PostOutcome {
    bool received = false;
    QStringList messages;  // warnings to show, in order
};

// Progress of the reception, 0..100; a callback may throw XbaseError, which refuses it.
using PostProgress = std::function<void(int)>;

PostOutcome PostFin(TSpisDModule& module, WorkingTables& tables, const PostRequest& request,
                    const PostProgress& progress = {});

// The person key of a received row (SURNAME, NAME, PATRON, TAB_N), padded to the widths of
// the table it is sought in.
QString ReceivedPersonKey(const xbase::Table& row, const xbase::Table& target);
// Appends a card with the new-card defaults and every field of source that cards has; the
// card keeps the UNIC it was given unless source brings one.
void AppendCardFrom(const xbase::Table& source, xbase::Table& cards);
// The structure template of a working table: "FSPI____.DBF" gives "FSPI____.STR".
QString TemplateOf(const QString& file);

// The refusal that ends every failed reception.
QString PostRefusal();

}  // namespace melta
