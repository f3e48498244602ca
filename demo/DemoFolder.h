#pragma once
// A complete sample working folder: the installation data of InstallationWriter, MELTA.INI
// with the reporting year and the home place, the organisation's requisites, two
// departments, and about thirty persons of varied kinds (residents and not, disabled, each
// pension age group, hired and dismissed in the year, with children, with ESN reduction
// codes) with a full year of incomes, withholdings, NDFL month rows and experience periods.
// The index files a first start looks for are built, so the folder is ready to open. The same
// builder serves the tests as their fixture. The data are fixed: two builds give the same
// tables.

#include <QDate>
#include <QString>

namespace melta::demo {

struct DemoOptions {
    int year = 2004;   // the reporting year of the persons and incomes
    int persons = 30;  // at most the built-in list
};

// One person of the sample, as the tests may want to look it up.
struct DemoPerson {
    QString surname, name, patron, tabN, shop, unic;
    bool man = true;
    QDate born;
    bool resident = true;
    bool disabled = false;
    int children = 0;
    bool singleParent = false;
    int lgot = 0;            // SPIS LGOT
    QDate hired, dismissed;  // null: before / after the year
    QString reduction;       // the card's SKID_ESN
    int salary = 0;          // monthly, roubles
};

// Lays out the folder (which must exist). Throws RefDataError or XbaseError.
void buildDemoFolder(const QString& programFolder, const DemoOptions& options = {});

// The persons the builder writes, in card order.
QList<DemoPerson> demoPersons(const DemoOptions& options = {});

// Check digits of the identifiers the sample writes.
// The INN of 9 (an organisation) or 10 (a person) digits with its check digits.
QString innWithCheck(const QString& digits);
QString insuranceNumber(int serial);  // the sample's numbers, "NNN-NNN-NNN CC"
// Nine digits with the check number of the PFR: the digits weighted 9 down to 1, the sum
// itself below 100, 00 for 100 and 101, else the sum modulo 101 (00 for 100).
QString insuranceNumberOf(const QString& nineDigits);

}  // namespace melta::demo
