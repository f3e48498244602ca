/*
 * Collects independent helpers for the reports: text replacement, byte conversion between the
 * Windows and DOS codes, code lookups and the wording of dates and versions. The two lookups try a
 * quick answer first and then scan a table through a data module of their own, which they open and
 * close themselves. Where ProgIni is read, a missing one is tolerated and a default is used.
 */
#include "reports/frame/funct.h"

#include "core/CommVar.h"
#include "core/Ml_Tool.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"

#include <cstdlib>

#include <exception>

namespace melta {

// Matches are found in search, which may be upper-cased, while the output is cut from rest, which
// keeps the original case; both are shortened by the same length to stay in step. Inserted text is
// not searched again: replacing every "aa" in "aaa" by "b" gives "ba".
QString StrReplaceFlags(const QString& s, const QString& oldText, const QString& newText,
                        int flags) {
    const bool all = flags & kReplaceAll;
    const bool ignoreCase = flags & kIgnoreCase;
    QString search = ignoreCase ? s.toUpper() : s;
    const QString pattern = ignoreCase ? oldText.toUpper() : oldText;
    QString rest = s;
    QString result;
    // An empty pattern is found at position 0 and shortens nothing, so replacing all matches would
    // never end.
    if (pattern.isEmpty()) {
        return s;
    }
    while (!search.isEmpty()) {
        const qsizetype at = search.indexOf(pattern);
        if (at < 0) {
            result += rest;
            break;
        }
        result += rest.left(at) + newText;
        rest = rest.mid(at + oldText.size());
        if (!all) {
            result += rest;
            break;
        }
        search = search.mid(at + oldText.size());
    }
    return result;
}

namespace {

// One unbroken range is split over two target ranges, hence two shifts: 0xC0 to 0xEF go to 0x80 to
// 0xAF, and 0xF0 to 0xFF go to 0xE0 to 0xEF. Two single bytes lie outside the ranges; the rest
// pass unchanged.
unsigned char winToDosByte(unsigned char c) {
    if (c >= 0xC0 && c <= 0xEF) {
        return c - 0x40;
    }
    if (c >= 0xF0) {
        return c - 0x10;
    }
    if (c == 0xA8) {
        return 0xF0;
    }
    if (c == 0xB8) {
        return 0xF1;
    }
    return c;
}

// Undoes the shifts and the two single bytes of winToDosByte. The changes of 0x00 and 0xFF have no
// counterpart there, so these two bytes do not survive a round trip.
unsigned char dosToWinByte(unsigned char c) {
    if (c >= 0x80 && c <= 0xAF) {
        return c + 0x40;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        return c + 0x10;
    }
    switch (c) {
        case 0xF0:
            return 0xA8;
        case 0xF1:
            return 0xB8;
        case 0x00:
            return 0x20;
        case 0xFF:
            return 0xA9;
        default:
            return c;
    }
}

QByteArray mapBytes(const QByteArray& bytes, unsigned char (*map)(unsigned char)) {
    QByteArray out = bytes;
    for (char& c : out) {
        c = static_cast<char>(map(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

QByteArray WinToDos(const QByteArray& bytes) {
    return mapBytes(bytes, winToDosByte);
}

QByteArray DosToWin(const QByteArray& bytes) {
    return mapBytes(bytes, dosToWinByte);
}

// An empty path stays empty; with a backslash added it would mean the root folder.
QString AddSlash(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('\\'))) {
        return path;
    }
    return path + QLatin1Char('\\');
}

bool IsShortPath(const QString&) {
    return true;
}

// The one name answered here directly must match exactly and needs no table. Others are compared
// without outer blanks but with case, the first matching row wins, and an unknown name gives an
// empty text.
QString KodDocByPens(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    if (name == QStringLiteral("ПАСПОРТ РОССИИ")) {
        return QStringLiteral("21");
    }
    TDModOtch module;
    module.ApTDocs.open();
    xbase::Table& t = module.ApTDocs.table();
    QString kod;
    for (t.first(); !t.eof(); t.skip()) {
        if (t.asString(QStringLiteral("KOD_PENS")).trimmed() == name.trimmed()) {
            kod = t.asString(QStringLiteral("KOD"));
            break;
        }
    }
    module.ApTDocs.close();
    return kod;
}

// The home region from the settings is tried first and must match exactly. Otherwise NAME, a blank
// and SOCR are compared with the name regardless of case, and the first two characters of CODE
// become the number, so "01" gives 1. An empty or unknown name gives 0.
int KodRegionByName(const QString& name) {
    if (name.isEmpty()) {
        return 0;
    }
    const QString homeName =
        ProgIni ? ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sHomeRegionName"), {})
                : QString();
    if (!homeName.isEmpty() && homeName == name) {
        return ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("sHomeRegion"), 0);
    }
    TDModOtch module;
    module.ApTK_regKW.open();
    xbase::Table& t = module.ApTK_regKW.table();
    int region = 0;
    for (t.first(); !t.eof(); t.skip()) {
        const QString full = t.asString(QStringLiteral("NAME")).trimmed() + QLatin1Char(' ') +
                             t.asString(QStringLiteral("SOCR")).trimmed();
        if (full.toUpper() == name.trimmed().toUpper()) {
            region = t.asString(QStringLiteral("CODE")).left(2).toInt();
            // Leaves the loop instead of returning, so that the table is closed on this path too.
            break;
        }
    }
    module.ApTK_regKW.close();
    return region;
}

QString DatePropis(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    return QLatin1Char('"') + QString::number(date.day()) + QStringLiteral("\" ") +
           NameMes(date.month(), 2) + QLatin1Char(' ') + QString::number(date.year()) +
           QStringLiteral(" года");
}

// The number counts hundredths: 305 gives "3.05", 350 gives "3.5" and 300 gives "3". Padding to
// two digits keeps 5 hundredths from reading as 5 tenths. The chopping loop stops because a
// fraction other than zero has a digit that is not 0.
QString VersOtchText(int nomVers) {
    QString text = QString::number(nomVers / 100);
    const int cents = std::abs(nomVers % 100);
    if (cents != 0) {
        QString fraction = QString::number(cents).rightJustified(2, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0'))) {
            fraction.chop(1);
        }
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

// A NomVers in the settings takes precedence over the caller's default.
void SetVersOtch(int defaultNomVers) {
    const int nomVers = ProgIni ? ProgIni->readInteger(QStringLiteral("Main"),
                                                       QStringLiteral("NomVers"), defaultNomVers)
                                : defaultNomVers;
    sVersOtch = VersOtchText(nomVers);
}

}  // namespace melta
