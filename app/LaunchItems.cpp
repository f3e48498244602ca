/*
 * Ties the name of a menu item to the program that serves it, the key and the way of launching,
 * and tells whether the item can be used. The list is built at the first call and stays unchanged,
 * so the pointers FindLaunchItem returns remain valid. Whether a program is present is looked up
 * on disk at each question, so a file added or removed while running is noticed.
 */
#include "app/LaunchItems.h"

#include "core/CommVar.h"
#include "core/forms/M_LibRun.h"
#include "platform/sys/Paths.h"

#include <QFileInfo>

namespace melta {
namespace {

// The caption is read as UTF-8 because it is Cyrillic; name and key are plain Latin.
LaunchItem reportItem(const char* name, const char* caption, const char* key,
                      Launcher launcher = Launcher::OtchMain, bool always = false) {
    return {QString::fromLatin1(name),
            QString::fromUtf8(caption),
            LaunchProgram::Report,
            QString::fromLatin1(key),
            launcher,
            always};
}

// Statement items all use ProgForm and depend on their program being present.
LaunchItem statement(const char* name, const char* caption, const char* key) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), LaunchProgram::Statement,
            QString::fromLatin1(key),  Launcher::ProgForm,         false};
}

}  // namespace

const QList<LaunchItem>& LaunchItems() {
    static const QList<LaunchItem> items = {
        reportItem("ItemWritePF", "Индивидуальные сведения АДВ-6-1 и СЗВ-4-1(-2)", "SZV4A"),
        reportItem("ItemAvEsn", "Авансовый отчет по ЕСН и запись на дискету", "AVESN"),
        reportItem("ItemAvPFR", "Авансовый отчет по взносам в ПФР и запись", "AVPF"),
        reportItem("ItemDeklESN", "Декларация по ЕСН", "DECLESN"),
        reportItem("ItemDeklPFR", "Декларация по взносам в ПФР", "DECLPF"),
        reportItem("ItemFSS", "Форма 4-ФСС", "FSS"),
        reportItem("ItemKartESN", "Индивидуальная карточка по ЕСН", "KARTESN"),
        reportItem("ItemSvodPF", "Ведомость АДВ-11 ", "ADV11R", Launcher::OtchForm),
        reportItem("ItemSumADV11", "Заполнение ведомости АДВ-11", "ADV11EF", Launcher::OtchForm),
        reportItem("ItemSpisPF", "Cписок работников для пачки  со льготами", "LGOTSPIS",
                   Launcher::OtchForm),
        reportItem("ItemSpisNoNomer", "Список непредставленных сведений", "SPIS",
                   Launcher::OtchForm),
        reportItem("ItemAnkEditDLL", "Сведения для анкеты в ПФР", "ANKEDIT", Launcher::OtchForm),
        reportItem("ItemAnkRepDLL", "Анкеты АДВ-1, АДВ-2, АДВ-3", "ANKREP", Launcher::OtchForm),
        reportItem("ItemVspESN", "Вспомогательный отчет по ЕСН", "VSPOM", Launcher::OtchForm),
        reportItem("ItemKartPFR", "Карточка регистрации движения ", "KART", Launcher::OtchForm),
        reportItem("ItemImportNDFL02", "Прием данных из файла по НДФЛ", "IMPORTNDFL02",
                   Launcher::OtchForm, true),
        reportItem("ItemImportAnk", "Прием данных из файла анкет для ПФР", "ANK2DBF",
                   Launcher::OtchForm, true),
        statement("ItemRPVed", "Расчетно-платежная ведомость", "RPV"),
        statement("ItemRachVed", "Расчетная ведомость", "RV"),
        statement("ItemPlVed", "Платежная ведомость", "PV"),
        statement("ItemKvit", "Квитки", "KVITOK"),
        statement("ItemSrZarpl", "Справка о средней зарплате", "SR_ZPL"),
        statement("ItemKassOrd", "Расходный кассовый ордер", "K_ORD"),
    };
    return items;
}

// The comparison is exact, including letter case; an unknown name gives nullptr, which the caller
// has to test.
const LaunchItem* FindLaunchItem(const QString& name) {
    for (const LaunchItem& item : LaunchItems())
        if (item.name == name)
            return &item;
    return nullptr;
}

QString LaunchProgramFile(LaunchProgram program) {
    return program == LaunchProgram::Report ? ReportProgramName() : StatementProgramName();
}

bool LaunchProgramPresent(LaunchProgram program) {
    // A folder bearing the program's name does not count as the program.
    return QFileInfo(sys::resolvePath(LaunchProgramFile(program))).isFile();
}

// ItemKvit needs the statement program's file, while ItemImportAnk is enabled even when the report
// program is absent.
bool LaunchItemEnabled(const LaunchItem& item) {
    return item.alwaysEnabled || LaunchProgramPresent(item.program);
}

// The list holds the fixed key KARTESN for ItemKartESN and does not consult this choice. A missing
// ini object or value counts as 2 and gives KARTESN; 1, 0 or a negative number gives KARTESNVM.
QString KartESNKey() {
    const int kind =
        ProgIni ? ProgIni->readInteger(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"), 2) : 2;
    return kind > 1 ? QStringLiteral("KARTESN") : QStringLiteral("KARTESNVM");
}

}  // namespace melta
