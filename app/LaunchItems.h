#pragma once
// The menu items that start the report program or the pay-statement program with a report
// key and the record number of the current card, and which program each needs. Keys go to
// the child without blanks, the record number as an argument of its own. An item is enabled
// only while its program file lies in the program folder; the two import items stay enabled
// (the launcher tells when the program is missing).

#include <QList>
#include <QString>

namespace melta {

enum class LaunchProgram { Report, Statement };
enum class Launcher { OtchMain, OtchForm, ProgForm };

struct LaunchItem {
    QString name;  // "ItemAvEsn"
    QString caption;  // "Авансовый отчет по ЕСН и запись на дискету"
    LaunchProgram program = LaunchProgram::Report;
    QString key;  // "AVESN"
    Launcher launcher = Launcher::OtchMain;
    bool alwaysEnabled = false;
};

const QList<LaunchItem>& LaunchItems();
const LaunchItem* FindLaunchItem(const QString& name);

// The program file name ("Blank_04") and whether it lies in the program folder.
QString LaunchProgramFile(LaunchProgram program);
bool LaunchProgramPresent(LaunchProgram program);
bool LaunchItemEnabled(const LaunchItem& item);

// The key of the personal ESN card: KARTESN when [ESN] iTipKartESN (default 2) is above 1,
// else KARTESNVM.
QString KartESNKey();

}  // namespace melta
