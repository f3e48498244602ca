/*
 * Turns a finished exchange file into a description file. WriteOgniItf first settles the folder
 * and writes the description keys, then reads the indicator lines back and gathers one value per
 * code. OgniNumber decides for each value whether it goes out as a number or as a text, and the
 * entries are written in one call at the end.
 */
#include "reports/taxfiles/WriteOgniItf.h"

#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace melta {

namespace {

// Codes whose values are identifiers whatever their digits.
bool isIdentifierCode(const QString& code) {
    // Such values can be all digits and short enough for the twelve-digit limit in OgniNumber, so
    // only the code keeps them texts.
    return code == QStringLiteral("П000010001000")      // OKATO
           || code == QStringLiteral("П000330001004");  // КПП of a listed organisation
}

QString descriptionFolder(TaxFileContext& context) {
    const QString main = QStringLiteral("Main");
    const QString key = QStringLiteral("sPathSoftOut");
    QString folder =
        context.ini != nullptr ? context.ini->readString(main, key, QString()) : QString();
    // The default is stored back, so the next run finds it in the settings.
    if (folder.isEmpty()) {
        folder = QDir(context.programFolder).filePath(QStringLiteral("TMP")) + QLatin1Char('/');
        if (context.ini != nullptr) {
            context.ini->writeString(main, key, folder);
        }
    }
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('\\');
    }
    return folder;
}

void tell(const TaxFileContext& context, const QString& text) {
    if (context.ui != nullptr) {
        context.ui->message(text);
    }
}

}  // namespace

// Works on the characters, with no conversion to a floating type, so no digit is rounded. "-0.50"
// gives "-0,5"; an empty value or one with a comma does not match and stays a text.
QString OgniNumber(const QString& code, const QString& value) {
    static const QRegularExpression pattern(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (isIdentifierCode(code) || !match.hasMatch()) {
        return QString();
    }
    const QString whole = match.captured(2);
    QString frac = match.captured(3);
    while (frac.endsWith(QLatin1Char('0'))) {
        frac.chop(1);
    }
    // Checked after the trailing zeros are gone: "1.2300" passes with two decimals, while "1.2345"
    // and "007" stay texts.
    if ((whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) || frac.size() > 3) {
        return QString();
    }
    // Counts significant digits across the point: "0.05" gives "005" and then "5". More than
    // twelve make the value a text.
    QString digits = whole + frac;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    if (digits.size() > 12) {
        return QString();
    }
    // A zero loses its sign: "-0.00" becomes "0".
    const bool zero = digits == QLatin1String("0");
    QString result = (zero ? QString() : match.captured(1)) + whole;
    if (!frac.isEmpty()) {
        result += QLatin1Char(',') + frac;
    }
    return result;
}

bool WriteOgniItf(TaxFileContext& context, const QString& exchangePath, const QString& formCode,
                  const QString& dateText, const QString& timeText) {
    const QString folder = sys::resolvePath(context.programFolder, descriptionFolder(context));
    QDir().mkpath(folder);
    const QString itfPath = QDir(folder).filePath(formCode + QStringLiteral(".itf"));
    // Removes the result of an earlier run, whose codes would otherwise remain beside the new
    // ones.
    QFile::remove(itfPath);
    ini::IniFile itf(itfPath);
    const QString failed = QStringLiteral("Файл %1 не записан.").arg(itfPath);
    const QString description = QStringLiteral("Description");
    if (!itf.writeString(description, QStringLiteral("VerProgr"),
                         QStringLiteral("МЕЛТА ") + context.sVersOtch) ||
        !itf.writeString(description, QStringLiteral("DateCalc"), dateText) ||
        !itf.writeString(description, QStringLiteral("TimeCalc"), timeText)) {
        tell(context, failed);
        return false;
    }
    QFile exchange(sys::resolvePath(context.programFolder, exchangePath));
    if (!exchange.exists() || !exchange.open(QIODevice::ReadOnly)) {
        tell(context, QStringLiteral("Файл %1 не существует.").arg(exchangePath));
        return false;
    }
    // One key per code, in the order the codes first appear, with the value of its last line.
    QStringList keys;
    QHash<QString, QString> values;
    while (!exchange.atEnd()) {
        QByteArray bytes = exchange.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) {
            bytes.chop(1);
        }
        const QString line = text::fromOem(bytes);
        if (!line.startsWith(QStringLiteral("П00"))) {
            continue;
        }
        // The key is П and twelve digits, and position 13 holds the colon: "П000020001003:1234.50"
        // splits into the code and "1234.50".
        const QString key = line.left(13);
        if (!values.contains(key)) {
            keys << key;
        }
        // Stands outside the check above so that a repeated code overwrites its value but keeps
        // its first place in keys.
        values.insert(key, line.mid(14));
    }
    std::vector<ini::IniEntry> entries;
    entries.reserve(static_cast<size_t>(keys.size()) * 2);
    for (const QString& key : keys) {
        const QString& value = values[key];
        const QString number = OgniNumber(key, value);
        const bool isNumber = !number.isEmpty();
        entries.push_back({QStringLiteral("Values"), key, isNumber ? number : value});
        entries.push_back(
            {QStringLiteral("Types"), key, isNumber ? QStringLiteral("6") : QStringLiteral("100")});
    }
    if (!itf.writeEntries(entries)) {
        tell(context, failed);
        return false;
    }
    tell(context, QStringLiteral("Файл для приема в программу ОГНИ сформирован."));
    return true;
}

}  // namespace melta
