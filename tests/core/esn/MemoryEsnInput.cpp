/*
 * Serves the month calculation from memory, so that it can be tested without a working folder. The
 * scales are read from the built-in books: rows are picked by their key fields, put in the order
 * of BAZ and gathered into one set for a year, an age group and an employer category. Income rows,
 * reductions and stored taxes come from public containers that a test fills before it starts the
 * calculation. A missing reduction or month is reported as an empty optional, not as zeros.
 */
#include "MemoryEsnInput.h"

#include "core/RefBook.h"

#include <algorithm>

namespace melta::test {

namespace {

// The rows of one scale of a built-in book whose key fields hold the given texts, by BAZ.
EsnScale bookScale(const RefBook& book, const QStringList& fields, const QStringList& key) {
    std::vector<std::array<double, 3>> rows;
    for (int r = 0; r < book.rowCount(); ++r) {
        bool match = true;
        // All key fields must match. If no row does, the result is an empty scale and not an
        // error.
        for (int f = 0; f < fields.size(); ++f) {
            const xbase::Value v = book.value(r, fields[f]);
            // A logical field carries its value outside the text, so it is turned into T or F to
            // be compared with the key like the others.
            const QString text = v.type == xbase::Value::Type::Logical
                                     ? QString::fromLatin1(v.logical ? "T" : "F")
                                     : v.text.trimmed();
            match = match && text == key[f];
        }
        if (match)
            rows.push_back({book.value(r, QStringLiteral("BAZ")).number,
                            book.value(r, QStringLiteral("PROC")).number,
                            book.value(r, QStringLiteral("SUM")).number});
    }
    // Arrays compare element by element, so BAZ decides the order, and PROC and SUM matter only
    // where BAZ is equal.
    std::sort(rows.begin(), rows.end());
    EsnScale scale;
    for (const auto& r : rows)
        scale.push_back({rub(r[0]), rub(r[1]), rub(r[2])});
    return scale;
}

}  // namespace

EsnScaleSet lawScales(int year, int ageGroup, int category) {
    const RefBook esn = RefBook::builtIn(QStringLiteral("TESN_%1").arg(year));
    const RefBook pfr = RefBook::builtIn(QStringLiteral("T_PFR_%1").arg(year));
    const QString org = QString::number(category);
    const QString group = QString::number(ageGroup);
    EsnScaleSet s;
    s.category = category;
    s.ageGroup = ageGroup;
    const QStringList esnKey = {QStringLiteral("ORG"), QStringLiteral("FOND")};
    // The FOND value in the book is also the index in esn.
    for (int fund = 0; fund < 4; ++fund)
        s.esn[fund] = bookScale(esn, esnKey, {org, QString::number(fund)});
    const QStringList pfrKey = {QStringLiteral("ORG"), QStringLiteral("VOZR_GR"),
                                QStringLiteral("L_NAKOP")};
    s.pfrInsurance = bookScale(pfr, pfrKey, {org, group, QStringLiteral("F")});
    s.pfrFunded = bookScale(pfr, pfrKey, {org, group, QStringLiteral("T")});
    return s;
}

MemoryEsnInput::MemoryEsnInput() {
    card.key = QStringLiteral("ИВАНОВ");
    card.unic = QStringLiteral("12345678");
    card.datBorn = QDate(1970, 1, 1);  // group 2
    card.man = true;
}

void MemoryEsnInput::income(int month, const QString& code, double roubles) {
    // The flag true makes the row an income. Rows are kept in the order of the calls, so months
    // should be added in ascending order.
    rows.push_back({month, true, code, rub(roubles)});
}

std::vector<EsnIncomeRow> MemoryEsnInput::incomeRows(const QString&, int from, int to) {
    std::vector<EsnIncomeRow> out;
    for (const EsnIncomeRow& r : rows) {
        // Both ends belong to the range, and the order of rows is kept. The person key is ignored
        // because there is only one person.
        if (r.month >= from && r.month <= to) {
            out.push_back(r);
        }
    }
    return out;
}

std::optional<EsnReduction> MemoryEsnInput::reduction(const QString& code) {
    const auto it = book.constFind(code);
    if (it == book.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<EsnMonthTaxes> MemoryEsnInput::storedMonth(const QString&, int month) {
    const auto it = stored.constFind(month);
    if (it == stored.constEnd()) {
        // No row is different from a row of zero taxes, and the caller can tell them apart.
        return std::nullopt;
    }
    return *it;
}

EsnScaleSet MemoryEsnInput::scales(int, int ageGroup) {
    // The category asked for is ignored and category 0 is used. The year comes from scaleYear, not
    // from the settings, so a test for 2004 has to set both.
    return lawScales(scaleYear, ageGroup);
}

}  // namespace melta::test
