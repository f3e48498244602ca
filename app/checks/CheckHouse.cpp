/*
 * Looks up an address's house among the house lists stored for its street. CheckHouse seeks the
 * street's key, settles the cases that need no search, then walks the street's rows and gives each
 * list to HouseInList. That function compares single items as text and leaves items with a dash to
 * rangeHolds. A table that was closed on entry is closed again on exit.
 */
#include "app/checks/CheckHouse.h"

#include "core/KDokMod.h"
#include "core/LibZE.h"

namespace melta {
namespace {

// Cuts both ends out around the dash and compares each number of the range as text. In "Ч(2-20)" f
// is 1 and the dash is at 3, so low is 2, high is 20 once the bracket is cut, and v runs 2, 4 and
// so on to 20. Equal or reversed ends hold nothing.
bool rangeHolds(const QString& item, const QString& number) {
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    const bool stepped = item.contains(QStringLiteral("Ч")) || item.contains(QStringLiteral("Н"));
    const int f = stepped ? 1 : 0;
    const int step = stepped ? 2 : 1;
    const int low = item.mid(2 * f, dash - 2 * f).toInt();
    const QString after = item.mid(dash + 1);
    const int high = after.left(after.size() - f).toInt();
    if (low >= high)
        return false;
    for (int v = low; v <= high; v += step)
        if (QString::number(v) == number)
            return true;
    return false;
}

}  // namespace

QString HouseText(const QString& house, const QString& building) {
    if (building.isEmpty())
        return house;
    return building.at(0).isDigit() ? house + QStringLiteral("к") + building : house + building;
}

bool HouseInList(const QString& list, const QString& houseText) {
    const QString text = houseText.toUpper();
    const QString number = LeadDigits(houseText);
    for (const QString& raw : list.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        // A range is tested against LeadDigits of the text, a single item against the whole text
        // in capitals.
        if (!item.contains(QLatin1Char('-')) ? item.toUpper() == text : rangeHolds(item, number))
            return true;
    }
    return false;
}

HouseCheck CheckHouse(TDModSprav& sprav, const QString& streetCode, const QString& house,
                      const QString& building, const QString& homeKladr) {
    HouseCheck result;
    TableComponent& houses = sprav.ApTK_House;
    if (!houses.fileExists())
        return result;
    const bool wasOpen = houses.active();
    if (!wasOpen)
        houses.open();
    xbase::Table& t = houses.table();
    // The key has exactly 15 characters: a longer code is cut, a shorter one gets zeros on the
    // right.
    const QString street = streetCode.left(15).leftJustified(15, QLatin1Char('0'));
    const QString text = HouseText(house, building);
    const auto finish = [&] {
        if (!wasOpen)
            houses.close();
    };
    if (t.indexCount() > 0)
        t.setOrder(1);
    if (t.order() == 0 || !t.seek(street)) {
        finish();
        return result;
    }
    if (house.isEmpty()) {
        result.message = QStringLiteral(">>>Не указан номер дома в адресе.");
        finish();
        return result;
    }
    if (LeadDigits(house) != house && !homeKladr.isEmpty() &&
        streetCode.left(8) == homeKladr.left(8)) {
        result.message = QStringLiteral(">>>В номере дома обнаружены буквы ") + house;
        finish();
        return result;
    }
    bool found = false;
    t.setScope(street, street);
    // The postal index is read before skip() leaves the matching row; found then ends the loop.
    for (t.first(); !t.eof() && !found; t.skip()) {
        if (HouseInList(t.asString(u"NAME"), text)) {
            found = true;
            result.postalIndex = t.asString(u"INDEX").trimmed();
        }
    }
    t.clearScope();
    if (!found)
        result.message = QStringLiteral(">>>На данной улице нет дома ") + house +
                         (building.isEmpty() ? QString() : QStringLiteral(" корпус ") + building);
    finish();
    return result;
}

}  // namespace melta
