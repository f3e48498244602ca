#pragma once
// The values of a statutory form as a map of name to text, computed before any page is drawn:
// report variables, and memo objects that get the text by name. The map is the interface
// between a form's builder, its template and the tests.

#include <QMap>
#include <QString>
#include <QStringList>

namespace melta {

namespace report {
class Report;
}

struct FormValues {
    QMap<QString, QString> vars;   // report variables
    QMap<QString, QString> memos;  // memo objects by name
    QStringList messages;          // told to the user before the form is shown
};

// Hands the values to a loaded report: variables set, memos found by name filled (a name the
// template lacks is passed over). A variable whose name begins with a digit, which no
// expression can name, is shown by the memo "Var" + its name.
void ApplyFormValues(const FormValues& values, report::Report& report);

}  // namespace melta
