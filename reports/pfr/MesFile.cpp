/*
 * Makes a readable ANSI copy of an OEM data file and starts the outside checking program on the
 * original. Both report a failure as text for the user: MakeViewCopy through error, CheckFilePF as
 * its result, where empty text means the program was called.
 */
#include "reports/pfr/MesFile.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"
#include "reports/frame/funct.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace melta {

QString DefaultCheckPSN() {
    return sPathProg + QStringLiteral("CHECKPSN\\checkpsn.exe");
}

bool MakeViewCopy(const QString& file, const QString& copy, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Файл ") + file + QStringLiteral(" не прочитан.");
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Файл ") + file + QStringLiteral(" не прочитан.");
        return false;
    }
    QStringList lines = text::fromOem(bytes).split(QStringLiteral("\r\n"));
    // A closing line break leaves an empty last item: "a\r\nb\r\n" splits into "a", "b" and "".
    // Without the removal the copy would gain a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    QByteArray out;
    for (const QString& line : lines) {
        out += text::toAnsi(line) + "\r\n";
    }
    // An earlier copy was left read-only by this same function and has to be writable before it
    // can be replaced.
    if (QFile::exists(copy)) {
        QFile::setPermissions(
            copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // QSaveFile replaces the old copy only at commit(), so a failed write leaves its contents
    // whole.
    QSaveFile save(copy);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit() ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)) {
        *error = QStringLiteral("Файл ") + copy + QStringLiteral(" не записан.");
        return false;
    }
    return true;
}

QString CheckFilePF(const QString& fileName,
                    const std::function<bool(const CheckRun& run)>& runAndWait) {
    if (!IsShortPath(fileName)) {
        return QStringLiteral(
                   "Укажите другой путь записи на магнитный носитель.\rНевозможно "
                   "проверить файл, расположенный в папке \"") +
               QFileInfo(fileName).absolutePath() + QStringLiteral("\".");
    }
    const QString setting = ProgIni->readString(QStringLiteral("Main"),
                                                QStringLiteral("sPathCheckPSN"), DefaultCheckPSN());
    if (!QFileInfo::exists(fileName)) {
        return QStringLiteral(" НЕ найден файл с данными ") + fileName.toUpper();
    }
    // The setting may hold arguments after the program; they stay in front of the file name added
    // below. A relative program path is resolved from sPathProg.
    const sys::ProgramCommand command = sys::splitProgramCommand(setting);
    const QString program =
        command.program.isEmpty() ? QString() : sys::resolvePath(sPathProg, command.program);
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        return QStringLiteral(" НЕ найдена проверочная программа ") + setting;
    }
    CheckRun run{program, command.arguments, QFileInfo(program).absolutePath()};
    run.arguments << fileName << QStringLiteral("V1PS#EEP");
    runAndWait(run);
    return {};
}

}  // namespace melta
