/*
 * Turns the current person into a comma-separated exchange record and writes the finished lines to
 * disk. AnkPersonOf collects the card, the questionnaire row and the derived texts into an
 * AnkPerson, AnkLine lays them out for one of three forms, and WriteAnkLines encodes the lines and
 * replaces the file. AnkLine needs no tables, so the layouts depend only on its arguments.
 * Position is the only thing that identifies a field, and several helpers return a run of fields
 * already joined, so one element of a joined list may stand for many fields.
 */
#include "reports/pfr/AnkFile.h"

#include "platform/text/CodePage.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/AnkDataMod.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace melta {
namespace {

const QString kComma = QStringLiteral(",");

// An invalid date still fills its field, as zeros in the same dd/MM/yyyy shape, so a missing birth
// or issue date does not come out empty.
QString date(const QDate& d) {
    return PfText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy"))
                              : QStringLiteral("00/00/0000"));
}

// Gives the fields without a comma at either end, as the outer join adds those: zeros(3) is
// "0,0,0". The count must be at least 1, since an empty result would still take up a field.
QString zeros(int count) {
    return QStringList(count, QStringLiteral("0")).join(kComma);
}

QString empties(int count) {
    return QStringList(count, PfText(QString())).join(kComma);
}

// The five birth-place fields; the kind left empty when all places are empty and
// alwaysKind is false.
QString birthPlace(const AnkPerson& p, bool alwaysKind) {
    // One filled place is enough to keep the kind. Only the ДУБЛ record passes alwaysKind as true.
    const bool none =
        p.mrPunkt.isEmpty() && p.mrRegion.isEmpty() && p.mrDistr.isEmpty() && p.mrState.isEmpty();
    return QStringList{PfText(none && !alwaysKind ? QString() : p.priz), PfText(p.mrPunkt),
                       PfText(p.mrRegion), PfText(p.mrDistr), PfText(p.mrState)}
        .join(kComma);
}

// Document name twice, series parts, number, issue date, authority, both addresses and
// the telephone.
QString documentTail(const AnkPerson& p) {
    // The split number below goes out without PfText, which fits SplitPaspAnk returning "0" rather
    // than an empty number for a blank passport.
    const PaspParts pasp = SplitPaspAnk(p.pasp);
    // The actual address is a single text with its own inner commas: index "170000" and address
    // "ТВЕРЬ" give ",170000,ТВЕРЬ", while index "0" counts as none and gives ",,ТВЕРЬ".
    const QString ft =
        p.ftAdres.isEmpty()
            ? PfText(QString())
            : PfText(kComma + (p.index == QStringLiteral("0") ? QString() : p.index) + kComma +
                     p.ftAdres);
    return QStringList{PfText(p.docName),
                       PfText(p.docName),
                       PfText(pasp.series1),
                       PfText(pasp.series2),
                       pasp.number,
                       date(p.pspDate),
                       PfText(p.mvd),
                       PfText(p.address),
                       ft,
                       PfText(p.telefon.toUpper())}
        .join(kComma);
}

QString cardName(const AnkPerson& p) {
    return QStringList{PfText(p.surname), PfText(p.name), PfText(p.patron)}.join(kComma);
}

QString otherName(const AnkPerson& p) {
    return QStringList{PfText(p.ankSurname), PfText(p.ankName), PfText(p.ankPatron)}.join(kComma);
}

// isNewFio says which side the questionnaire's name is on: when true it is the new name and the
// card holds the old one. newName must stay the exact mirror of this choice, or a record would
// show the same name twice.
QString oldName(const AnkPerson& p) {
    return p.isNewFio ? cardName(p) : otherName(p);
}

QString newName(const AnkPerson& p) {
    return p.isNewFio ? otherName(p) : cardName(p);
}

QString tableText(const xbase::Table& t, const char* field) {
    return t.asString(QString::fromLatin1(field)).trimmed();
}

}  // namespace

QString AnkKind(int formAnk) {
    return formAnk == 1   ? QStringLiteral("АНКТ")
           : formAnk == 2 ? QStringLiteral("ОБМН")
                          : QStringLiteral("ДУБЛ");
}

// The pack record must keep its 21 fields: 7 up to the "1" and "0", 2 empty, the territory, 2
// empty, 2 zeros, 5 amounts and 2 zeros.
QStringList WriteHeadAnk(const PfFirma& firma, int count, int formAnk, const QDate& dateAnk,
                         std::int64_t nomPach, const QString& terr) {
    const QString kodPrich = firma.kodPrich.trimmed();
    return {QStringList{PfText(QStringLiteral("ЗГЛВ")), PfText(QStringLiteral("04.00")),
                        PfText(QStringLiteral("МЕЛТА")), PfText(sVersOtch)}
                .join(kComma),
            QStringList{PfText(QStringLiteral("РБТД")), PfText(QStringLiteral("РБТД")),
                        PfText(firma.regPf.trimmed()), firma.inn.trimmed(),
                        kodPrich.isEmpty() ? QStringLiteral("0") : kodPrich,
                        PfText(firma.name.trimmed())}
                .join(kComma),
            QStringList{PfText(QStringLiteral("ПАЧК")), QString::number(nomPach),
                        PfText(QStringLiteral("ОПИСЬ")), PfText(QStringLiteral("ОП61")),
                        PfDate(dateAnk), QStringLiteral("1"), QStringLiteral("0"), empties(2),
                        PfText(terr.trimmed()), empties(2), zeros(2),
                        QStringLiteral("0.00,0.00,0.00,0.00,0.00"), zeros(2)}
                .join(kComma),
            QStringList{PfText(QStringLiteral("ТИПД")), PfText(AnkKind(formAnk)),
                        QString::number(count)}
                .join(kComma)};
}

// With the three fields of the head, АНКТ has 28 fields, ОБМН 34 and ДУБЛ 46. documentTail
// accounts for 10 of them, birthPlace for 5 and each name for 3, so a field added to a shared
// helper shifts all the records that use it.
QString AnkLine(const AnkPerson& p, int n, int formAnk, const QDate& dateAnk) {
    const QString head =
        PfText(AnkKind(formAnk)) + kComma + QString::number(n) + kComma + PfDate(dateAnk) + kComma;
    const QString standard = PfText(QStringLiteral("СТАНДАРТ"));
    if (formAnk == 1) {
        return head +
               QStringList{cardName(p), PfText(p.sexLetter),  standard,       date(p.datBorn),
                           zeros(3),    birthPlace(p, false), PfText(p.graj), documentTail(p)}
                   .join(kComma);
    }
    if (formAnk == 2) {
        // The birth date is given here only when it is marked as changed; otherwise both its kind
        // and the date itself are left as empty texts to hold their places.
        return head + QStringList{PfText(p.nomPf),
                                  oldName(p),
                                  newName(p),
                                  PfText(QString()),
                                  p.isNewDBorn ? standard : PfText(QString()),
                                  p.isNewDBorn ? date(p.datBorn) : PfText(QString()),
                                  zeros(3),
                                  birthPlace(p, false),
                                  PfText(p.graj),
                                  empties(2),
                                  documentTail(p)}
                          .join(kComma);
    }
    // Any form number other than 1 and 2 ends here, matching AnkKind.
    return head + QStringList{oldName(p),
                              PfText(p.sexLetter),
                              standard,
                              date(p.datBorn),
                              zeros(3),
                              birthPlace(p, true),
                              newName(p),
                              empties(3),
                              zeros(3),
                              empties(5),
                              PfText(p.graj),
                              empties(2),
                              documentTail(p),
                              PfText(p.nomPf),
                              PfText(QStringLiteral("ПРЕДСТАВЛ"))}
                      .join(kComma);
}

// Card fields are read only while taSPIS is on a row; past the end they stay empty. The call moves
// taAnk to the person's row, or past its last row when there is none.
AnkPerson AnkPersonOf(TDataModule1& dm) {
    const TManAnk m = GetManAnk(dm);
    const xbase::Table& spis = dm.taSPIS.table();
    AnkPerson p;
    if (!spis.eof()) {
        p.nomPf = tableText(spis, "NOM_PF");
        p.surname = tableText(spis, "SURNAME");
        p.name = tableText(spis, "NAME");
        p.patron = tableText(spis, "PATRON");
        p.datBorn = spis.asDate(QStringLiteral("DAT_BORN"));
        p.pasp = tableText(spis, "PASP");
        p.docName = dm.docPensName(tableText(spis, "KOD_DOC"));
    }
    // GetManAnk supplies the readable address, so the record form is asked for separately.
    p.address = AdresAnk(dm, true);
    // Seeking again ties both ankFound and the taAnk fields read below to the current person,
    // whatever the calls above did with the cursor.
    dm.seekAnk();
    const xbase::Table& ank = dm.taAnk.table();
    const bool found = dm.ankFound();
    // "Мужской" becomes "М" and "Женский" becomes "Ж"; an empty text stays empty.
    p.sexLetter = m.Pol.left(1);
    p.priz = m.Priz;
    p.mrPunkt = m.MrPunkt;
    p.mrRegion = m.MrReg;
    p.mrDistr = m.MrDistr;
    p.mrState = m.MrState;
    p.mvd = m.Mvd;
    p.ftAdres = m.FtAdres;
    p.telefon = m.Telefon;
    if (found) {
        p.ankSurname = tableText(ank, "SURNAME");
        p.ankName = tableText(ank, "NAME");
        p.ankPatron = tableText(ank, "PATRON");
        p.isNewFio = ank.asBool(QStringLiteral("ISNEWFIO"));
        p.isNewDBorn = ank.asBool(QStringLiteral("ISNEWDBORN"));
        p.graj = tableText(ank, "GRAJ");
        p.pspDate = ank.asDate(QStringLiteral("PSP_DATE"));
        p.index = tableText(ank, "INDEX");
    } else {
        // Without a questionnaire row the card's name is therefore written as the new name and the
        // old name is empty. The issue date stays invalid and is written as zeros.
        p.isNewFio = false;
    }
    return p;
}

QString WriteManAnk(TDataModule1& dm, int n, int formAnk, const QDate& dateAnk) {
    return AnkLine(AnkPersonOf(dm), n, formAnk, dateAnk);
}

QString AnkFileName(const QString& regPf, std::int64_t nomPach) {
    // The last argument lets rightJustified cut as well as pad: 12 becomes "00012" and then
    // "00.012", while 123456 keeps its first five digits and becomes "12.345".
    QString p = QString::number(nomPach).rightJustified(5, QLatin1Char('0'), true);
    p.insert(2, QLatin1Char('.'));
    // A registration number of eight characters or fewer adds nothing, leaving just the pack part.
    return regPf.trimmed().mid(8) + p;
}

// The error pointer must not be null, as it is written on each failure; on success it is left
// untouched.
bool WriteAnkLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += text::toOem(line) + "\r\n";
    }
    // QSaveFile does not create folders, so the target's folder has to exist before the open.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("нет папки ") + QFileInfo(path).absolutePath();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace melta
