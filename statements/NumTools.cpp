#include "statements/NumTools.h"

#include "core/ClipStr.h"

#include <QStringView>

#include <cstdint>
#include <iterator>

namespace melta {
namespace {

// Every word ends with one blank; an empty entry adds nothing.
constexpr QStringView kHundreds[10] = {
    u"",         u"сто ",      u"двести ",  u"триста ",    u"четыреста ",
    u"пятьсот ", u"шестьсот ", u"семьсот ", u"восемьсот ", u"девятьсот ",
};
constexpr QStringView kTens[10] = {
    u"",
    u"",
    u"двадцать ",
    u"тридцать ",
    u"сорок ",
    u"пятьдесят ",
    u"шестьдесят ",
    u"семьдесят ",
    u"восемьдесят ",
    u"девяносто ",
};
constexpr QStringView kTeens[10] = {
    u"десять ",     u"одиннадцать ", u"двенадцать ", u"тринадцать ",   u"четырнадцать ",
    u"пятнадцать ", u"шестнадцать ", u"семнадцать ", u"восемнадцать ", u"девятнадцать ",
};
constexpr QStringView kUnitsFeminine[10] = {
    u"",      u"одна ",  u"две ",  u"три ",    u"четыре ",
    u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять ",
};
constexpr QStringView kUnitsMasculine[3] = {u"", u"один ", u"два "};

// The word of a group of three digits, by the number of digits remaining from the group's
// units digit to the end of the number.
struct GroupWord {
    int remaining;
    QStringView one;
    QStringView few;
    QStringView many;
};
constexpr GroupWord kGroupWords[] = {
    {4, u"тысяча ", u"тысячи ", u"тысяч "},
    {7, u"миллион ", u"миллиона ", u"миллионов "},
    {10, u"миллиард ", u"миллиарда ", u"миллиардов "},
    {13, u"триллион ", u"триллиона ", u"триллионов "},
    {16, u"квадриллион ", u"квадриллиона ", u"квадриллионов "},
    {19, u"квинтиллион ", u"квинтиллиона ", u"квинтиллионов "},
    {22, u"секстиллион ", u"секстиллиона ", u"секстиллионов "},
    {25, u"септиллион ", u"септиллиона ", u"септиллионов "},
};

const GroupWord* groupWordFor(int remaining) {
    for (const GroupWord& word : kGroupWords) {
        if (word.remaining == remaining) {
            return &word;
        }
    }
    return nullptr;
}

int digitAt(const QString& text, qsizetype index) {
    const char16_t c = text.at(index).unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

// Walks the digits from the first; a teen writes its word at the tens digit and turns the
// units digit after it into "0", so that the units add no word and the group word takes the
// form for many.
class NumberWords {
public:
    explicit NumberWords(const QString& digits) : text_(digits), n_(digits.size()) {}

    QString build() {
        for (qsizetype index = 0; index < n_; ++index) {
            const qsizetype remaining = n_ - index;
            switch (remaining % 3) {
                case 0:
                    addHundreds(index);
                    break;
                case 2:
                    addTens(index);
                    break;
                default:
                    addUnits(index, static_cast<int>(remaining));
                    break;
            }
        }
        return words_;
    }

private:
    void addHundreds(qsizetype index) {
        const int d = digitAt(text_, index);
        words_ += kHundreds[d];
        countDigit(d);
    }

    void addTens(qsizetype index) {
        const int d = digitAt(text_, index);
        if (d == 1) {
            words_ += kTeens[digitAt(text_, index + 1)];
            text_[index + 1] = QLatin1Char('0');
        } else {
            words_ += kTens[d];
        }
        countDigit(d);
    }

    void addUnits(qsizetype index, int remaining) {
        const int d = digitAt(text_, index);
        countDigit(d);
        const bool thousands = remaining == 4;  // the one group whose word is feminine
        words_ += d > 2 || thousands ? kUnitsFeminine[d] : kUnitsMasculine[d];
        const GroupWord* group = groupWordFor(remaining);
        if (nonZero_ > 0 && group != nullptr) {
            words_ += WordForm(QString(text_.at(index)), group->one.toString(),
                               group->few.toString(), group->many.toString());
        }
        nonZero_ = 0;
    }

    void countDigit(int d) {
        if (d > 0) {
            ++nonZero_;
        }
    }

    QString text_;
    const qsizetype n_;
    QString words_;
    int nonZero_ = 0;  // non-zero digits seen in the current group of three
};

}  // namespace

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text.at(first).unicode() < 33) {
        ++first;
    }
    return text.mid(first);
}

QString WordForm(const QString& number, const QString& one, const QString& few,
                 const QString& many) {
    bool ok = false;
    int m = number.right(2).toInt(&ok);
    if (!ok) {
        m = 0;
    }
    const int last = m % 10;
    if (last == 1 && m != 11) {
        return one;
    }
    if (last < 2 || last > 4 || (m > 11 && m < 15)) {
        return many;
    }
    return few;
}

QString NumPropis(const QString& digits) {
    QString words = TrimBlanks(NumberWords(digits).build());
    if (words.isEmpty()) {
        words = QStringLiteral("ноль ");
    }
    words[0] = words.at(0).toUpper();
    return words;
}

QString SumToPropis(Money amount) {
    // The magnitude as unsigned, so that the most negative amount has one too.
    const std::int64_t raw = amount.raw();
    const std::uint64_t magnitude = raw < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(raw)
                                            : static_cast<std::uint64_t>(raw);
    const std::uint64_t scale = Money::kScale;
    const std::uint64_t roubles = magnitude / scale;
    const std::uint64_t kopecks = magnitude % scale / (scale / 100);
    return NumPropis(QString::number(roubles)) + QStringLiteral("рублей ") +
           PadL(QString::number(kopecks), 2, QLatin1Char('0')) + QStringLiteral(" коп.");
}

}  // namespace melta
