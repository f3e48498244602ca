/*
 * Carries the ADV-11 figures between the [ADV11] settings, an Adv11Values in memory and the
 * exchange file. LoadADV11 and SaveADV11 use the same key builders over kGroups, so both ends
 * agree on every row's names. EnforceAdv11Rows, SumADV11 and Adv11ItogText work on the values in
 * memory. WriteFileADV11 does not take an Adv11Values: it reads the settings again through
 * Adv11Lines, so edited figures reach the file only after SaveADV11 has stored them. The two
 * readings differ in strictness, as a bad amount becomes zero in LoadADV11 but stops the file.
 */
#include "reports/pfr/Adv11Figures.h"

#include "platform/ini/IniFile.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace melta {

int NomDokADV11 = 1;

namespace {

const QString kAdv = QStringLiteral("ADV11");
const QString kComma = QStringLiteral(",");

struct GroupKeys {
    const char* stem;  // Beg, Ypl, End
    int firstFlag;     // bCB<n> of row 1
    const char* tag;   // record of a row in the file
};

// The order must follow Adv11Group, because g indexes both this table and Adv11Values::rows, and
// Adv11Lines writes totals, counts and rows in this order. The flag numbers of the groups are 1 to
// 3, 5 to 7 and 8 to 10, so bCB4 belongs to no row.
constexpr std::array<GroupKeys, 3> kGroups{
    {{"Beg", 1, "ЗНЧЛ"}, {"Ypl", 5, "УПЛЧ"}, {"End", 8, "ЗКНЦ"}}};

// Rows count from 1 in the key names: prefix "s", group Beg, part "Str" and row 2 give "sBegStr2".
// Prefix, stem and part must stay ASCII, as they are read as Latin-1.
QString key(const char* prefix, const GroupKeys& g, const char* part, int row) {
    return QString::fromLatin1(prefix) + QString::fromLatin1(g.stem) + QString::fromLatin1(part) +
           QString::number(row);
}
QString yearKey(const GroupKeys& g, int row) {
    return key("i", g, "Y", row);
}
QString strKey(const GroupKeys& g, int row) {
    return key("s", g, "Str", row);
}
QString nakKey(const GroupKeys& g, int row) {
    return key("s", g, "Nak", row);
}
// Row 2 of the payments gives 5 + 2 - 1 = 6, so its key is "bCB6".
QString flagKey(const GroupKeys& g, int row) {
    return QStringLiteral("bCB") + QString::number(g.firstFlag + row - 1);
}

QString amountText(Money m) {
    return m.toString(2);
}

// The form's reading of an amount: a text that is no number reads as 0, as the edit does.
Money formAmount(const ini::IniFile& ini, const QString& name) {
    // value_or hides the failed parse, so a load followed by SaveADV11 replaces an unreadable
    // stored text with a zero amount.
    return Money::parse(ini.readString(kAdv, name, QStringLiteral("0.00"))).value_or(Money());
}

// The file's reading: a missing amount is 0.00, one that is no number stops the file.
Money fileAmount(const ini::IniFile& ini, const QString& name) {
    const QString text = ini.readString(kAdv, name, QStringLiteral("0.00"));
    const std::optional<Money> m = Money::parse(text);
    if (!m) {
        throw std::runtime_error(
            ("\"" + text + "\" - неверное число ([ADV11] " + name + ").").toStdString());
    }
    return *m;
}

QString rubles(Money m) {
    return QString::number(CurrToRub(m)) + QStringLiteral(".00");
}

}  // namespace

QString Adv11TarifText(int prizTarif) {
    return prizTarif == 0 ? QStringLiteral("Р") : QStringLiteral("М");
}

Adv11Values LoadADV11(const ini::IniFile& ini, int godPF) {
    Adv11Values v;
    v.kolPach = ini.readInteger(kAdv, QStringLiteral("iKolPach"), 0);
    v.chisLic = ini.readInteger(kAdv, QStringLiteral("iChisLic"), 0);
    v.dateSost =
        ini.readString(kAdv, QStringLiteral("sDateSost"), "31.12." + QString::number(godPF));
    for (int g = 0; g < 3; ++g) {
        for (int r = 1; r <= 3; ++r) {
            Adv11Row& row = v.rows[g][r - 1];
            const GroupKeys& k = kGroups[g];
            // When no flags are stored, only the first payment row starts as set.
            row.set = ini.readBool(kAdv, flagKey(k, r), g == Adv11Ypl && r == 1);
            row.year = ini.readInteger(kAdv, yearKey(k, r), 2002);
            row.str = formAmount(ini, strKey(k, r));
            row.nak = formAmount(ini, nakKey(k, r));
        }
    }
    v.prizTarif = ini.readInteger(kAdv, QStringLiteral("iPrizTarif"), 1);
    v.nachStr = formAmount(ini, QStringLiteral("sNachStr1"));
    v.nachNak = formAmount(ini, QStringLiteral("sNachNak1"));
    return v;
}

// All entries are gathered first and handed over in a single writeEntries call, whose result is
// the return value. A key added here needs its counterpart in LoadADV11, or the value is lost on
// the next load.
bool SaveADV11(ini::IniFile& ini, const Adv11Values& v) {
    std::vector<ini::IniEntry> e;
    const auto put = [&e](const QString& name, const QString& value) {
        e.push_back({kAdv, name, value});
    };
    put(QStringLiteral("iKolPach"), QString::number(v.kolPach));
    put(QStringLiteral("iChisLic"), QString::number(v.chisLic));
    put(QStringLiteral("sDateSost"), v.dateSost);
    for (int g = 0; g < 3; ++g) {
        for (int r = 1; r <= 3; ++r) {
            const Adv11Row& row = v.rows[g][r - 1];
            const GroupKeys& k = kGroups[g];
            put(flagKey(k, r), row.set ? QStringLiteral("1") : QStringLiteral("0"));
            put(yearKey(k, r), QString::number(row.year));
            put(strKey(k, r), amountText(row.str));
            put(nakKey(k, r), amountText(row.nak));
        }
    }
    put(QStringLiteral("iPrizTarif"), QString::number(v.prizTarif));
    put(QStringLiteral("sNachStr1"), amountText(v.nachStr));
    put(QStringLiteral("sNachNak1"), amountText(v.nachNak));
    return ini.writeEntries(e);
}

// The checks must run from the first row down, since the second one sees what the first has just
// cleared: set, clear, set becomes set, clear, clear. SumADV11 and Adv11Lines take each flag as it
// stands and do not apply this rule themselves.
void EnforceAdv11Rows(Adv11Values& v) {
    for (auto& group : v.rows) {
        if (!group[0].set) {
            group[1].set = false;
        }
        if (!group[1].set) {
            group[2].set = false;
        }
    }
}

std::array<Money, 6> SumADV11(const Adv11Values& v) {
    std::array<Money, 6> totals{};
    for (int g = 0; g < 3; ++g) {
        for (const Adv11Row& row : v.rows[g]) {
            if (row.set) {
                // Each group owns two neighbouring totals: the payments, g = 1, add to indexes 2
                // and 3.
                totals[2 * g] += row.str;
                totals[2 * g + 1] += row.nak;
            }
        }
    }
    return totals;
}

QString Adv11ItogText(Money total, bool groupHasSetRow) {
    if (total.isZero()) {
        return groupHasSetRow ? QStringLiteral("0") : QString();
    }
    return QString::number(CurrToRub(total));
}

// "1.2.2004" passes, while "01.02.04" fails on its two-digit year. An empty part, as in "1..2004",
// passes the length test but is refused by its toInt flag.
std::optional<QDate> Adv11Date(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4) {
        return std::nullopt;
    }
    bool okD = false, okM = false, okY = false;
    // The three flags are filled while the date is being constructed, so they can be tested only
    // afterwards.
    const QDate d(parts[2].toInt(&okY), parts[1].toInt(&okM), parts[0].toInt(&okD));
    if (!okD || !okM || !okY || !d.isValid()) {
        return std::nullopt;
    }
    return d;
}

// Builds one statement record followed by the listed rows. The statement record has 12 opening
// fields, three fields for each of the three groups, then a date and three row counts: 12 + 9 + 4
// = 25. The counts tell how many row records of each group follow, so both must come from the same
// test.
QStringList Adv11Lines(const ini::IniFile& ini) {
    const QString dateText =
        ini.readString(kAdv, QStringLiteral("sDateSost"), "31.12." + QString::number(GodPF));
    const std::optional<QDate> date = Adv11Date(dateText);
    if (!date) {
        throw std::runtime_error(("\"" + dateText + "\" - неверная дата.").toStdString());
    }
    QStringList f{PfText(QStringLiteral("ВУПЛ")),
                  QString::number(NomDokADV11),
                  QString::number(GodPF),
                  PfDate(*date),
                  QString::number(ini.readInteger(kAdv, QStringLiteral("iKolPach"), 1)),
                  QString::number(ini.readInteger(kAdv, QStringLiteral("iChisLic"), 1)),
                  PfText(KatPF),
                  PfText(QString()),
                  PfText(Adv11TarifText(ini.readInteger(kAdv, QStringLiteral("iPrizTarif"), 1))),
                  rubles(fileAmount(ini, QStringLiteral("sNachStr1"))),
                  rubles(fileAmount(ini, QStringLiteral("sNachNak1"))),
                  QStringLiteral("0.00")};
    QStringList rows;
    QStringList counts;
    for (const GroupKeys& k : kGroups) {
        Money str, nak;
        int count = 0;
        for (int r = 1; r <= 3; ++r) {
            // a missing flag counts as set for the sums, as not set for the rows
            const bool summed = ini.readBool(kAdv, flagKey(k, r), true);
            const bool listed = ini.readBool(kAdv, flagKey(k, r), false);
            // An unset row is skipped before its amounts are parsed, so unreadable text left in it
            // does not stop the file.
            if (!summed && !listed) {
                continue;
            }
            const Money s = fileAmount(ini, strKey(k, r));
            const Money n = fileAmount(ini, nakKey(k, r));
            if (summed) {
                str += s;
                nak += n;
            }
            if (listed) {
                ++count;
                // The tag is Cyrillic and therefore read as UTF-8, unlike the ASCII stem of the
                // same table entry.
                rows << QStringList{PfText(QString::fromUtf8(k.tag)),
                                    QString::number(ini.readInteger(kAdv, yearKey(k, r), 2002)),
                                    rubles(s), rubles(n), QStringLiteral("0.00")}
                            .join(kComma);
            }
        }
        f << rubles(str) << rubles(nak) << QStringLiteral("0.00");
        counts << QString::number(count);
    }
    // This closing date comes from the run state DateSostPF, whereas the date among the opening
    // fields comes from the stored sDateSost.
    f << PfDate(PfDayDate(DateSostPF)) << counts;
    return QStringList{f.join(kComma)} + rows;
}

QStringList Adv11HeadLines(const PfFirma& firma) {
    // Only the first two common header lines are kept; the pack line and the type line with its
    // count of 1 are made here for this statement.
    QStringList lines = HeadPFLines(firma).mid(0, 2);
    lines << PfPackLine({KatPF, QString(), QString(), QString(), QString()});
    lines << QStringList{PfText(QStringLiteral("ТИПД")), PfText(QStringLiteral("ВУПЛ")),
                         QStringLiteral("1")}
                 .join(kComma);
    return lines;
}

void WriteFileADV11(const ini::IniFile& ini, const PfFirma& firma) {
    // Both line lists are complete before the target is touched, so an exception from a bad date
    // or amount leaves the earlier file alone.
    const QStringList lines = Adv11HeadLines(firma) + Adv11Lines(ini);
    const QString path = PfTmpPath();
    // QSaveFile refuses to open over an existing file that is not writable, so write permission is
    // given first. The result is not checked, because the call also fails when there is no earlier
    // file.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += text::toAnsi(line) + "\r\n";
    }
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure; without commit the new content
    // never takes the target's name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(("Файл " + path + " не записан.").toStdString());
    }
}

}  // namespace melta
