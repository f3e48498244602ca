/*
 * Builds the filter texts that select person cards and checks a stored one before it is used. The
 * builders and isAccepted describe the same few forms, so a change to a builder's text must be
 * matched in the pattern, or filters saved by the program will be refused on reading.
 */
#include "core/PersonFilter.h"

#include "platform/ini/IniFile.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/XbaseError.h"

#include <QRegularExpression>

namespace melta::PersonFilter {
namespace {

QString padRight(const QString& s, int width) {
    // A longer value is cut to the width, so the result has exactly that many characters.
    return s.size() >= width ? s.left(width) : s + QString(width - s.size(), QLatin1Char(' '));
}

QString quoted(const QString& value) {
    try {
        return xbase::quoteLiteral(value);
    } catch (const xbase::XbaseError&) {
        // A code holding both quote characters cannot be a literal: it matches nothing.
        return QStringLiteral("\"\"");
    }
}

}  // namespace

QString marked() {
    return QStringLiteral("INSERT = 1");
}
QString card(std::uint32_t recNo) {
    return QStringLiteral("RECNO() = ") + QString::number(recNo);
}
QString shop(const QString& code) {
    // In xBase, = compares only up to the length of the right operand; the padding keeps
    // department 1 from also matching 12.
    return QStringLiteral("SHOP = ") + quoted(padRight(code, 8));
}
QString unic(const QString& unic) {
    return QStringLiteral("TRIM(UNIC)=") + quoted(unic.trimmed());
}
QString unicExact(const QString& unic) {
    return QStringLiteral("TRIM(UNIC)==") + quoted(unic.trimmed());
}
QString all() {
    return QStringLiteral("1=1");
}

QString byChoice(int choice, std::uint32_t recNo, const QString& shopCode) {
    switch (choice) {
        case 0:
            return marked();
        case 1:
            return card(recNo);
        case 2:
            return shop(shopCode);
        case 3:
            return all();
        default:
            return card(1);
    }
}

bool isAccepted(const QString& text) {
    // A literal: "..." without " inside, or '...' without ' inside.
    static const QString literal = QStringLiteral(R"(("[^"]*"|'[^']*'))");
    // The anchors make the whole text match one form, so nothing can be joined on after it. Ten
    // digits are enough for any 32-bit record number.
    static const QRegularExpression forms(
        QStringLiteral(R"(^\s*(?:INSERT\s*=\s*1|RECNO\(\)\s*=\s*\d{1,10}|1\s*=\s*1|)"
                       R"(SHOP\s*=\s*%1|TRIM\(UNIC\)\s*==?\s*%1)\s*$)")
            .arg(literal),
        QRegularExpression::CaseInsensitiveOption);
    return forms.match(text).hasMatch();
}

Stored fromStored(const QString& text) {
    if (text.trimmed().isEmpty())
        return {all(), false, {}};
    if (isAccepted(text))
        return {text, false, {}};
    // The filter is left empty here, so callers must test refused first and not read an empty
    // filter as all cards.
    return {QString(), true, refusedMessage(text)};
}

Stored fromSettings(const ini::IniFile& ini) {
    return fromStored(ini.readString(QStringLiteral("Main"), storedKey(), {}));
}

QString refusedMessage(const QString& text) {
    return QStringLiteral(
               "Неверное условие отбора лиц в MELTA.INI: [Main] %1 = %2\r\n"
               "Отчет не построен. Выберите лиц в условиях отчета заново.")
        .arg(storedKey(), text);
}

QString storedKey() {
    return QStringLiteral("sFilSpis");
}

}  // namespace melta::PersonFilter
