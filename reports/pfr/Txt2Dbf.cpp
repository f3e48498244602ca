#include "reports/pfr/Txt2Dbf.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"
#include "reports/frame/funct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace melta {
namespace {

const QStringList kFalseOnNewRow{QStringLiteral("L_MAIN"), QStringLiteral("REZIDENT"),
                                 QStringLiteral("L_SVID"), QStringLiteral("SINGL_ROD"),
                                 QStringLiteral("L_OLD")};

// One person row before it is written: text values by field, logical values by field.
struct PendingRow {
    std::vector<std::pair<QString, QString>> texts;
    std::vector<std::pair<QString, bool>> flags;

    void set(const QString& field, const QString& value) {
        for (auto& [name, v] : texts) {
            if (name == field) {
                v = value;
                return;
            }
        }
        texts.emplace_back(field, value);
    }
    QString get(const QString& field) const {
        for (const auto& [name, v] : texts) {
            if (name == field) {
                return v;
            }
        }
        return {};
    }
    void setFlag(const QString& field, bool value) {
        for (auto& [name, v] : flags) {
            if (name == field) {
                v = value;
                return;
            }
        }
        flags.emplace_back(field, value);
    }
};

PendingRow newRow() {
    PendingRow row;
    for (const QString& f : kFalseOnNewRow) {
        row.setFlag(f, false);
    }
    return row;
}

QString personName(const PendingRow& row) {
    return QLatin1Char('"') + row.get(QStringLiteral("SURNAME")) + QLatin1Char(' ') +
           row.get(QStringLiteral("NAME")) + QLatin1Char(' ') + row.get(QStringLiteral("PATRON")) +
           QLatin1Char('"');
}

// The persons table of one import; rows without a surname are not written.
class ReceptionTables {
public:
    explicit ReceptionTables(const ImportUi& ui) : ui_(ui) {}

    // Creates both tables and opens the persons table; false after the message.
    bool create() {
        const QString folder = ReceptionFolder();
        const QString real = sys::resolvePath(folder);
        QDir().mkpath(real);
        const QString yy = ReceptionYear();
        const QString dox = QStringLiteral("zdox") + yy + QStringLiteral("01.dbf");
        const QString spi = QStringLiteral("zspi") + yy + QStringLiteral("01.dbf");
        if (!make(folder + dox, QStringLiteral("main\\Fdox____.str")) ||
            !make(folder + spi, QStringLiteral("main\\Fspi____.str"))) {
            return false;
        }
        try {
            table_.open(
                sys::resolvePath(folder + QStringLiteral("ZSPI") + yy + QStringLiteral("01.DBF")),
                xbase::OpenMode::Exclusive);
        } catch (const xbase::XbaseError& e) {
            ui_.message(e.message());
            return false;
        }
        return true;
    }

    // Writes the row when it has a surname; a failure names the person and keeps the rest.
    void write(const PendingRow& row) {
        if (row.get(QStringLiteral("SURNAME")).trimmed().isEmpty()) {
            return;
        }
        try {
            table_.append();
            for (const auto& [field, value] : row.flags) {
                table_.setBool(field, value);
            }
            for (const auto& [field, value] : row.texts) {
                const std::optional<int> index = table_.fieldIndex(field);
                if (!index) {
                    continue;
                }
                const xbase::FieldInfo info = table_.fieldInfo(*index);
                table_.setString(*index, info.type == 'C' ? value.left(info.length) : value);
            }
            table_.post();
            ++rows_;
        } catch (const xbase::XbaseError&) {
            if (table_.state() != xbase::Table::State::Browse) {
                table_.cancel();
            }
            ui_.message(QStringLiteral("Не удалось добавить запись ") + personName(row));
        }
    }

    int finish() {
        table_.close();
        ui_.message(QStringLiteral("Добавлено ") + QString::number(rows_) +
                    QStringLiteral(" строк"));
        return rows_;
    }

private:
    bool make(const QString& name, const QString& structure) {
        try {
            xbase::Table::createFrom(sys::resolvePath(name), sys::resolvePath(structure));
        } catch (const xbase::XbaseError& e) {
            const QString file = QFileInfo(name).fileName();
            ui_.message(QStringLiteral("Не могу создать таблицу ") + file.toLower() +
                        QStringLiteral("!"));
            return false;
        }
        return true;
    }

    const ImportUi& ui_;
    xbase::Table table_;
    int rows_ = 0;
};

// The lines of a file in code page 866; nothing when it cannot be read.
std::optional<QStringList> readLines(const QString& path, const ImportUi& ui) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.message(QStringLiteral("Не могу открыть файл ") + path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ui.message(QStringLiteral("Не могу прочитать файл ") + path);
        return std::nullopt;
    }
    QStringList lines = text::fromOem(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

// "АдрМЖ:" into its ten parts and the rules that fill the town of the two federal cities.
void ndflAddress(PendingRow& row, const QString& value) {
    row.set(QStringLiteral("DOP_ADRS"), value.left(60));
    QStringList parts = value.split(QLatin1Char(','));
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
        if (i == 0 || !parts[i].isEmpty()) {
            row.set(QString::fromLatin1(kParts[i].field), parts[i].left(kParts[i].width));
        }
    }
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

void ndflTag(PendingRow& row, const QString& line) {
    const auto tag = [&line](const char* name) { return line.startsWith(QString::fromUtf8(name)); };
    const auto value = [&line]() { return line.mid(line.indexOf(QLatin1Char(':')) + 1); };
    if (tag("ИННФЛ:")) {
        row.set(QStringLiteral("INN"), value().left(12));
    } else if (tag("СтатусФЛ:")) {
        const QString v = value();
        if (v.startsWith(QLatin1Char('1'))) {
            row.setFlag(QStringLiteral("REZIDENT"), true);
        } else if (v.startsWith(QLatin1Char('2'))) {
            row.setFlag(QStringLiteral("REZIDENT"), false);
        }
    } else if (tag("ФИО:")) {
        const QString v = value();
        row.set(QStringLiteral("SURNAME"), v.section(QLatin1Char(','), 0, 0).left(20));
        row.set(QStringLiteral("NAME"), v.section(QLatin1Char(','), 1, 1).left(13));
        row.set(QStringLiteral("PATRON"), v.section(QLatin1Char(','), 2).left(15));
    } else if (tag("УдЛичн:")) {
        const QString v = value().left(60);
        row.set(QStringLiteral("DOP_PASP"), v);
        row.set(QStringLiteral("KOD_DOC"), v.left(2));
        row.set(QStringLiteral("PASP"), v.mid(3, 27));
    } else if (tag("ДатаРожд:")) {
        const QDate d = QDate::fromString(value().trimmed(), QStringLiteral("dd.MM.yyyy"));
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
    while (parts.size() < 10) {
        parts << QString();
    }
    return parts;
}

void fillAnkRow(PendingRow& row, const QStringList& f) {
    row.set(QStringLiteral("SURNAME"), f[4]);
    row.set(QStringLiteral("NAME"), f[5]);
    row.set(QStringLiteral("PATRON"), f[6]);
    row.setFlag(QStringLiteral("MAN"), f[7] != QStringLiteral("Ж"));
    QDate born = QDate::fromString(f[9], QStringLiteral("dd/MM/yyyy"));
    if (!born.isValid()) {
        born = QDate(1901, 1, 1);
    }
    row.set(QStringLiteral("DAT_BORN"), born.toString(QStringLiteral("dd.MM.yyyy")));
    row.set(QStringLiteral("KOD_DOC"), KodDocByPens(f[19]));
    row.set(QStringLiteral("PASP"), f[21] + QLatin1Char(' ') + f[22] + QLatin1Char(' ') + f[23]);
    row.set(QStringLiteral("KOD_STATE"), f[26].isEmpty() ? QStringLiteral("643") : f[26]);
    if (!f[26].isEmpty()) {
        static const char* const kAbroad[] = {"PUNKT", "STREET", "HOUSE", "KOR", "FLAT"};
        for (int i = 0; i < 5; ++i) {
            row.set(QString::fromLatin1(kAbroad[i]), f[27 + i]);
        }
        return;
    }
    QString district = f[29], town = f[30], punkt = f[31];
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
    const int region = KodRegionByName(f[28]);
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

constexpr int kMaxFields = 50;

// The file's lines with both tables made; nothing (after the messages) when either fails.
std::optional<QStringList> startImport(const QString& path, const ImportUi& ui,
                                       ReceptionTables& tables) {
    std::optional<QStringList> lines = readLines(path, ui);
    if (lines && !tables.create()) {
        tables.finish();
        return std::nullopt;
    }
    return lines;
}

}  // namespace

QString ReceptionFolder() {
    QString folder = ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathPostBox"),
                                         QStringLiteral("POST_BOX\\"));
    if (folder.isEmpty()) {
        folder = QStringLiteral("POST_BOX\\");
    }
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('\\');
    }
    return folder;
}

QString ReceptionYear() {
    const int year =
        ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 5) + 1998;
    return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
}

QStringList SplitAnkLine(const QString& line) {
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
    QStringList f{QString()};
    f += fields.mid(0, 25);
    while (f.size() < 26) {
        f << QString();
    }
    f += addressParts(fields.value(25));
    return f;
}

int ReadNdfl02File(const QString& path, const ImportUi& ui) {
    ReceptionTables tables(ui);
    const std::optional<QStringList> lines = startImport(path, ui, tables);
    if (!lines) {
        return -1;
    }
    qsizetype i = 0;
    const auto next = [&]() {
        const QString line = lines->at(i++);
        if (ui.progress) {
            ui.progress(static_cast<int>(i));
        }
        return line;
    };
    while (i < lines->size() && next() != QStringLiteral("@@@")) {
    }
    while (i < lines->size()) {
        QString line = next();
        if (line == QStringLiteral("===")) {
            break;
        }
        PendingRow row = newRow();
        while (line != QStringLiteral("@@@")) {
            ndflTag(row, line);
            if (i >= lines->size()) {
                break;
            }
            line = next();
        }
        tables.write(row);
    }
    return tables.finish();
}

int ReadAnkFile(const QString& path, const ImportUi& ui) {
    ReceptionTables tables(ui);
    const std::optional<QStringList> lines = startImport(path, ui, tables);
    if (!lines) {
        return -1;
    }
    const QStringList head = lines->mid(0, 4);
    if (head.isEmpty() || head.last().mid(8, 4) != QStringLiteral("АНКТ")) {
        ui.message(QStringLiteral("Этот файл не содержит анкет"));
        return -1;
    }
    for (qsizetype i = 4; i < lines->size(); ++i) {
        if (ui.progress) {
            ui.progress(static_cast<int>(i + 1));
        }
        const QStringList fields = SplitAnkLine(lines->at(i));
        PendingRow row = newRow();
        const QStringList f = AnkImportFields(fields);
        if (fields.size() > kMaxFields) {
            row.set(QStringLiteral("SURNAME"), f[4]);
            row.set(QStringLiteral("NAME"), f[5]);
            row.set(QStringLiteral("PATRON"), f[6]);
            ui.message(QStringLiteral("Не удалось добавить запись ") + personName(row));
            continue;
        }
        try {
            fillAnkRow(row, f);
        } catch (const xbase::XbaseError&) {
            ui.message(QStringLiteral("Не удалось добавить запись ") + personName(row));
            continue;
        }
        tables.write(row);
    }
    return tables.finish();
}

}  // namespace melta
