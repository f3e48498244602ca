#include "core/NewUnic.h"

#include "platform/xbase/XbaseError.h"

#include <QRandomGenerator>

namespace melta {
namespace {

// Far more than a real table can force: with a million cards taken one draw in a hundred
// is taken.
constexpr int kMaxDraws = 10000;

}  // namespace

UnicRandom defaultUnicRandom() {
    return [] { return QRandomGenerator::global()->bounded(kUnicRandomMax + 1); };
}

QString NewUnic(const UnicRandom& random, const UnicTaken& taken) {
    for (int i = 0; i < kMaxDraws; ++i) {
        const std::uint32_t n = random() % (kUnicRandomMax + 1);
        const QString unic = QString::number(n);
        if (!taken(unic)) {
            return unic;
        }
    }
    throw xbase::XbaseError(
        QStringLiteral("Не удалось подобрать новый код UNIC: все выбранные коды заняты."));
}

}  // namespace melta
