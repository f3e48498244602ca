/*
 * Supplies the text reports with a filtered walk over the persons, the paper protocol form and a
 * common way to write and show a result. RunOtchTxt runs a report's writer through MakeTxtFile,
 * and the writers here send their lines to the open protocol with WriteLnOtst.
 * ForEachOtchTxtPerson narrows the months for each person, computes the income tax record and
 * hands both to the visitor. The period settings and CurFilSpis are read anew at the start of each
 * walk.
 */
#include "app/reports/OtchTxt.h"

#include "app/GuardedTask.h"

#include "core/CommVar.h"
#include "core/EsnScale.h"
#include "core/M_Lib.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta {
namespace {

int iniInt(const char* key, int def) {
    return ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QString::fromLatin1(key), def)
                   : def;
}

QString field(const xbase::Table& t, const char16_t* name) {
    return t.asString(QStringView(name)).trimmed();
}

}  // namespace

OtchTxtConditions ReadOtchTxtConditions() {
    OtchTxtConditions c;
    c.startMonth = iniInt("iStartMes", 1);
    c.lastMonth = iniInt("iLastMes", 12);
    // The setting holds the date as a day number; when it is missing, dDateSost is used.
    c.date = DayNumberToDate(iniInt("iDateSost", DateToDayNumber(dDateSost.date())));
    return c;
}

QString OtchTxtPeriod(int firstMonth, int lastMonth, const QString& year) {
    return QStringLiteral("За период с ") + QString::number(firstMonth) + QStringLiteral(" по ") +
           QString::number(lastMonth) + QStringLiteral(" мес.") + year + QStringLiteral(" года");
}

FilterScope::FilterScope(xbase::Table& table, const QString& filter) : table_(table) {
    table_.setFilter(filter);
}

FilterScope::~FilterScope() {
    // The filter goes first, so that first() lands on the first card of the whole table and not of
    // the selection.
    table_.setFilter(QString());
    table_.first();
}

void ForEachOtchTxtPerson(TSpisDModule& module,
                          const std::function<void(const OtchTxtPerson&)>& visit) {
    xbase::Table& spis = module.ApTableSpis.table();
    const OtchTxtConditions c = ReadOtchTxtConditions();
    const FilterScope filter(spis, CurFilSpis);
    SpisNdflSource source(module);
    for (spis.first(); !spis.eof(); spis.skip()) {
        const NdflCard card = source.card();
        OtchTxtPerson p;
        // With months 1 to 12 set, a person hired in April whose last income is in September gets
        // 4 to 9. The range can be empty: hired in November with iLastMes 6 gives 11 to at most 6,
        // and the person is still visited.
        p.first = std::max(c.startMonth, MesDataIn(card.dataIn));
        p.last = std::min(c.lastMonth, MesLastDox(source, card.key, card.dataOut));
        p.main = spis.asBool(u"L_MAIN");
        // The source lives only as long as the walk, so a visitor must not keep this pointer.
        p.source = &source;
        OneMenAllMes(source, card.key, p.last, p.first, p.ndfl);
        visit(p);
    }
}

QStringList ProtBookLines(const xbase::Table& firma, const QString& year) {
    // Without an open table or a row the requisites stay blank, and the form still comes out with
    // all its lines.
    const bool row = firma.isOpen() && !firma.eof();
    const auto f = [&](const char16_t* name) { return row ? field(firma, name) : QString(); };
    return {QStringLiteral("                  ПРОТОКОЛ"),
            QStringLiteral("   ПРИЕМА СВЕДЕНИЙ О ДОХОДАХ ФИЗИЧЕСКИХ ЛИЦ"),
            QStringLiteral("ЗА ") + year + QStringLiteral(" ГОД НА БУМАЖНЫХ НОСИТЕЛЯХ"),
            QString(12, QLatin1Char(' ')),
            QStringLiteral("Протокол N ____________ от _________"),
            QStringLiteral("ИНН / КПП: ") + f(u"INN") + QLatin1Char('/') + f(u"KOD_PRICH"),
            QStringLiteral("НАЛОГОВЫЙ АГЕНТ: ") + f(u"NAME"),
            QStringLiteral("ПОЛУЧАТЕЛЬ: ") + f(u"KOD_GNI"),
            QStringLiteral("ДОЛЖНОСТЬ ОТВЕТСТВЕННОГО ЛИЦА: ") + f(u"DOLJ"),
            QStringLiteral("ФИО ОТВЕТСТВЕННОГО ЛИЦА: ") + f(u"SURNAME") + QLatin1Char(' ') +
                f(u"NAME2") + QLatin1Char(' ') + f(u"PATRON"),
            QStringLiteral("------------"),
            QStringLiteral("РЕЕСТР N __________ от _______________"),
            QStringLiteral("------------"),
            QStringLiteral("КОЛИЧЕСТВО ДОКУМЕНТОВ, ПРЕДСТАВЛЕННЫХ НАЛОГОВЫМ АГЕНТОМ: ______ "),
            QStringLiteral("КОЛИЧЕСТВО ПРИНЯТЫХ НА ОБРАБОТКУ ДОКУМЕНТОВ:  ________ "),
            QStringLiteral("------------"),
            QStringLiteral("ПЕРЕЧЕНЬ НЕ  ПРИНЯТЫХ  НА  ОБРАБОТКУ ДОКУМЕНТОВ: ___________"),
            QString(60, QLatin1Char('_')),
            QStringLiteral("------------"),
            QStringLiteral("ПОДПИСЬ НАЛОГОВОГО АГЕНТА ________________"),
            QStringLiteral("М.П."),
            QStringLiteral("ДОЛЖНОСТНОЕ ЛИЦО НАЛОГОВОГО ОРГАНА ________________")};
}

bool ProtBookBild(TSpisDModule& module) {
    xbase::Table& firma = module.ApTFirma.table();
    // A closed table is not positioned; ProtBookLines then prints blanks.
    if (firma.isOpen())
        firma.first();
    for (const QString& line : ProtBookLines(firma, sOtchGod))
        WriteLnOtst(line);
    return true;
}

bool SrednChislBild() {
    // This is the flag SpravVyplBild sets from its dialog; nothing is asked here.
    return bYslovOk;
}

void RunOtchTxt(const std::function<bool()>& writer, QWidget* parent) {
    const QString path = sPathProg + QStringLiteral("LastOtch.txt");
    // Set only when MakeTxtFile returns, so an exception leaves it false and the viewer closed.
    bool written = false;
    guardedTask([&] {
        try {
            written = MakeTxtFile(writer, path);
        } catch (const TextFileError& e) {
            ui::error(e.message());
        }
    });
    if (written)
        ViewTxtFile(path, parent);
}

}  // namespace melta
