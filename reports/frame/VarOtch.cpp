/*
 * Holds the shared state of one report run and brings it to a known start. StartReportProgram
 * first clears the values, then sets the program folder, and only then opens the settings and
 * derives the reporting year from them.
 */
#include "reports/frame/VarOtch.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

namespace melta {

QString sPathHelpOtch;
QString sVersOtch = QStringLiteral("3.05");
bool bOtchESN = false;
bool bOtchAvPF = false;
bool bOtchDeclESN = false;
bool bOtchDeclPF = false;
bool bOtchFSS = false;
bool bOtchAnk = false;
bool bOtchAdv11 = false;
bool bOtchSzv4 = false;
bool bOtchSpisPF = false;
bool bOtchLgotSpis = false;
bool bOtchPrint = false;
bool bOtchCancel = false;
bool bOtchRebuild = false;
bool bPageRuk = false;
bool bPageBuh = false;
bool bPageInval = false;
bool bFrView = true;
bool bBigReport = true;
std::int32_t iLastMesOtch = 0;
QDateTime FileStampTime;

QString ReportProgramTitle() {
    return QStringLiteral("Отчеты программы \"Мелта\"");
}

// Repeats the initialisers above, so a new flag or a changed start value has to be entered in both
// places.
void ResetFrameValues() {
    sPathHelpOtch.clear();
    sVersOtch = QStringLiteral("3.05");
    for (bool* flag : {&bOtchESN, &bOtchAvPF, &bOtchDeclESN, &bOtchDeclPF, &bOtchFSS, &bOtchAnk,
                       &bOtchAdv11, &bOtchSzv4, &bOtchSpisPF, &bOtchLgotSpis, &bOtchPrint,
                       &bOtchCancel, &bOtchRebuild, &bPageRuk, &bPageBuh, &bPageInval}) {
        *flag = false;
    }
    bFrView = true;
    bBigReport = true;
    iLastMesOtch = 0;
    FileStampTime = QDateTime();
}

void StartReportProgram(const QString& programFolder) {
    ResetCommVar();
    ResetFrameValues();
    // Must precede the opening of MELTA.INI, whose path is resolved against this folder.
    sys::setProgramFolder(programFolder);
    sPathProg = sys::programFolder() + QLatin1Char('/');
    ProgIni = std::make_unique<ini::IniFile>(sys::resolvePath(QStringLiteral("MELTA.INI")));
    bYslovOk = false;
    CurFilSpis.clear();
    iOtstup = 0;
    dDateSost = QDateTime();
    // The setting counts years from 1998: 10 gives 2008. A result outside 1998 to 9999, such as
    // 1997 from -1, is replaced by 2003.
    int year = ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 5) + 1998;
    if (year < 1998 || year > 9999) {
        year = 5 + 1998;
    }
    sOtchGod = QString::number(year);
    CollateInit();
}

}  // namespace melta
