#pragma once
// Small edits of the sample folder made before a child runs, and the host side's own copy
// of the core opened on the same folder for comparisons.

#include "demo/DemoFolder.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace melta {
inline void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString(4).toStdString();
}
}  // namespace melta

namespace melta::test {

// Sets [Main] key of the folder's MELTA.INI; an empty value removes the key.
void SetIniKey(const QString& folder, const QString& key, const QString& value);

// Appends a row to a table of the folder ("work\\YEAR2004\\STAJ.DBF"); fill sets its fields.
// The index files of a year folder or work\\ are removed, so the next open builds them anew.
class RowFill;
void AppendRow(const QString& folder, const QString& table,
               const std::function<void(RowFill&)>& fill);
// Changes every row of a table for which match is true.
void EditRows(const QString& folder, const QString& table,
              const std::function<bool(RowFill&)>& matchAndEdit);

class RowFill {
public:
    virtual ~RowFill() = default;
    virtual void text(const char* field, const QString& value) = 0;
    virtual void date(const char* field, const QDate& value) = 0;
    virtual void number(const char* field, double value) = 0;
    virtual void flag(const char* field, bool value) = 0;
    virtual QString textOf(const char* field) const = 0;
};

// The record number in SPIS.DBF of the sample's card with this surname, and the card.
int DemoRecNo(const QString& surname);
demo::DemoPerson DemoPersonNamed(const QString& surname);

inline const QString kYearFolder = QStringLiteral("work\\YEAR2004\\");

// An income row of the sample's person in DOXOD.DBF of 2004.
void AppendIncome(const QString& folder, const QString& surname, const QString& kod, int roubles,
                  int month, const QString& reduction = {});
// Makes the person's experience rows of 2004 belong to nobody.
void DropExperience(const QString& folder, const QString& surname);

}  // namespace melta::test
