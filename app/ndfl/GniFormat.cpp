/*
 * Turns the values of an organisation, a card and its tax figures into tagged text lines. A block
 * is gathered line by line in a Block, which drops a line whose condition fails, so the presence
 * of a tag depends on the figures and on the card's residence. The person block runs from identity
 * and address to the income sections, the totals and the settlement. Whole-rouble taxes are
 * rounded one by one before they are added, so the totals agree with the section lines. The
 * functions keep no state between calls.
 */
#include "app/ndfl/GniFormat.h"

#include "core/ClipStr.h"
#include "core/LibZE.h"
#include "core/Ml_Tool.h"

namespace melta {
namespace {

const QString kEnd = QStringLiteral("\r\n");

QString amount(Money value) {
    return CurrToStr2(value);
}

// An invalid date still yields ten characters, so a line that has to be present keeps its form.
QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                          : QStringLiteral("00.00.0000");
}

// Text without letters passes as well: "77" equals its own upper case. Empty text fails, so a
// blank address part cannot make the address count as filled.
bool isUpperText(const QString& text) {
    return !text.isEmpty() && text == text.toUpper();
}

// Month m sits at index m - 1. The range is cut to 1..12, and a reversed one such as 3..2 adds
// nothing and gives zero.
Money monthSum(const TArr12& sums, int first, int last) {
    Money total;
    for (int m = std::max(first, 1); m <= std::min(last, 12); ++m)
        total += sums[m - 1];
    return total;
}

QString group(const TRecDoxKod& line) {
    return line.Group.text();
}

bool taxableIncome(const TRecDoxKod& line) {
    return line.YesDox && line.Opn;
}

// "code,income,deduction code or 0,deduction" of the lines that pass.
template <class Pass>
QString incomeItems(const GniFigures& f, Pass pass) {
    // The caller's test picks the lines, so one builder serves both the basic and the other
    // incomes. A line that passes is listed even when its sum in the range is zero.
    QStringList items;
    for (const TRecDoxKod& line : f.lines) {
        if (!pass(line))
            continue;
        // A missing deduction code becomes "0" so that the item keeps four parts: code 2000 with
        // 500.00 and no deduction gives "2000,500.00,0,0.00".
        const QString skid = line.KodSkid.text().trimmed();
        items << CommaJoin({line.Kod.text().trimmed(),
                            amount(monthSum(line.Summa, f.first, f.last)),
                            skid.isEmpty() ? QStringLiteral("0") : skid,
                            amount(monthSum(line.SumSkid, f.first, f.last))});
    }
    return items.join(QLatin1Char(';'));
}

QString deductionItems(const GniFigures& f) {
    QStringList items;
    for (const TRecDoxKod& line : f.lines)
        if (!line.YesDox)
            items << CommaJoin(
                {line.Kod.text().trimmed(), amount(monthSum(line.Summa, f.first, f.last))});
    return items.join(QLatin1Char(';'));
}

QString propertyItems(const GniFigures& f) {
    QStringList items;
    // Unlike the other lists, a line whose sum in the range is zero is left out here; if no line
    // is left, the caller omits the whole tag.
    for (const TRecDoxKod& line : f.lines) {
        const Money sum = monthSum(line.Summa, f.first, f.last);
        if (taxableIncome(line) && group(line) == QLatin1String("4") && !sum.isZero())
            items << CommaJoin({line.Kod.text().trimmed(), amount(sum)});
    }
    return items.join(QLatin1Char(';'));
}

QString monthlyIncomes(const TArr12& monthly) {
    QStringList months;
    for (int m = 0; m < 12; ++m)
        months << amount(monthly[m]);
    return months.join(QLatin1Char(','));
}

class Block {
public:
    void line(const QString& tag, const QString& value) { text_ += tag + value + kEnd; }
    void lineIf(bool condition, const QString& tag, const QString& value) {
        if (condition)
            line(tag, value);
    }
    QString close() { return text_ + QStringLiteral("@@@"); }

private:
    QString text_;
};

// Fixed width of 21 for the usual lengths: a ten-digit INN gets "**" to reach 12, and a nine-digit
// KPP follows as it is.
QString idPrefix(const GniFirma& firma) {
    return PadStar(firma.inn, 12) + PadStar(firma.kpp, 9);
}

// With 500 carried over and a shortfall of 800 the offset is 500 and e is 300, printed as a debt,
// or as a sum for collection when vziskGni is set. With 800 against 500 the offset is 500 and e is
// -300, printed as 300 under "ДолгНА:" unless vziskGni is set; then no balance line appears.
void settlementLines(Block& b, const GniCard& card, const TaxSettlement& s) {
    b.lineIf(s.hasOffset(), QStringLiteral("ЗачСумм:"), QString::number(s.offset()));
    const int e = s.balance();
    b.lineIf(e > 0 && !card.vziskGni, QStringLiteral("ДолгНП:"), QString::number(e));
    b.lineIf(e < 0 && !card.vziskGni, QStringLiteral("ДолгНА:"), QString::number(-e));
    b.lineIf(e > 0 && card.vziskGni, QStringLiteral("ВзыскИМНС:"), QString::number(e));
}

void basicSection(Block& b, const GniCard& card, const GniFigures& f) {
    const TRecOneMesNDFL& r = f.rec;
    const bool r13 = card.rezident;
    // A resident's lines with a group code have their own sections, so just those without one are
    // listed here. A non-resident has no such sections, and the lines of every group come here.
    const QString items = incomeItems(f, [&](const TRecDoxKod& line) {
        return taxableIncome(line) && (!r13 || group(line).isEmpty());
    });
    b.lineIf(!items.isEmpty(), QStringLiteral("ДоходВид:"), items);
    b.lineIf(r13 && f.basic, QStringLiteral("ДоходМес:"), monthlyIncomes(f.monthly));
    const QString deductions = deductionItems(f);
    b.lineIf(!deductions.isEmpty(), QStringLiteral("Вычет:"), deductions);
    const bool hasDoxod = !r.Doxod.isZero();
    b.lineIf(r.Doxod > Money(), QStringLiteral("СГДСумм:"), amount(r.Doxod));
    b.lineIf(hasDoxod, QStringLiteral("ОблСумм:"), amount(r.DoxObl));
    // The tax lines appear with any non-zero income, even if the tax is 0, and also without income
    // when there is tax to report.
    const int computed = Rub(r.DoxIs);
    b.lineIf(hasDoxod || computed != 0, QStringLiteral("НИОблСумм:"), QString::number(computed));
    // The withheld tax of a non-resident gathers the three parts, since the dividend and other
    // sections are not written for that card.
    const int withheld = r13 ? Rub(r.DoxYd) : Rub(r.DoxYd) + Rub(r.NadYd) + Rub(r.PriYd);
    b.lineIf(hasDoxod || withheld != 0, QStringLiteral("НУОблСумм:"), QString::number(withheld));
}

void dividendSection(Block& b, const GniFigures& f) {
    const TRecOneMesNDFL& r = f.rec;
    // The two amounts need an income; each tax line also appears alone when its rounded tax is not
    // zero.
    const bool has = !r.Divid.isZero();
    b.lineIf(has, QStringLiteral("ДивСумм:"), amount(r.Divid));
    b.lineIf(has, QStringLiteral("ДивОбл:"), amount(r.DivObl));
    b.lineIf(has || Rub(r.NadIs) != 0, QStringLiteral("НИДив:"), QString::number(Rub(r.NadIs)));
    b.lineIf(has || Rub(r.NadYd) != 0, QStringLiteral("НУДив:"), QString::number(Rub(r.NadYd)));
}

void otherSection(Block& b, const GniFigures& f) {
    const TRecOneMesNDFL& r = f.rec;
    const QString items = incomeItems(f, [](const TRecDoxKod& line) {
        return taxableIncome(line) && group(line) == QLatin1String("3");
    });
    b.lineIf(!items.isEmpty(), QStringLiteral("ДоходВидДр:"), items);
    const bool has = !r.Vigod.isZero();
    b.lineIf(has, QStringLiteral("ДохСуммДр:"), amount(r.Vigod));
    b.lineIf(has, QStringLiteral("ОблДохДр:"), amount(r.VigObl));
    b.lineIf(has || Rub(r.PriIs) != 0, QStringLiteral("НИОблДохДр:"),
             QString::number(Rub(r.PriIs)));
    b.lineIf(has || Rub(r.PriYd) != 0, QStringLiteral("НУОблДохДр:"),
             QString::number(Rub(r.PriYd)));
}

}  // namespace

bool IsRussianAddress(int kodState) {
    return kodState == 0 || kodState == 643;
}

GniAddress CleanAddress(const GniCard& card) {
    GniAddress a{{}, {}, {}, card.district, card.town, card.punkt};
    // The early return leaves postcode and region empty. The code is padded to three digits, 31
    // becoming "031", and the settlement is kept as entered.
    if (!IsRussianAddress(card.kodState)) {
        a.country = PadL(QString::number(card.kodState), 3, QLatin1Char('0'));
        a.district.clear();
        a.town.clear();
        return a;
    }
    // This comparison has to come before the clearing below: with "МОСКВА Г" in all three fields
    // of region 77, emptying district and town first would leave nothing to match, and the
    // settlement would still repeat the city.
    if (a.punkt == a.district || a.punkt == a.town)
        a.punkt.clear();
    const QString city = card.kodRegion == QLatin1String("77") ? QStringLiteral("МОСКВА Г")
                         : card.kodRegion == QLatin1String("78")
                             ? QStringLiteral("САНКТ-ПЕТЕРБУРГ Г")
                             : QString();
    if (!city.isEmpty()) {
        if (a.district == city)
            a.district.clear();
        if (a.town == city)
            a.town.clear();
    }
    // For other regions a district equal to the town is dropped and the town kept.
    if (a.district == a.town)
        a.district.clear();
    // Zero means no postcode and prints as an empty part, not as "0".
    a.postcode = card.facePi == 0 ? QString() : QString::number(card.facePi);
    a.region = card.kodRegion;
    return a;
}

QString FileNameGNI(const QString& inn, int number) {
    // For "1234567890" the five characters are "56789", and number 3 gives "S5678903.txt". For the
    // twelve-digit "123456789012" they are "67890".
    const QString digits = inn.size() == 10 ? inn.mid(4, 5) : inn.mid(5, 5);
    return QStringLiteral("S") + digits + PadL(QString::number(number), 2, QLatin1Char('0')) +
           QStringLiteral(".txt");
}

QString PadStar(const QString& text, int width) {
    // Text at or beyond the width is returned whole, so a longer value moves whatever follows it.
    return text.size() >= width ? text : PadR(text, width, QLatin1Char('*'));
}

QString CommaJoin(const QStringList& parts) {
    return parts.join(QLatin1Char(','));
}

int Rub(Money value) {
    return RoundInt(value);
}

int TotalComputed(const TRecOneMesNDFL& r) {
    // Rounding comes before adding: 10.50 and 10.50 give 11 + 11 = 22, though their sum is 21.00.
    // Rounding the sum instead would part the total from the printed lines.
    return Rub(r.DoxIs) + Rub(r.NadIs) + Rub(r.PriIs);
}

int TotalWithheld(const TRecOneMesNDFL& r) {
    return Rub(r.DoxYd) + Rub(r.NadYd) + Rub(r.PriYd);
}

TaxSettlement SettlementOf(const GniFigures& f) {
    // The second member is negative when more was withheld than computed.
    return {f.carryOver, TotalComputed(f.rec) - TotalWithheld(f.rec)};
}

QString ShapkaGNI(const GniFirma& firma, int count, const QDateTime& stamp, int versProg) {
    Block b;
    b.line(QStringLiteral("ИдФайл:"),
           idPrefix(firma) + stamp.toString(QStringLiteral("yyyyMMddHHmmss")));
    b.line(QStringLiteral("ТипИнф:ДОХОД2003"), {});
    b.line(QStringLiteral("ИМНС:"), firma.kodGni);
    b.line(QStringLiteral("НаимОтпр:"), firma.name);
    b.line(QStringLiteral("ОКАТО:"), firma.okato);
    b.lineIf(!firma.telefon.isEmpty(), QStringLiteral("ТелОтпр:"), firma.telefon);
    b.line(QStringLiteral("ФИООтпр:"), CommaJoin({firma.surname, firma.name2, firma.patron}));
    b.line(QStringLiteral("КолДок:"), QString::number(count));
    // The version is held in hundredths: 305 is written as "3.05".
    b.line(QStringLiteral("СлужИнф:"), QString::number(versProg / 100.0, 'f', 2));
    return b.close();
}

QString OneMenGNI(const GniFirma& firma, const GniCard& card, const GniFigures& f,
                  const QString& year, int number, const QDate& docDate) {
    Block b;
    // Twelve characters are required, and no digit or checksum is tested. The result decides more
    // than the INN line: without a usable INN the document, birth date and address lines are
    // written even when their values are empty.
    const bool innOk =
        !card.inn.isEmpty() && card.inn == card.inn.toUpper() && card.inn.size() == 12;
    b.line(QStringLiteral("ИдДок:"),
           idPrefix(firma) + year + PadL(QString::number(number), 8, QLatin1Char('0')));
    b.line(QStringLiteral("ДатаДок:"), dateText(docDate));
    b.lineIf(innOk, QStringLiteral("ИННФЛ:"), card.inn);
    QString nomPf = card.nomPf;
    // The twelfth character is the blank before the last two digits: "123-456-789 00" becomes
    // "123-456-789-00". The length test guards the index for shorter numbers.
    if (nomPf.size() >= 12 && nomPf[11] == QLatin1Char(' '))
        nomPf[11] = QLatin1Char('-');
    b.lineIf(!card.nomPf.isEmpty(), QStringLiteral("НомСтрСвид:"), nomPf);
    b.line(QStringLiteral("СтатусФЛ:"), card.rezident ? QStringLiteral("1") : QStringLiteral("2"));
    b.line(QStringLiteral("ФИО:"), CommaJoin({card.surname, card.name, card.patron}));
    // A document code without a number is dropped, so "," alone means there is no document; that
    // line is left out when the INN identifies the person.
    const QString document =
        (card.pasp.isEmpty() ? QString() : card.kodDoc) + QLatin1Char(',') + card.pasp;
    b.lineIf(!(document == QLatin1String(",") && innOk), QStringLiteral("УдЛичн:"), document);
    b.lineIf(card.datBorn.isValid() || !innOk, QStringLiteral("ДатаРожд:"), dateText(card.datBorn));
    b.line(QStringLiteral("Гражд:"),
           card.grajd.isEmpty() ? QStringLiteral("643") : PadL(card.grajd, 3, QLatin1Char('0')));
    const GniAddress a = CleanAddress(card);
    // The region takes part too, so a Russian address with just the region code filled is already
    // written.
    const bool placed = isUpperText(a.region) || isUpperText(a.district) || isUpperText(a.town) ||
                        isUpperText(a.punkt);
    b.lineIf(!innOk || placed, QStringLiteral("АдрМЖ:"),
             CommaJoin({a.country, a.postcode, a.region, a.district, a.town, a.punkt, card.street,
                        card.house, card.kor, card.flat}));
    // For a non-resident a taxable income of group 2 or 3 also opens the basic section, the one
    // place where its lines can be listed.
    const bool basic = card.rezident ? f.basic : (f.basic || f.group2 || f.group3);
    if (basic)
        basicSection(b, card, f);
    else {
        // Deductions are listed even without basic income; basicSection writes them itself, hence
        // the separate branch.
        const QString deductions = deductionItems(f);
        b.lineIf(!deductions.isEmpty(), QStringLiteral("Вычет:"), deductions);
    }
    if (card.rezident && f.group2)
        dividendSection(b, f);
    if (card.rezident && f.group3)
        otherSection(b, f);
    b.line(QStringLiteral("НИОбщСумм:"), QString::number(TotalComputed(f.rec)));
    b.line(QStringLiteral("НУОбщСумм:"), QString::number(TotalWithheld(f.rec)));
    settlementLines(b, card, SettlementOf(f));
    const QString property = propertyItems(f);
    b.lineIf(card.rezident && f.group4 && !property.isEmpty(), QStringLiteral("ДохИмущ:"),
             property);
    return b.close();
}

}  // namespace melta
