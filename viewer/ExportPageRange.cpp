#include "viewer/ExportPageRange.h"

#include "viewer/MlfrFilterConst.h"

#include <limits>
#include <optional>

namespace melta::viewer {

namespace {

std::optional<std::uint16_t> pageNumber(const QString& text) {
    if (text.isEmpty()) {
        return std::uint16_t(0);
    }
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return std::uint16_t(value);
}

}  // namespace

ExportPageRange::Field ExportPageRange::read(const QString& fromText, const QString& toText,
                                             ExportPageRange* out) {
    const std::optional<std::uint16_t> from = pageNumber(fromText);
    if (!from) {
        return Field::From;
    }
    const std::optional<std::uint16_t> to = pageNumber(toText);
    if (!to) {
        return Field::To;
    }
    *out = ExportPageRange{*from, *to};
    return Field::None;
}

QVector<int> ExportPageRange::pick(const QVector<int>& pages) const {
    QVector<int> kept;
    for (int n = 1; n <= pages.size(); ++n) {
        if (!skips(n)) {
            kept.append(pages[n - 1]);
        }
    }
    return kept;
}

QString ExportPageRange::noPageMessage(int count) const {
    const int number = first > count || count == 0 ? qMax(1, int(first)) : int(last);
    return frLoadStr(frxWrongPageNumber) + QString::number(number);
}

}  // namespace melta::viewer
