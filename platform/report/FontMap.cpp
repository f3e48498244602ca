/*
 * Turns a report font into a Qt font: the family name is trimmed and matched without regard to
 * case, and a family outside the list passes through under its trimmed name.
 */
#include "platform/report/FontMap.h"

namespace melta::report {

QString mappedFamily(const QString& family) {
    const QString f = family.trimmed();
    if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Times"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Serif");
    }
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Arial Cyr"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Sans");
    }
    if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Mono");
    }
    return f;
}

QFont toQFont(const ReportFont& font, double deviceDpi) {
    QFont q(mappedFamily(font.family));
    // The painter's enlargement undoes this division: 10 points at 600 dpi become 1.6 here, and
    // 1.6 times 600/96 is 10 again.
    q.setPointSizeF(font.size * 96.0 / deviceDpi);
    q.setBold(font.style & kBold);
    q.setItalic(font.style & kItalic);
    q.setUnderline(font.style & kUnderline);
    q.setStrikeOut(font.style & kStrikeOut);
    // Kerning and hinting can change text widths with the size in pixels, so both are turned down.
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

}  // namespace melta::report
