/*
 * Checks one person card field by field and writes a remark for each mismatch. CheckKart builds a
 * KartCheck and calls its methods in a fixed order, because the result of inn() decides how much
 * the document, birth date and address may leave blank. A Russian address is followed down the
 * classifier: district() finds the code of the district or town, and settlement() uses it to find
 * the settlement, the street and finally the house. The methods share the card, the reference
 * module and the flag ok_, which becomes the result. Tables opened on the way stay open.
 */
#include "app/checks/CheckKart.h"

#include "app/checks/CheckHouse.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/M_LibCheck.h"
#include "core/M_LibRows.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta {
namespace {

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

xbase::Table& opened(TableComponent& component) {
    if (!component.active())
        component.open();
    return component.table();
}

// Without ProgIni the fallback is the answer, so the checks also run with no settings loaded.
bool setting(const char* key, bool fallback) {
    return ProgIni ? ProgIni->readBool(QStringLiteral("Main"), QString::fromLatin1(key), fallback)
                   : fallback;
}

QString settingText(const char* key) {
    return ProgIni ? ProgIni->readString(QStringLiteral("Main"), QString::fromLatin1(key), {})
                   : QString();
}

// The card check's state: the card's fields, the books, the flag of a clean card.
class KartCheck {
public:
    // Card and reference module are kept by reference, so both must outlive this object.
    KartCheck(const xbase::Table& card, TDModSprav& sprav) : card_(card), sprav_(sprav) {
        // The cards hold the type in capitals (the classifier's NAME_TP); the book may keep
        // it as the classifier's abbreviations do, in small letters.
        const StreetTypeLookup book = StreetTypesOf(opened(sprav.ApTTpStreet));
        // The lookup is captured by value because the local book ends with the constructor, while
        // types_ is called later by typed().
        types_ = [book](const QString& t) { return book(t) || book(t.toLower()); };
    }

    QString text(const char* field) const {
        return card_.asString(QString::fromLatin1(field)).trimmed();
    }
    bool typed(const QString& t) const { return IsTypeStreet(t, types_); }
    // The flag goes through ProtLine and back into ok_, so the outcome of earlier remarks is
    // handed on to the next one.
    void remark(const QString& line) { ok_ = ProtLine(QStringLiteral(">>>") + line, ok_); }
    bool ok() const { return ok_; }

    void names();
    bool inn();
    void document(bool innOk);
    void birth(bool innOk, const QDate& today);
    void russianAddress();
    void foreignAddress();
    void rest(bool russia);

private:
    void district(const QString& region, QString& code);
    void settlement(const QString& code);

    const xbase::Table& card_;
    TDModSprav& sprav_;
    StreetTypeLookup types_;
    bool ok_ = true;
};

// The alphabet tests count only for citizenship code 643, while the IsUpper tests of surname and
// name apply to everyone. One field can get both remarks. The patronymic has no IsUpper test, so a
// person without one is not reported for it.
void KartCheck::names() {
    const bool russian = text("GRAJD") == QLatin1String("643");
    const QString surname = text("SURNAME");
    const QString name = text("NAME");
    if (!IsUpper(surname))
        remark(QStringLiteral("Ошибка в написанни фамилии"));
    if (!IsFioChars(surname) && russian)
        remark(QStringLiteral("В фамилии иностранные буквы"));
    if (!IsUpper(name))
        remark(QStringLiteral("Ошибка в написанни имени"));
    if (!IsFioChars(name) && russian)
        remark(QStringLiteral("В имени иностранные буквы"));
    if (!IsFioChars(text("PATRON")) && russian)
        remark(QStringLiteral("В отчестве иностранные буквы"));
}

// Has three outcomes: a number that fails IsUpper gives false with no remark, a 12-character
// number accepted by IsINN12 gives true, and anything else gives false with a remark. Callers
// therefore can't tell a missing number from a wrong one by the result.
bool KartCheck::inn() {
    const QString inn = text("INN");
    if (!IsUpper(inn))
        return false;
    if (inn.size() == 12 && IsINN12(inn))
        return true;
    remark(QStringLiteral("Ошибка в ИНН"));
    return false;
}

// With a valid taxpayer number the document may be left out, but only as a whole: if either the
// type or the number is filled, both are checked. The type must have a mask in the document book
// before the number is compared.
void KartCheck::document(bool innOk) {
    const QString kind = text("KOD_DOC");
    const QString pasp = text("PASP");
    if (innOk && !IsUpper(kind) && !IsUpper(pasp))
        return;
    const DocMaskLookup masks = DocMasksOf(opened(sprav_.ApTableSprDok));
    const std::optional<QString> mask = IsUpper(kind) ? masks(kind) : std::nullopt;
    if (!mask) {
        remark(QStringLiteral("Ошибка в типе документа ") + kind);
        return;
    }
    if (!IsUpper(pasp)) {
        remark(QStringLiteral("Отсутствуют серия и номер документа"));
        return;
    }
    // The result is a position counted from 1, and 0 means no error. For n = 3 the remark quotes
    // the character at index 2, hence n - 1.
    const int n = VeriNomDoc(masks, kind, pasp);
    if (n > 0)
        remark(QStringLiteral("Ошибка в ") + QString::number(n) + QStringLiteral("-ом символе ") +
               quoted(pasp.mid(n - 1, 1)) + QStringLiteral(" серии и номера документа ") + pasp +
               QStringLiteral(". (Шаблон: ") + *mask + QLatin1Char(')'));
}

// A missing date is accepted only with a valid taxpayer number. A given date must lie strictly
// between today less 36500 days (100 times 365) and today, so a birth on the day of the check is a
// remark.
void KartCheck::birth(bool innOk, const QDate& today) {
    const QDate born = card_.asDate(u"DAT_BORN");
    if (innOk && born.isNull())
        return;
    if (born.isNull() || born >= today || born <= today.addDays(-36500))
        remark(QStringLiteral("Ошибка в дате рождения"));
}

void KartCheck::russianAddress() {
    const QString region = text("KOD_REGION");
    const QString dist = text("DISTRICT");
    const QString town = text("TOWN");
    if (!IsUpper(sprav_.NameRegion(region)))
        remark(QStringLiteral("Ошибка в коде области"));
    const bool distTyped = typed(dist);
    // With a typed district the town may be blank, but a filled town needs a type of its own.
    // Without a typed district, the town must be typed.
    if (distTyped) {
        if (IsUpper(town) && !typed(town))
            remark(QStringLiteral("Ошибка в названии города или его типа: ") + town);
    } else if (!typed(town)) {
        remark(QStringLiteral("Ошибка в названии района или города или их типа: ") + dist +
               QStringLiteral(", ") + town);
    }
    // The classifier search starts from a typed district; without one, town, settlement and street
    // are not looked up at all.
    if (IsUpper(dist) && distTyped) {
        QString code;
        district(region, code);
    } else {
        remark(QStringLiteral("Не указан район или его тип: ") + dist);
    }
    const QString street = text("STREET");
    if (!IsAdresChars(street))
        remark(QStringLiteral("В наименовании ") + street + QStringLiteral(" нерусские буквы"));
    for (const char* field : {"DISTRICT", "TOWN", "PUNKT"})
        if (!IsAdresChars(text(field)))
            remark(QStringLiteral("В наименовании ") + text(field) +
                   QStringLiteral(" иностранные буквы"));
}

// Finds the district by region and name, then narrows its code to the town when one is given. The
// code goes on to settlement() even after a remark about the town; in that case it is still the
// district's code, so the settlement is searched directly under the district.
void KartCheck::district(const QString& region, QString& code) {
    const QString dist = text("DISTRICT");
    const QString town = text("TOWN");
    xbase::Table& districts = opened(sprav_.ApTK_Dist);
    const auto seekName = [&](const QString& name) {
        // The search by name needs the second index. A table with fewer indexes makes every name
        // count as not found.
        if (districts.indexCount() < 2)
            return false;
        districts.setOrder(2);
        return districts.seek(region + name);
    };
    if (!seekName(dist)) {
        remark(QStringLiteral("Не найден в справочнике район ") + dist);
    } else {
        // The code is taken now because seeking the town moves the same table to another row.
        code = districts.asString(u"CODE").trimmed();
        if (town.isEmpty()) {
            // With no town, characters 3 to 5 of the code must differ from "000", except for codes
            // beginning with 77000000 or 78000000.
            if (code.mid(2, 3) == QLatin1String("000") &&
                code.left(8) != QLatin1String("77000000") &&
                code.left(8) != QLatin1String("78000000"))
                remark(QStringLiteral("Неверно указан город ") + quoted(town));
        } else if (typed(town)) {
            if (!seekName(town)) {
                remark(QStringLiteral("Не найден в справочнике город ") + town);
            } else {
                const QString t = districts.asString(u"CODE").trimmed();
                // Town and district must share the first five characters, and characters 6 to 8
                // must not be "000". For district 5000100000000 and town 5000100200000, "50001"
                // agrees and "002" is set, so the town's code replaces the district's.
                if (code.left(5) != t.left(5))
                    remark(QStringLiteral("Неверно указан город ") + town +
                           QStringLiteral(" для района ") + dist);
                else if (t.mid(5, 3) != QLatin1String("000"))
                    code = t;
                else
                    remark(QStringLiteral("Неверно указан город ") + town);
            }
        } else {
            remark(QStringLiteral("Неверно указан тип города ") + town);
        }
        settlement(code);
    }
    // Puts the first index back after the searches by name, whether or not the district was found.
    if (districts.indexCount() > 0)
        districts.setOrder(1);
}

// Goes from settlement to street to house and stops at the first level it can't find, since each
// key is built from the code of the level above.
void KartCheck::settlement(const QString& code) {
    const QString dist = text("DISTRICT");
    const QString town = text("TOWN");
    const QString punkt = text("PUNKT");
    const QString street = text("STREET");
    if (!IsUpper(punkt) || !typed(punkt)) {
        remark(QStringLiteral("Не указан нас. пункт или неверен его тип: ") + punkt);
        return;
    }
    xbase::Table& punkts = opened(sprav_.ApTK_Punkt);
    if (punkts.indexCount() > 0)
        punkts.setOrder(1);
    if (punkts.order() == 0 || !punkts.seek(code.left(8) + punkt)) {
        // A name known only from the own list still gets a remark, asking for a copy of the
        // passport page. There is no classifier code to go on with, so the street is not checked.
        if (InOwnList(opened(sprav_.ApTM_Punkt), QStringLiteral("PUNKT"), punkt))
            remark(QStringLiteral("Нас. пункт ") + punkt +
                   QStringLiteral(" занесен через доп. справочник. Иметь ксерокопию прописки "
                                  "из паспорта."));
        else
            remark(QStringLiteral("Не найден в справочнике нас. пункт ") + punkt +
                   QStringLiteral(" для ") + dist + QStringLiteral(", ") + town);
        return;
    }
    const QString p = punkts.asString(u"CODE").trimmed().left(11);
    xbase::Table& streets = opened(sprav_.ApTK_Street);
    if (streets.indexCount() > 0)
        streets.setOrder(1);
    const auto seekStreet = [&](const QString& key) {
        return streets.order() > 0 && streets.seek(key);
    };
    // For a blank street the bare settlement code is sought. A hit means streets are recorded
    // there, so the blank is a remark; otherwise it passes silently.
    if (street.isEmpty()) {
        if (seekStreet(p))
            remark(QStringLiteral("Не указана улица в нас. пункте ") + punkt);
    } else if (typed(street)) {
        if (seekStreet(p + street)) {
            if (setting("bVeriHouse", true)) {
                // The house is looked up by the street code stored on the card, not by the street
                // row just found. The postal index in the result is not used here.
                const HouseCheck house = CheckHouse(sprav_, text("CODE_STREE"), text("HOUSE"),
                                                    text("KOR"), settingText("sHomeKladr"));
                // The message already begins with ">>>" and remark() adds its own, so the first
                // three characters are cut.
                if (!house.message.isEmpty())
                    remark(house.message.mid(3));
            }
        } else if (InOwnList(opened(sprav_.ApTM_Street), QStringLiteral("STREET"), street)) {
            remark(QStringLiteral("Улица ") + street +
                   QStringLiteral(" занесена через доп. справочник. Иметь ксерокопию прописки "
                                  "из паспорта."));
        } else {
            remark(QStringLiteral("Не найдена в основном справочнике улица ") + street +
                   QStringLiteral(" для ") + punkt);
        }
    } else {
        remark(QStringLiteral("Неверно указан тип улицы ") + street);
    }
}

// A foreign address has no classifier to match, so only capitals are required; blank fields pass.
void KartCheck::foreignAddress() {
    for (const char* field : {"DISTRICT", "TOWN", "PUNKT"}) {
        const QString t = text(field);
        if (t != t.toUpper())
            remark(QStringLiteral("Ошибка в наименовании ") + t);
    }
}

void KartCheck::rest(bool russia) {
    if (!IsAdresChars(text("HOUSE")))
        remark(QStringLiteral("В номере дома латинские символы"));
    if (!IsAdresChars(text("KOR")))
        remark(QStringLiteral("В обозначении корпуса дома латинские символы"));
    const bool resident = card_.asBool(u"REZIDENT");
    if (resident && !russia)
        remark(QStringLiteral("Противоречие: Резидент <-> в адресе страна не Россия"));
    if (!resident && russia)
        remark(QStringLiteral("Противоречие: Нерезидент <-> в адресе страна проживания Россия"));
    // The number is left untrimmed so that the position from VeriNomPF fits the text quoted below.
    const QString pf = card_.asString(u"NOM_PF");
    if (pf.trimmed().isEmpty())
        return;
    const int n = VeriNomPF(pf);
    // The value 14 marks the number as wrong as a whole, so no character is named; smaller
    // positive values are positions counted from 1.
    if (n == 14)
        remark(QStringLiteral("Ошибка в страховом номере ПФР ") + quoted(pf));
    else if (n > 0)
        remark(QStringLiteral("Ошибка в ") + QString::number(n) +
               QStringLiteral("-ом символе (символ ") + quoted(pf.mid(n - 1, 1)) +
               QStringLiteral(") страхового номера ПФР ") + quoted(pf));
}

}  // namespace

// AT gives the position of the name inside the field, or 0 when it is absent, so a name that is
// only part of a longer entry is also found. On a match the list stays on that row; otherwise it
// goes back to the row it was on.
bool InOwnList(xbase::Table& list, const QString& field, const QString& name) {
    QString literal;
    try {
        literal = xbase::quoteLiteral(name);
    } catch (const xbase::XbaseError&) {
        return false;  // a name with both kinds of quote cannot be written as a literal
    }
    const std::uint32_t at = list.recNo();
    const bool found = list.locate(QStringLiteral("AT(") + literal + QStringLiteral(", ") + field +
                                   QStringLiteral(")<>0"));
    if (!found)
        list.goTo(at);
    return found;
}

bool CheckKart(const xbase::Table& card, TDModSprav& sprav, const QDate& today) {
    KartCheck check(card, sprav);
    const int state = card.asInteger(u"KOD_STATE");
    // A state code of 0, as in a card where none is filled in, counts as Russia.
    const bool russia = state == 0 || state == 643;
    check.names();
    const bool innOk = check.inn();
    check.document(innOk);
    check.birth(innOk, today);
    // A wholly blank address is excused only with a valid taxpayer number. One filled part, or a
    // region code that has a name, is enough for the full address check.
    const bool noAddress = innOk && !IsUpper(sprav.NameRegion(check.text("KOD_REGION"))) &&
                           !IsUpper(check.text("DISTRICT")) && !IsUpper(check.text("TOWN")) &&
                           !IsUpper(check.text("PUNKT"));
    if (!noAddress) {
        if (russia)
            check.russianAddress();
        else
            check.foreignAddress();
    }
    // Runs even when the address was excused, so the residence and insurance number tests apply to
    // every card.
    check.rest(russia);
    if (!check.ok())
        WriteLnOem(QStringLiteral("Протокол проверки карточки: ") + check.text("SURNAME") +
                   QLatin1Char(' ') + check.text("NAME") + QLatin1Char(' ') + check.text("PATRON"));
    return !check.ok();
}

}  // namespace melta
