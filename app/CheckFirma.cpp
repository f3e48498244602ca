/*
 * Tests the fields of the organisation's row one after another and writes a remark to the protocol
 * for each that fails, going on after a failure so that one run shows all of them. Each test goes
 * through the remark lambda, which passes the shared flag ok through ProtLine; the function
 * returns the negated flag. The length of the INN decides which rules apply: 10 characters for an
 * organisation, 12 for a person. The region test also needs two settings from ProgIni.
 */
#include "app/CheckFirma.h"

#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/M_LibCheck.h"
#include "core/allvar.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

// A field the table lacks reads as empty, just like a blank one, so a missing column leads to a
// remark instead of an error. fieldIndex gives 0 for an absent field.
QString field(const xbase::Table& t, const char* name) {
    const QString n = QString::fromLatin1(name);
    return t.fieldIndex(n) ? t.asString(n).trimmed() : QString();
}

QString setting(const char* key) {
    return ProgIni ? ProgIni->readString(QStringLiteral("Main"), QString::fromLatin1(key), {})
                   : QString();
}

}  // namespace

bool CheckFirma(const xbase::Table& t) {
    bool ok = true;
    const auto remark = [&ok](bool fault, const QString& text) {
        if (fault)
            ok = ProtLine(QStringLiteral(">>>") + text, ok);
    };
    const QString inn = field(t, "INN");
    const QString kpp = field(t, "KOD_PRICH");
    const QString name = field(t, "NAME");
    const QString kodGni = field(t, "KOD_GNI");
    const QString okato = field(t, "OKATO");
    // Kept untrimmed, for the comparison with the empty mask below depends on its spaces.
    const QString regPf = t.fieldIndex(u"REG_PF") ? t.asString(u"REG_PF") : QString();
    const QString fio = field(t, "SURNAME") + field(t, "NAME2") + field(t, "PATRON");
    remark(!IsINN(inn), QStringLiteral("Ошибка в ИНН организации"));
    // Ten characters of INN call for a nine-character KPP, twelve for none at all. Any other
    // length triggers neither remark and is left to IsINN.
    remark(inn.size() == 10 && kpp.size() != 9,
           QStringLiteral("Ошибка в коде причины постановки на учет (КПП)"));
    remark(inn.size() == 12 && !kpp.isEmpty(),
           QStringLiteral("Излишне указан код причины постановки на учет (КПП)"));
    remark(kodGni.size() < 4, QStringLiteral("Ошибка в коде ИМНС"));
    const QString homeRegion = setting("sHomeRegion");
    const QString homeOkato = setting("sHomeOkato");
    // The region part works only with both settings filled. With region 77 and OKATO prefix 45,
    // tax office 7701 with an OKATO starting 40 gets the remark, while office 5001 is not
    // compared.
    remark(okato.size() <= 10 || (!homeRegion.isEmpty() && kodGni.startsWith(homeRegion) &&
                                  !homeOkato.isEmpty() && !okato.startsWith(homeOkato)),
           QStringLiteral("Ошибка в коде ОКАТО"));
    remark(inn.size() == 12 && CountComma(name) != 2,
           QStringLiteral("В названии должны быть 2 запятые. [Фамилия,Имя,Отчество]"));
    remark(name.isEmpty(), QStringLiteral("Не указано название организации"));
    remark(inn.size() == 12 && !IsFioChars(name),
           QStringLiteral("В наименовании (Ф.И.О.) нерусские буквы"));
    // The mask without digits is 14 characters long and ends in blanks. A value whose trailing
    // blanks were cut is padded back to 14 before it is compared.
    remark(regPf.trimmed().isEmpty() || regPf == QLatin1String("000-000-000000") ||
               regPf.leftJustified(14) == QLatin1String("   -   -      "),
           QStringLiteral("Не указан регистрационный номер организации в ПФ"));
    remark(fio.isEmpty(), QStringLiteral("Не указаны Фамилия, Имя, Отчество бухгалтера"));
    remark(!fio.isEmpty() && !IsFioChars(fio),
           QStringLiteral("В Ф.И.О. ответственного лица нерусские буквы"));
    const QString version = QString::number(iVersProg);
    // Compares the first digit of the version with the last digit of the year: version 712 fits
    // 2007, and the remark would show it as 7.12. With 2008 set, 7 and 8 differ and the remark is
    // written.
    remark(version.left(1) != sOtchGod.mid(3, 1),
           QStringLiteral("Настроен отчетный год ") + sOtchGod + QStringLiteral("г. Но версия ") +
               version.left(1) + QLatin1Char('.') + version.mid(1, 2) +
               QStringLiteral(" для отчетности за 200") + version.left(1) + QStringLiteral(" год"));
    if (!ok)
        WriteLnOem(QStringLiteral("Протокол проверки реквизитов организации"));
    return !ok;
}

}  // namespace melta
