/*
 * Turns the lines of both import texts into rows of named text values and flags, which the caller
 * stores. For an income statement, ParseNdfl02Lines cuts the lines into blocks and hands each
 * block line to ndflTag, which passes the address on to ndflAddress. For a questionnaire,
 * FillAnkRow splits one line, renumbers its fields through AnkImportFields and copies them by
 * fixed index, so both steps must agree on the numbering. Nothing is kept between calls: what is
 * known of a person lives in the ImportRow, where a later value replaces an earlier one of the
 * same name.
 */
#include "reports/pfr/Txt2DbfParse.h"

#include <QDate>

namespace melta {
namespace {

constexpr int kMaxFields = 50;

void ndflAddress(ImportRow& row, const QString& value) {
    // The whole address is kept too, cut to 60 characters, whatever the split below makes of it.
    row.set(QStringLiteral("DOP_ADRS"), value.left(60));
    QStringList parts = value.split(QLatin1Char(','));
    // Commas beyond the ninth belong to the last part: with eleven parts the tenth becomes
    // "9th,10th" counted from zero, and is then cut to the four characters of FLAT.
    if (parts.size() > 10) {
        parts = parts.mid(0, 9) << value.section(QLatin1Char(','), 9);
    }
    while (parts.size() < 10) {
        parts << QString();
    }
    static const struct {
        const char* field;
        int width;
    } kParts[] = {{"KOD_STATE", 3}, {"FACE_PI", 6}, {"KOD_REGION", 2}, {"DISTRICT", 25},
                  {"TOWN", 25},     {"PUNKT", 25},  {"STREET", 35},    {"HOUSE", 7},
                  {"KOR", 2},       {"FLAT", 4}};
    for (int i = 0; i < 10; ++i) {
        // The country code is written even when empty, so an address without one replaces an
        // earlier value; the other parts are set only when they hold text.
        if (i == 0 || !parts[i].isEmpty()) {
            row.set(QString::fromLatin1(kParts[i].field), parts[i].left(kParts[i].width));
        }
    }
    // Regions 77 and 78 are cities themselves, so an address there may name no town. This must run
    // before the copies below, which spread the town to the empty DISTRICT and PUNKT: region 77
    // with only a street gets "МОСКВА Г" in all three.
    const QString region = row.get(QStringLiteral("KOD_REGION"));
    if (region == QStringLiteral("77") && row.get(QStringLiteral("TOWN")).isEmpty()) {
        row.set(QStringLiteral("TOWN"), QStringLiteral("МОСКВА Г"));
    }
    if (region == QStringLiteral("78") && row.get(QStringLiteral("TOWN")).isEmpty()) {
        row.set(QStringLiteral("TOWN"), QStringLiteral("САНКТ-ПЕТЕРБУРГ Г"));
    }
    const QString town = row.get(QStringLiteral("TOWN"));
    if (row.get(QStringLiteral("DISTRICT")).isEmpty() && !town.isEmpty()) {
        row.set(QStringLiteral("DISTRICT"), town);
    }
    if (!town.isEmpty() && row.get(QStringLiteral("PUNKT")).isEmpty()) {
        row.set(QStringLiteral("PUNKT"), town);
    }
    if (row.get(QStringLiteral("KOD_STATE")).isEmpty()) {
        row.set(QStringLiteral("KOD_STATE"), QStringLiteral("643"));
    }
}

void ndflTag(ImportRow& row, const QString& line) {
    const auto tag = [&line](const char* name) { return line.startsWith(QString::fromUtf8(name)); };
    // Everything after the first colon, untrimmed; later colons stay in the value.
    const auto value = [&line]() { return line.mid(line.indexOf(QLatin1Char(':')) + 1); };
    if (tag("ИННФЛ:")) {
        row.set(QStringLiteral("INN"), value().left(12));
    } else if (tag("СтатусФЛ:")) {
        const QString v = value();
        // Any other status leaves REZIDENT as the row already had it, which is false for a new
        // row.
        if (v.startsWith(QLatin1Char('1'))) {
            row.setFlag(QStringLiteral("REZIDENT"), true);
        } else if (v.startsWith(QLatin1Char('2'))) {
            row.setFlag(QStringLiteral("REZIDENT"), false);
        }
    } else if (tag("ФИО:")) {
        const QString v = value();
        row.set(QStringLiteral("SURNAME"), v.section(QLatin1Char(','), 0, 0).left(20));
        row.set(QStringLiteral("NAME"), v.section(QLatin1Char(','), 1, 1).left(13));
        // The patronymic takes all that follows the second comma, further commas included, before
        // the cut to 15.
        row.set(QStringLiteral("PATRON"), v.section(QLatin1Char(','), 2).left(15));
    } else if (tag("УдЛичн:")) {
        const QString v = value().left(60);
        row.set(QStringLiteral("DOP_PASP"), v);
        // The first two characters are the document code, the third is a separator that is
        // skipped, and the number starts at the fourth.
        row.set(QStringLiteral("KOD_DOC"), v.left(2));
        row.set(QStringLiteral("PASP"), v.mid(3, 27));
    } else if (tag("ДатаРожд:")) {
        const QDate d = QDate::fromString(value().trimmed(), QStringLiteral("dd.MM.yyyy"));
        // A date that does not parse leaves DAT_BORN unset, unlike the questionnaire import, which
        // puts in a default.
        if (d.isValid()) {
            row.set(QStringLiteral("DAT_BORN"), d.toString(QStringLiteral("dd.MM.yyyy")));
        }
    } else if (tag("НомСтрСвид:")) {
        row.set(QStringLiteral("NOM_PF"), value().left(14));
    } else if (tag("АдрМЖ:")) {
        ndflAddress(row, value());
    }
}

// The address of an АНКТ record: ten parts in Russia, six abroad, none when empty.
QStringList addressParts(const QString& address) {
    QStringList parts = address.isEmpty() ? QStringList() : address.split(QLatin1Char(','));
    // Padding to ten guarantees that indices 26 to 35 exist once these parts are appended, so
    // fillAnkFields can read them without a size check. Parts beyond the tenth are kept but not
    // read.
    while (parts.size() < 10) {
        parts << QString();
    }
    return parts;
}

// Expects the numbering of AnkImportFields, where index 26 is the first address part. Values are
// stored uncut here, unlike those of the income statement.
void fillAnkFields(ImportRow& row, const QStringList& f, const AnkLookups& lookups) {
    row.set(QStringLiteral("SURNAME"), f[4]);
    row.set(QStringLiteral("NAME"), f[5]);
    row.set(QStringLiteral("PATRON"), f[6]);
    // Anything but "Ж", an empty field included, counts as male.
    row.setFlag(QStringLiteral("MAN"), f[7] != QStringLiteral("Ж"));
    QDate born = QDate::fromString(f[9], QStringLiteral("dd/MM/yyyy"));
    if (!born.isValid()) {
        // A missing or unreadable birth date becomes 01.01.1901, so the row always has one.
        born = QDate(1901, 1, 1);
    }
    row.set(QStringLiteral("DAT_BORN"), born.toString(QStringLiteral("dd.MM.yyyy")));
    row.set(QStringLiteral("KOD_DOC"), lookups.kodDoc(f[19]));
    row.set(QStringLiteral("PASP"), f[21] + QLatin1Char(' ') + f[22] + QLatin1Char(' ') + f[23]);
    row.set(QStringLiteral("KOD_STATE"), f[26].isEmpty() ? QStringLiteral("643") : f[26]);
    // A filled country part means an address abroad, whose five further parts go to other fields
    // than a Russian one. The early return also keeps the region look-up from being asked about
    // it.
    if (!f[26].isEmpty()) {
        static const char* const kAbroad[] = {"PUNKT", "STREET", "HOUSE", "KOR", "FLAT"};
        for (int i = 0; i < 5; ++i) {
            row.set(QString::fromLatin1(kAbroad[i]), f[27 + i]);
        }
        return;
    }
    QString district = f[29], town = f[30], punkt = f[31];
    // With no district, town or settlement the region name stands in for district and settlement,
    // while TOWN stays empty. Otherwise a town fills whichever of the two is empty.
    if (district.isEmpty() && town.isEmpty() && punkt.isEmpty()) {
        punkt = district = f[28];
    }
    if (punkt.isEmpty()) {
        punkt = town;
    }
    if (district.isEmpty()) {
        district = town;
    }
    row.set(QStringLiteral("FACE_PI"), f[27]);
    const int region = lookups.region(f[28]);
    // Region 5 is written as "05"; a look-up result of 0 gives two spaces, which keeps the width.
    row.set(QStringLiteral("KOD_REGION"),
            region == 0 ? QStringLiteral("  ")
                        : QStringLiteral("%1").arg(region, 2, 10, QLatin1Char('0')));
    row.set(QStringLiteral("DISTRICT"), district);
    row.set(QStringLiteral("TOWN"), town);
    row.set(QStringLiteral("PUNKT"), punkt);
    row.set(QStringLiteral("STREET"), f[32]);
    row.set(QStringLiteral("HOUSE"), f[33]);
    row.set(QStringLiteral("KOR"), f[34]);
    row.set(QStringLiteral("FLAT"), f[35]);
}

}  // namespace

// Replaces the value of a known field or appends a new one, so a name occurs once and fields keep
// the order in which they were first set.
void ImportRow::set(const QString& field, const QString& value) {
    for (auto& [name, v] : texts) {
        if (name == field) {
            v = value;
            return;
        }
    }
    texts.emplace_back(field, value);
}

QString ImportRow::get(const QString& field) const {
    for (const auto& [name, v] : texts) {
        if (name == field) {
            return v;
        }
    }
    // An unset field reads like an empty one, which lets callers test isEmpty() alone.
    return {};
}

void ImportRow::setFlag(const QString& field, bool value) {
    for (auto& [name, v] : flags) {
        if (name == field) {
            v = value;
            return;
        }
    }
    flags.emplace_back(field, value);
}

// MAN is not among the defaults; only the questionnaire path sets it.
ImportRow NewImportRow() {
    ImportRow row;
    for (const char* f : {"L_MAIN", "REZIDENT", "L_SVID", "SINGL_ROD", "L_OLD"}) {
        row.setFlag(QString::fromLatin1(f), false);
    }
    return row;
}

QString ImportRowName(const ImportRow& row) {
    return QLatin1Char('"') + row.get(QStringLiteral("SURNAME")) + QLatin1Char(' ') +
           row.get(QStringLiteral("NAME")) + QLatin1Char(' ') + row.get(QStringLiteral("PATRON")) +
           QLatin1Char('"');
}

std::vector<ImportRow> ParseNdfl02Lines(const QStringList& lines,
                                        const std::function<void(int)>& progress) {
    std::vector<ImportRow> rows;
    qsizetype i = 0;
    const auto next = [&]() {
        const QString line = lines.at(i++);
        if (progress) {
            progress(static_cast<int>(i));
        }
        return line;
    };
    // Skips the file heading up to and including the first "@@@". Without such a line everything
    // is consumed and no rows result.
    while (i < lines.size() && next() != QStringLiteral("@@@")) {
    }
    while (i < lines.size()) {
        QString line = next();
        // The end mark counts only where a block would begin; inside a block it is passed to
        // ndflTag, which ignores it.
        if (line == QStringLiteral("===")) {
            break;
        }
        ImportRow row = NewImportRow();
        while (line != QStringLiteral("@@@")) {
            ndflTag(row, line);
            // Must be tested before reading on, as next() does not check the bounds. A last block
            // without its closing "@@@" is still kept as a row.
            if (i >= lines.size()) {
                break;
            }
            line = next();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsAnkPack(const QStringList& lines) {
    const QStringList head = lines.mid(0, 4);
    // Characters 9 to 12 are compared; a shorter line gives less text and so false.
    return !head.isEmpty() && head.last().mid(8, 4) == QStringLiteral("АНКТ");
}

QStringList SplitAnkLine(const QString& line) {
    // Starts with one empty field, so an empty line yields one field, not none. The line "A,B",,C
    // gives three: A,B then an empty one then C. An unclosed quote keeps all later commas as text.
    QStringList fields{QString()};
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

QStringList AnkImportFields(const QStringList& fields) {
    // The placeholder shifts the fields by one, so the first field of the line is f[1]. Short
    // lines are padded to 26 entries so that the address parts always begin at index 26; they come
    // from the 26th field, which value(25) gives as empty when absent.
    QStringList f{QString()};
    f += fields.mid(0, 25);
    while (f.size() < 26) {
        f << QString();
    }
    f += addressParts(fields.value(25));
    return f;
}

bool FillAnkRow(ImportRow& row, const QString& line, const AnkLookups& lookups) {
    const QStringList fields = SplitAnkLine(line);
    const QStringList f = AnkImportFields(fields);
    // The count is of the fields as split from the line, before the address is divided: 50 pass,
    // 51 do not. The name is filled in first so that the caller can still tell whose line was
    // refused.
    if (fields.size() > kMaxFields) {
        row.set(QStringLiteral("SURNAME"), f[4]);
        row.set(QStringLiteral("NAME"), f[5]);
        row.set(QStringLiteral("PATRON"), f[6]);
        return false;
    }
    fillAnkFields(row, f, lookups);
    return true;
}

}  // namespace melta
