/*
 * Prepares the texts that a questionnaire shows for the current person. GetManAnk is the main
 * entry: it reads the person card, asks AdresAnk for the readable address, then seeks the
 * questionnaire row and adds its fields. AdresAnk also serves the exchange record, where the
 * address takes its field form, and SplitPaspAnk cuts a passport text into the parts that record
 * needs.
 */
#include "reports/pfr/AnkOtch.h"

#include "platform/ui/MessageBox.h"
#include "reports/pfr/AnkDataMod.h"

namespace melta {
namespace {

QString upperText(const xbase::Table& t, const char* field) {
    return t.asString(QString::fromLatin1(field)).trimmed().toUpper();
}

QString fieldText(const xbase::Table& t, const char* field) {
    return t.asString(QString::fromLatin1(field)).trimmed();
}

}  // namespace

// 5 March 2003 gives "05" марта 2003 года, with the quotes around the day. The validity check also
// protects the month lookup, since an invalid date has month 0 and would index -1.
QString DatePropisAnk(const QDate& date) {
    static const char* const kMonths[] = {"января",   "февраля", "марта",  "апреля",
                                          "мая",      "июня",    "июля",   "августа",
                                          "сентября", "октября", "ноября", "декабря"};
    if (!date.isValid()) {
        return {};
    }
    return QLatin1Char('"') + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("\" ") + QString::fromUtf8(kMonths[date.month() - 1]) + QLatin1Char(' ') +
           QString::number(date.year()) + QStringLiteral(" года");
}

QString AdresAnkText(const Szv4Address& address, const QString& region, bool asFileFields) {
    if (asFileFields) {
        return AdresForms(address, region).file;
    }
    // The readable form leaves out the postal index, so it is zeroed in a copy and the caller's
    // address stays whole.
    Szv4Address noIndex = address;
    noIndex.facePi = 0;
    return AdresForms(noIndex, region).readable;
}

Szv4Address SpisAddress(const xbase::Table& spis) {
    Szv4Address a;
    a.kodState = spis.asInteger(QStringLiteral("KOD_STATE"));
    a.facePi = spis.asInteger(QStringLiteral("FACE_PI"));
    a.kodRegion = fieldText(spis, "KOD_REGION");
    a.district = fieldText(spis, "DISTRICT");
    a.town = fieldText(spis, "TOWN");
    a.punkt = fieldText(spis, "PUNKT");
    a.street = fieldText(spis, "STREET");
    a.house = fieldText(spis, "HOUSE");
    a.kor = fieldText(spis, "KOR");
    a.flat = fieldText(spis, "FLAT");
    return a;
}

QString AdresAnk(TDataModule1& dm, bool asFileFields) {
    const xbase::Table& spis = dm.taSPIS.table();
    if (spis.eof()) {
        return {};
    }
    const Szv4Address a = SpisAddress(spis);
    return AdresAnkText(a, dm.regionText(a.kodRegion), asFileFields);
}

// The number is whatever follows the last blank, and the rest is the series, cut at a blank or
// hyphen. "XXV-БЦ 123456" gives "XXV", "БЦ" and "123456". A series without a separator goes
// entirely to series2: "4503 123456" leaves series1 empty.
PaspParts SplitPaspAnk(const QString& pasp) {
    PaspParts out;
    const QString t = pasp.trimmed();
    if (t.isEmpty()) {
        out.number = QStringLiteral("0");
        return out;
    }
    const qsizetype blank = t.lastIndexOf(QLatin1Char(' '));
    out.number = blank < 0 ? t : t.mid(blank + 1);
    QString series = blank < 0 ? QString() : t.left(blank);
    const qsizetype length = series.size();
    // The position keeps counting after a cut although the series has become shorter. "XXV-БЦ" is
    // cut at 3, and position 4 already lies past the two letters left, hence the bounds check
    // inside the loop.
    for (qsizetype i = 0; i < length; ++i) {
        if (i >= series.size()) {
            continue;  // past the end of the shortened series: no match
        }
        const QChar c = series.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            out.series1 = series.left(i);
            series = series.mid(i + 1);
        }
    }
    out.series2 = series;
    return out;
}

TManAnk GetManAnk(TDataModule1& dm, const std::function<void(const QString&)>& warn) {
    TManAnk m;
    const xbase::Table& spis = dm.taSPIS.table();
    if (!spis.isEmpty() && !spis.eof()) {
        // A card table without the MAN field leads to a warning, not a stop: the sex stays empty
        // and the other texts are still filled.
        if (spis.fieldIndex(QStringLiteral("MAN"))) {
            m.Pol = spis.asBool(QStringLiteral("MAN")) ? QStringLiteral("Мужской")
                                                       : QStringLiteral("Женский");
        } else if (warn) {
            warn(QStringLiteral("Анкета формируется в программе Мелта 2002г!"));
        } else {
            ui::warning(QStringLiteral("Анкета формируется в программе Мелта 2002г!"));
        }
        m.DataBorn = DatePropisAnk(spis.asDate(QStringLiteral("DAT_BORN")));
    }
    m.Adres = AdresAnk(dm, false);
    // This seek moves taAnk. Without a row the questionnaire's own texts stay empty and only the
    // kind gets a value, while the card's sex, birth date and address are kept.
    if (!dm.seekAnk()) {
        m.Priz = QStringLiteral("СТАНДАРТ");
        return m;
    }
    const xbase::Table& ank = dm.taAnk.table();
    m.FtAdres = fieldText(ank, "FT_ADRESS");
    m.Priz =
        ank.asBool(QStringLiteral("RRR")) ? QStringLiteral("СТАНДАРТ") : QStringLiteral("ОСОБОЕ");
    m.Telefon = fieldText(ank, "TELEFON");
    m.Mvd = upperText(ank, "MBD");
    m.MrPunkt = fieldText(ank, "MR_PUNKT");
    m.MrReg = fieldText(ank, "MR_REGION");
    m.MrDistr = fieldText(ank, "MR_DISTR");
    m.MrState = fieldText(ank, "MR_STATE");
    m.DataVid = DatePropisAnk(ank.asDate(QStringLiteral("PSP_DATE")));
    return m;
}

}  // namespace melta
