/*
 * Builds the comma-separated record lines and the printed texts of one person from the card
 * fields, figures and periods passed in. PersonLines picks the record by FormaPF; ИН41 and ИН42
 * share one head of eleven fields. In a cancelling pack, with VidKorrPF equal to 1, those two keep
 * the identity fields but lose address, amounts, leave and periods. Nothing here writes to a file:
 * the caller gets strings back, and must set the run state first, because the document number and
 * the record kind are read from it. LgotRows alone keeps data between calls.
 */
#include "reports/pfr/Szv4Records.h"

#include "reports/pfr/PfrFile.h"

#include <algorithm>

namespace melta {
namespace {

const QString kComma = QStringLiteral(",");
// Limits both the СТАЖ lines of one person and the count announced in ИН41, so the announced
// number agrees with the lines that follow it.
constexpr int kMaxPeriods = 100;

bool cancelling() {
    return VidKorrPF == 1;
}

QString number(std::int64_t value) {
    return QString::number(value);
}

QString periodDate(double day) {
    return PfDate(PfDayDate(day));
}

// The parts of a Russian address after the rules that drop repeated names.
struct RussianParts {
    QString region, district, town, punkt;
};

// Names are compared exactly, letter case included, and region arrives in upper case, so a
// district in another case does not count as a repeat.
RussianParts russianParts(const Szv4Address& a, const QString& region) {
    RussianParts p{region, a.district.trimmed(), a.town.trimmed(), a.punkt.trimmed()};
    const QString kodRegion = a.kodRegion.trimmed();
    // With code 77 or 78 and a district that repeats the region, only the region and a differing
    // punkt survive; the town goes whatever it holds. The punkt is compared before the district is
    // cleared, since afterwards there would be nothing to match.
    if (p.region == p.district &&
        (kodRegion == QStringLiteral("77") || kodRegion == QStringLiteral("78"))) {
        p.town.clear();
        if (p.punkt == p.district) {
            p.punkt.clear();
        }
        p.district.clear();
    } else {
        // Elsewhere the town wins over an equal district or punkt: three times "КАЗАНЬ" leaves it
        // in the town alone.
        if (p.district == p.town) {
            p.district.clear();
        }
        if (p.punkt == p.town) {
            p.punkt.clear();
        }
    }
    return p;
}

// The lists run in parallel, so prefixes needs an entry for each part. The first part printed gets
// no prefix: "ЛЕНИНА", "5", "", "12" gives "ЛЕНИНА, Д. 5, КВ. 12", while a lone house "5" gives
// just "5".
QString joinReadable(const QStringList& prefixes, const QStringList& parts) {
    QString out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) {
            continue;
        }
        out += out.isEmpty() ? parts[i] : QStringLiteral(", ") + prefixes[i] + parts[i];
    }
    return out;
}

QString leaveFields(const TRecSZV4& f) {
    if (cancelling()) {
        return QStringLiteral("0,0,0,0");
    }
    return QStringList{number(f.BlistMes), number(f.BlistDay), number(f.BezzpMes),
                       number(f.BezzpDay)}
        .join(kComma);
}

// Fields 1 to 11 of ИН41 and ИН42.
QString personHead(const QString& kind, const Szv4Person& p, const TRecSZV4& f) {
    // Cancelling blanks values but never removes a field, because the fields that follow are found
    // by position.
    const bool c = cancelling();
    return QStringList{PfText(kind),
                       number(Szv4DocNumber()),
                       PfText(p.nomPf),
                       PfText(p.surname),
                       PfText(p.name),
                       PfText(p.patron),
                       number(GodPF),
                       PfText(c ? QString() : p.addressFile),
                       PfAmount(c ? Money() : f.PfrIns),
                       PfAmount(c ? Money() : f.PfrFund),
                       QStringLiteral("0.00")}
        .join(kComma);
}

}  // namespace

AddressForms AdresForms(const Szv4Address& a, const QString& region) {
    const QString street = a.street.trimmed();
    const QString house = a.house.trimmed();
    const QString kor = a.kor.trimmed();
    const QString flat = a.flat.trimmed();
    const QStringList tail{street, house, kor, flat};
    const QStringList tailPrefixes{QString(), QStringLiteral("Д. "), QStringLiteral("КОРП. "),
                                   QStringLiteral("КВ. ")};
    AddressForms out;
    if (a.kodState == 643 || a.kodState == 0) {
        const RussianParts p = russianParts(a, region.trimmed());
        const QString index = a.facePi == 0 ? QString() : QString::number(a.facePi);
        // Six parts joined with five commas, one comma between, and four tail parts with three
        // commas make nine commas, hence ten fields; the first one is left empty.
        out.file =
            QStringList{QString(), index, p.region, p.district, p.town, p.punkt}.join(kComma) +
            kComma + tail.join(kComma);
        // Nine bare commas mean that no part was filled in, and such an address becomes an empty
        // string instead of a row of separators.
        if (out.file == QString(9, QLatin1Char(','))) {
            out.file.clear();
        }
        out.readable =
            joinReadable(QStringList(5, QString()) + tailPrefixes,
                         QStringList{index, p.region, p.district, p.town, p.punkt} + tail);
    } else {
        // A foreign address has no index, region, district or town. The code is padded to three
        // digits in the file form only: 31 becomes "031" there and stays "31" in the readable
        // form.
        const QString country = QString::number(a.kodState);
        out.file = QStringList{country.rightJustified(3, QLatin1Char('0')), a.punkt.trimmed()}.join(
                       kComma) +
                   kComma + tail.join(kComma);
        out.readable = joinReadable(QStringList(2, QString()) + tailPrefixes,
                                    QStringList{country, a.punkt.trimmed()} + tail);
    }
    return out;
}

int Szv4DocNumber() {
    // KolChelPF counts the persons taken from 1, so the first one gets NomDokStartPF itself; with
    // a start of 10 the third person gets 12. The count must be raised before the person's lines
    // are built.
    return KolChelPF + NomDokStartPF - 1;
}

QString LineIN41(const Szv4Person& person, const TRecSZV4& figures, int periodCount) {
    // The date stays in a cancelling record, while the period count becomes 0 to match the СТАЖ
    // lines that PersonLines then leaves out.
    return personHead(QStringLiteral("ИН41"), person, figures) + kComma + leaveFields(figures) +
           kComma + PfDate(PfDayDate(DateSostPF)) + kComma +
           number(cancelling() ? 0 : std::min(periodCount, kMaxPeriods));
}

QString LineIN42(const Szv4Person& person, const TRecSZV4& figures, const TStajPeriod& period) {
    const bool c = cancelling();
    // The single period sits inside the record, before the leave fields, instead of in a СТАЖ line
    // of its own.
    return personHead(QStringLiteral("ИН42"), person, figures) + kComma +
           (c ? PfText(QString()) : periodDate(period.Begin)) + kComma +
           (c ? PfText(QString()) : periodDate(period.End)) + kComma + leaveFields(figures) +
           kComma + PfDate(PfDayDate(DateSostPF));
}

QString LineKONV(const Szv4Person& p) {
    // TipFormPF is tested first, so VidKorrPF has no say when it is 0. A correction kind other
    // than 0 or 1 leaves this field empty.
    QString kind;
    if (TipFormPF == 0) {
        kind = QStringLiteral("ИСХД");
    } else if (VidKorrPF == 0) {
        kind = QStringLiteral("КОРР");
    } else if (VidKorrPF == 1) {
        kind = QStringLiteral("ОТМН");
    }
    return QStringList{PfText(QStringLiteral("КОНВ")),
                       number(Szv4DocNumber()),
                       PfText(kind),
                       PfText(p.nomPf),
                       PfText(p.surname),
                       PfText(p.name),
                       PfText(p.patron),
                       PfText(QStringLiteral("СТАНДАРТ")),
                       PfDate(p.datBorn),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       PfText(p.oldTerr),
                       PfAmount(p.oldRk)}
               .join(kComma) +
           kComma;
}

QString LineSTAJ(const TStajPeriod& s, int index) {
    // index counts from 0 and the record from 1. The line has seventeen fields, the last a
    // constant 0.
    return QStringList{PfText(QStringLiteral("СТАЖ")),
                       number(index + 1),
                       periodDate(s.Begin),
                       periodDate(s.End),
                       PfText(s.Ysl.text().trimmed()),
                       PfText(s.PosKod.text().trimmed()),
                       PfText(s.StKod.text().trimmed()),
                       number(s.StParam1),
                       number(s.StParam2),
                       PfText(s.StParam3.text().trimmed()),
                       PfText(s.VsKod.text().trimmed()),
                       number(s.VsParam1),
                       number(s.VsParam2),
                       PfAmount(s.VsParam3),
                       PfText(s.Terr.text().trimmed()),
                       PfAmount(s.RKoef),
                       QStringLiteral("0")}
        .join(kComma);
}

QStringList PersonLines(const Szv4Person& person, const TRecSZV4& figures,
                        const std::vector<TStajPeriod>& periods, int nomStaj) {
    const int count = static_cast<int>(periods.size());
    switch (FormaPF) {
        case 41: {
            QStringList lines{LineIN41(person, figures, count)};
            if (!cancelling()) {
                for (int i = 0; i < std::min(count, kMaxPeriods); ++i) {
                    lines << LineSTAJ(periods[static_cast<size_t>(i)], i);
                }
            }
            return lines;
        }
        case 42: {
            // A zeroed period stands in when nomStaj is outside the list, so a person without
            // periods still gets an ИН42 line.
            TStajPeriod period{};
            if (nomStaj >= 0 && nomStaj < count) {
                period = periods[static_cast<size_t>(nomStaj)];
            }
            return {LineIN42(person, figures, period)};
        }
        case 43:
            return {LineKONV(person)};
        default:
            return {};
    }
}

QString LeaveText(int months, int days) {
    // One non-zero number is enough to show both: 0 and 5 give "0 мес. 5 дн.".
    if ((months == 0 && days == 0) || cancelling()) {
        return {};
    }
    return QString::number(months) + QStringLiteral(" мес. ") + QString::number(days) +
           QStringLiteral(" дн.");
}

QString StDopText(const TStajPeriod& s) {
    // Zero parts are left out together with their unit: 2, 15 and "А" give "2м 15дн А", and 2
    // alone gives "2м " with the blank kept.
    QString out;
    if (s.StParam1 != 0) {
        out += QString::number(s.StParam1) + QStringLiteral("м ");
    }
    if (s.StParam2 != 0) {
        out += QString::number(s.StParam2) + QStringLiteral("дн ");
    }
    return out + s.StParam3.text().trimmed();
}

QString VsDopText(const TStajPeriod& s) {
    QString out;
    if (s.VsParam1 != 0) {
        out += QString::number(s.VsParam1) + QStringLiteral("ч ");
    }
    if (s.VsParam2 != 0) {
        out += QString::number(s.VsParam2) + QStringLiteral("м ");
    }
    // The carriage return goes in even when the parts around it are missing, so the result is
    // never empty; 6, 30 and no amount give "6ч 30м " and the return.
    out += QLatin1Char('\r');
    if (!s.VsParam3.isZero()) {
        out += s.VsParam3.toString(2);
    }
    return out;
}

bool IsLgotPeriod(const TStajPeriod& s) {
    // One of these three codes is enough. StKod, Terr and the numeric parameters do not make a
    // period privileged.
    return !s.Ysl.text().trimmed().isEmpty() || !s.PosKod.text().trimmed().isEmpty() ||
           !s.VsKod.text().trimmed().isEmpty();
}

void LgotRows::add(const TStajPeriod& period) {
    if (!IsLgotPeriod(period)) {
        return;
    }
    const LgotRow row{period.Ysl.text().trimmed(), period.PosKod.text().trimmed(),
                      period.VsKod.text().trimmed(), 1};
    // The search runs before the size check, so once the table is full, periods with known codes
    // are still counted and only new combinations are dropped. Rows stay in the order in which
    // their codes first appeared.
    for (LgotRow& r : rows_) {
        if (r.ysl == row.ysl && r.posKod == row.posKod && r.vsKod == row.vsKod) {
            ++r.count;
            return;
        }
    }
    if (rows_.size() < kMaxRows) {
        rows_.push_back(row);
    }
}

}  // namespace melta
