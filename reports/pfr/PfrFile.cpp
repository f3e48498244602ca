/*
 * Turns the run state and the organisation's data into a pack file in two stages.
 * WriteHeadPFToFile starts tmp.txt with the opening records and AppendPfLines adds to it;
 * WritePfFile then reads it back, passes each line through CompletePfLine and saves the result in
 * the target folder. The second stage exists because the person count and totals are not in the
 * opening records when they are written. Both stages read the same globals, so FormaPF must not
 * change between them, and the opening records must come first because writing them replaces
 * tmp.txt.
 */
#include "reports/pfr/PfrFile.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"
#include "reports/frame/VarOtch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace melta {

// ResetPfrRun repeats these starting values, so a changed default has to be changed there too.
int FormaPF = 41;
std::int64_t NomPachPF = 0;
int DateSostPF = 0;
int NomDokStartPF = 1;
int GodPF = 0;
QString KatPF;
QString TerrPF;
int TipFormPF = 0;
int VidKorrPF = 2;
int FilSpisStajPF = 2;
int KolChelPF = 0;
Money SumStrPF;
Money SumNakPF;
Money PackStrPF;
Money PackNakPF;
bool bWriteFilePF = true;
QString FileNamePF;

namespace {

const QString kComma = QStringLiteral(",");

// A value other than 0 and 1 gives no text, which PfText still writes as "", so the fields after
// it keep their positions.
QString tipText(int tip) {
    return tip == 0 ? QStringLiteral("ИСХД") : tip == 1 ? QStringLiteral("ПЕНС") : QString();
}

QString vidText(int vid) {
    return vid == 0 ? QStringLiteral("КОРР") : vid == 1 ? QStringLiteral("ОТМН") : QString();
}

QString kindOfForm(int forma) {
    switch (forma) {
        case 41:
            return QStringLiteral("ИН41");
        case 42:
            return QStringLiteral("ИН42");
        case 43:
            return QStringLiteral("КОНВ");
        default:
            return {};
    }
}

// For fields written without quotes: a blank value becomes 0, so nothing is left bare between two
// commas.
QString zeroIfEmpty(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Compares the whole line, closing comma included, with what HeadPFLines builds. A line that
// already carries its count no longer matches, and a change to the record there must be made here
// as well.
bool isKindLine(const QString& line) {
    for (int forma : {41, 42, 43}) {
        if (line == PfText(QStringLiteral("ТИПД")) + kComma + PfText(kindOfForm(forma)) + kComma) {
            return true;
        }
    }
    return false;
}

// The fraction is fixed text, so the kopecks of an amount never reach the pack totals.
QString rubles(Money amount) {
    return QString::number(CurrToRub(amount)) + QStringLiteral(".00");
}

// QSaveFile replaces the target only in commit(). A failed open, a short write or a failed commit
// returns false and the provisional file is dropped. error may be null here.
bool saveBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace

void ResetPfrRun() {
    FormaPF = 41;
    NomPachPF = 0;
    // PfDayDate(0) is no date, so a pack record built before the run sets this has "" in its date
    // field.
    DateSostPF = 0;
    NomDokStartPF = 1;
    GodPF = 0;
    KatPF.clear();
    TerrPF.clear();
    TipFormPF = 0;
    VidKorrPF = 2;
    FilSpisStajPF = 2;
    KolChelPF = 0;
    SumStrPF = SumNakPF = PackStrPF = PackNakPF = Money();
    bWriteFilePF = true;
    FileNamePF.clear();
}

QString StrForPF(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral(" - "), QStringLiteral("-"));
    // Three blanks must go before two: "a   b" becomes "a b", while the other order would leave
    // two blanks. Each pass runs once, so five blanks shrink to three and then to two.
    s.replace(QStringLiteral("   "), QStringLiteral(" "));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

QString PfText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString PfDate(const QDate& date) {
    return PfText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate PfDayDate(double dayNumber) {
    // The cast drops a time of day held in the fraction. Day 36526.75 counts as 36526 and gives 1
    // January 2000.
    const auto days = static_cast<qint64>(dayNumber);
    return days <= 0 ? QDate() : QDate(1899, 12, 30).addDays(days);
}

QString PfAmount(Money amount) {
    return amount.toString(2);
}

// Pack 42 is padded to "00042"; with REG_PF "087-105-123456" the name is "12345600.042". Digits
// after the fifth do not enter the name. The positions count from the start of regPf, so it must
// come in trimmed.
QString PfFileName(std::int64_t nomPach, const QString& regPf) {
    QString p = QString::number(nomPach);
    if (p.size() < 5) {
        p = QString(5 - p.size(), QLatin1Char('0')) + p;
    }
    return regPf.mid(8, 6) + p.left(2) + QLatin1Char('.') + p.mid(2, 3);
}

// Seven fixed fields, the five texts and two zeros make 14; CompletePfLine relies on that when it
// adds seven more to reach 21.
QString PfPackLine(const std::array<QString, 5>& texts) {
    QStringList f{PfText(QStringLiteral("ПАЧК")),  QString::number(NomPachPF),
                  PfText(QStringLiteral("ОПИСЬ")), PfText(QStringLiteral("ОП61")),
                  PfDate(PfDayDate(DateSostPF)),   QStringLiteral("1"),
                  QString::number(GodPF)};
    for (const QString& t : texts) {
        f << PfText(t);
    }
    f << QStringLiteral("0") << QStringLiteral("0");
    return f.join(kComma);
}

QStringList HeadPFLines(const PfFirma& firma) {
    QStringList lines;
    lines << QStringList{PfText(QStringLiteral("ЗГЛВ")), PfText(QStringLiteral("04.00")),
                         PfText(QStringLiteral("МЕЛТА")), PfText(sVersOtch)}
                 .join(kComma);
    lines << QStringList{PfText(QStringLiteral("РБТД")), PfText(QStringLiteral("РБТД")),
                         PfText(firma.regPf.trimmed()),  zeroIfEmpty(firma.inn),
                         zeroIfEmpty(firma.kodPrich),    PfText(StrForPF(firma.name.trimmed()))}
                 .join(kComma);
    // Form 43 leaves the category field empty, whatever KatPF holds.
    lines << PfPackLine({FormaPF == 43 ? QString() : KatPF, QString(), TerrPF, tipText(TipFormPF),
                         vidText(VidKorrPF)});
    const QString kind = kindOfForm(FormaPF);
    if (!kind.isEmpty()) {
        lines << PfText(QStringLiteral("ТИПД")) + kComma + PfText(kind) + kComma;
    }
    return lines;
}

// The kind line already ends in a comma, so 25 persons are added as a bare 25. The pack record
// does not, so its additions start with one. Other lines pass unchanged.
QString CompletePfLine(const QString& line) {
    if (isKindLine(line)) {
        return line + QString::number(KolChelPF);
    }
    if (line.startsWith(PfText(QStringLiteral("ПАЧК")) + kComma)) {
        // Form 43 carries zeros in place of the totals, even if PackStrPF and PackNakPF hold
        // amounts.
        if (FormaPF == 43) {
            return line + QStringLiteral(",0.00,0.00,0.00,0.00,0.00,0,0");
        }
        return line + QStringLiteral(",0.00,0.00,") + rubles(PackStrPF) + kComma +
               rubles(PackNakPF) + QStringLiteral(",0.00,0,0");
    }
    return line;
}

QString PfTmpPath() {
    return sys::resolvePath(sPathProg, QStringLiteral("tmp.txt"));
}

bool WriteHeadPFToFile(const PfFirma& firma) {
    const QString path = PfTmpPath();
    // QSaveFile will not open over a read-only file, so write permission is restored first. The
    // result is ignored because tmp.txt may not exist yet.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QByteArray bytes;
    for (const QString& line : HeadPFLines(firma)) {
        bytes += text::toAnsi(line) + "\r\n";
    }
    return saveBytes(path, bytes, nullptr);
}

// Writes straight into tmp.txt, so a failure can leave part of the lines there. The flush brings a
// write error out before the result is decided.
bool AppendPfLines(const QStringList& lines) {
    QFile file(PfTmpPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += text::toAnsi(line) + "\r\n";
    }
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

QString PfTargetFolder() {
    QString folder = ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathGNI"),
                                         QStringLiteral("a:\\"));
    // An empty setting stays empty, since a lone backslash would point to the root of a drive.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) &&
        !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('\\');
    }
    return folder;
}

// error must not be null here, unlike in saveBytes.
bool WritePfFile(const QString& folder, const QString& name, QString* error) {
    QFile tmp(PfTmpPath());
    if (!tmp.open(QIODevice::ReadOnly)) {
        *error = tmp.errorString();
        return false;
    }
    const QByteArray source = tmp.readAll();
    // readAll returns what it got before an error, so without this check a shortened pack could be
    // written as complete.
    if (tmp.error() != QFileDevice::NoError) {
        *error = tmp.errorString();
        return false;
    }
    QByteArray bytes;
    const QString textIn = text::fromAnsi(source);
    QStringList lines = textIn.split(QStringLiteral("\r\n"));
    // The line end after the last record leaves an empty piece in the split; kept, it would become
    // a blank record at the end of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (const QString& line : lines) {
        bytes += text::toOem(CompletePfLine(line)) + "\r\n";
    }
    const QString target = sys::resolvePath(sPathProg, folder + name);
    const QString targetFolder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(targetFolder)) {
        *error = QStringLiteral("нет папки ") + targetFolder;
        return false;
    }
    if (!saveBytes(target, bytes, error)) {
        return false;
    }
    // Set only after the save, so a failed write keeps the name of the previous file.
    FileNamePF = target;
    return true;
}

// Either callback may be left empty; each is tested because calling an empty std::function throws.
void WriteFilePFToDisk(const PfFirma& firma, const PfWriteUi& ui) {
    const QString folder = PfTargetFolder();
    const QString name = PfFileName(NomPachPF, firma.regPf.trimmed());
    QString error;
    if (!WritePfFile(folder, name, &error)) {
        if (ui.message) {
            ui.message(QStringLiteral("Файл ") + folder + name + QStringLiteral(" не записан."));
        }
        return;
    }
    if (ui.fileWritten) {
        ui.fileWritten();
    }
}

}  // namespace melta
