#pragma once
// The check of one person card (the current row of SPIS.DBF): names, taxpayer number,
// identity document, birth date, the address against the classifier and the own lists of
// settlements and streets, the house, residence and the insurance number. Each remark is a
// ">>>" line of the protocol file when one is open (ProtLine); the card's trailer follows
// its remarks. The reference module's books and classifier must be open (OpenKladr).

#include <QDate>

namespace melta {

class TDModSprav;

namespace xbase {
class Table;
}

// True when the card has remarks. today: the day of the check (birth dates are compared to
// it).
bool CheckKart(const xbase::Table& card, TDModSprav& sprav, const QDate& today);

// True when a row of the own list (M_TOWN.DBF by PUNKT, M_STREET.DBF by STREET) holds the
// name; quotes, brackets and dots in it are letters. A name with both kinds of quote is
// never found.
bool InOwnList(xbase::Table& list, const QString& field, const QString& name);

}  // namespace melta
