/*
 * Builds person keys, turns hiring and leaving dates into month bounds, rounds amounts to whole
 * numbers and appends text to files. The routines keep no state of their own, but the month bounds
 * without a year argument take it from OtchGodYear(). Keys rely on blank padding to a field width,
 * and RTrimBlank() removes such padding. Rounding throws on a value out of range instead of
 * letting it wrap.
 */
#include "core/Ml_Tool.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"

#include <QFile>

#include <array>
#include <cmath>
#include <cstring>

namespace melta {
namespace {

const std::array<const char16_t*, 12> kNominative = {
    u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
    u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
const std::array<const char16_t*, 12> kGenitive = {u"января",   u"февраля", u"марта",  u"апреля",
                                                   u"мая",      u"июня",    u"июля",   u"августа",
                                                   u"сентября", u"октября", u"ноября", u"декабря"};

constexpr long double kRoundLow = -2147483647.0L;
// Exclusive: the largest accepted values round to 2147483646, so adding 1 to the whole part cannot
// overflow 32 bits.
constexpr long double kRoundHigh = 2147483646.0L;
constexpr long double kNudge = 0.0000000001L;

}  // namespace

QString KeyFIOTab(const FieldText& surname, const FieldText& name, const FieldText& patron,
                  const FieldText& tabN) {
    return PadR(surname.value, surname.width) + PadR(name.value, name.width) +
           PadR(patron.value, patron.width) + PadR(tabN.value, tabN.width);
}

QString KeyUnic(const FieldText& unic) {
    return PadR(unic.value, unic.width);
}

// Gives the same key as the form above as long as the table's UNIC field is kUnicWidth wide.
QString KeyUnic(const QString& unic) {
    return PadR(unic, kUnicWidth);
}

// With 13 for a later hiring year, a month range that ends at 12 or earlier comes out empty.
int MesDataIn(const QDate& dataIn, int year) {
    const QDate date = dataIn.isValid() ? dataIn : QDate(year, 1, 1);
    if (date.year() < year) {
        return 1;
    }
    if (date.year() > year) {
        return 13;
    }
    return date.month();
}

int MesDataIn(const QDate& dataIn) {
    return MesDataIn(dataIn, OtchGodYear());
}

int MesDataOut(const QDate& dataOut, int year) {
    const QDate date = dataOut.isValid() ? dataOut : QDate(year, 12, 31);
    if (date.year() < year) {
        return 0;
    }
    if (date.year() > year) {
        return 12;
    }
    return date.month();
}

int MesDataOut(const QDate& dataOut) {
    return MesDataOut(dataOut, OtchGodYear());
}

int PensAgeGroup(const QDate& datBorn, bool man) {
    // A null date counts as year 0 and so falls into group 0. For 1955 a man gets 1 and a woman 0,
    // because their limits differ.
    const int born = datBorn.isValid() ? datBorn.year() : 0;
    if (born < (man ? 1953 : 1957)) {
        return 0;
    }
    return born < 1967 ? 1 : 2;
}

QString NameMes(int month, int form) {
    if (month < 1 || month > 12) {
        return QString();
    }
    const auto& names = form == 2 ? kGenitive : kNominative;
    return QString::fromUtf16(names[static_cast<size_t>(month - 1)]);
}

QString StrZero2(int value) {
    return PadL(QString::number(value), 2, QLatin1Char('0'));
}

std::int32_t RoundInt(long double value) {
    // Written as a negated range test because every comparison with NaN is false, which sends NaN
    // to the throw as well.
    if (!(value >= kRoundLow && value < kRoundHigh)) {
        throw AmountRangeError(QString::number(static_cast<double>(value), 'f', 4));
    }
    // Whole and fractional parts are exact; comparing the fraction with one half less the
    // nudge gives the rounding of value + nudge without the addition's own rounding error.
    const long double whole = std::floor(value);
    // floor() goes down for negatives too, so the fraction is not negative: -2.5 splits into -3
    // and 0.5 and rounds up to -2.
    const long double fraction = value - whole;
    const bool up = fraction >= 0.5L - kNudge;
    return static_cast<std::int32_t>(whole) + (up ? 1 : 0);
}

std::int32_t RoundInt(Money value) {
    constexpr std::int64_t kLow = -2147483647LL * Money::kScale;
    constexpr std::int64_t kHigh = 2147483646LL * Money::kScale;
    // The limits are scaled to raw units, so the range is checked in whole numbers before anything
    // is narrowed to 32 bits.
    if (value.raw() < kLow || value.raw() >= kHigh) {
        throw AmountRangeError(value.toString(2));
    }
    return static_cast<std::int32_t>(value.roundedRoubles());
}

QString RTrimBlank(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

bool FileAddLnOem(const QString& text, const QString& fileName, bool append) {
    QFile file(sys::resolvePath(fileName));
    if (!append) {
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray bytes = text::toOem(text);
    // The length is compared in converted bytes, and the flush brings out a failure of the
    // buffered write before success is reported.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void InitRecOneMesESN(TRecOneMesESN& record) {
    record = TRecOneMesESN{};
}

void InitRecOneMesNDFL(TRecOneMesNDFL& record) {
    // Clears raw bytes, padding included, so the record must stay a plain structure without
    // members that own memory.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

void InitArr12(TArr12& values) {
    values = TArr12{};
}

}  // namespace melta
