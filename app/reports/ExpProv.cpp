/*
 * Turns the income and social tax figures of the selected persons into accounting postings and
 * writes them to a text file. ExpProvRun shows the dialog and names the file, ExpProvBild deals
 * with an existing file and with errors, and ExpProvFile walks the persons. ExpProvSums makes
 * twelve amounts per person, which ExpProvLines pairs by index with kPostings; in summary mode the
 * amounts are added up first and turned into lines once. The lines are all in memory before the
 * output file is opened.
 */
#include "app/reports/ExpProv.h"

#include "app/reports/OtchTxt.h"
#include "app/reports/TFormYslExp1C.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/EsnScale.h"
#include "core/LibZE.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kSection = QStringLiteral("ChetExport");

int iniInt(const char* key, int def) {
    return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString trimmedField(const xbase::Table& t, QStringView name) {
    return RTrimBlank(t.asString(name));
}

// Debit and credit of the twelve postings.
struct Posting {
    ExpProvAccount debit, credit;
};
// Entry i belongs to amount i of ExpProvSums, so both must be reordered together: 0 to 2 are the
// accruals, 3 to 5 the income tax on them, 6 to 11 the social taxes and pension shares.
constexpr Posting kPostings[12] = {
    {kChZatr, kChZpl},    {kChZatr, kChZpl},    {kChZatr, kChZpl},    {kChZpl, kChNDFL},
    {kChZpl, kChNDFL},    {kChZpl, kChNDFL},    {kChZatr, kChESN_Bj}, {kChZatr, kChPF_Str},
    {kChZatr, kChPF_Nak}, {kChZatr, kChESN_FM}, {kChZatr, kChESN_TM}, {kChZatr, kChESN_FS}};

bool notWritten(const QString& path) {
    ui::error(QStringLiteral("Файл ") + path + QStringLiteral(" не записан."));
    return false;
}

}  // namespace

// For example, "69.2.1" gives 69 and 2.1, "681" gives 68 and 1, and "26" gives 26 with an empty
// sub-account. Only the first dot divides.
Account SplitAccount(const QString& setting) {
    const int dot = setting.indexOf(QLatin1Char('.'));
    return {setting.left(2), dot >= 0 ? setting.mid(dot + 1) : setting.mid(2)};
}

const std::array<ExpProvAccountKey, kAccountCount>& ExpProvAccountKeys() {
    // The rows must follow the enum ExpProvAccount, because ReadExpProvAccounts stores by row
    // number and kPostings looks up by enum value.
    static const std::array<ExpProvAccountKey, kAccountCount> keys{{
        {"sChZatr", "Счет затрат", "26", "44"},
        {"sChZpl", "Оплата труда", "70", "70"},
        {"sChNDFL", "Налог на доход", "681", "68.1"},
        {"sChESN_Bj", "ЕСН в бюджет", "691", "69.2.1"},
        {"sChPF_Str", "Страхов. ПФР", "692", "69.2.2"},
        {"sChPF_Nak", "Накопит. ПФР", "693", "69.2.3"},
        {"sChESN_FM", "ЕСН ФОМС", "694", "69.3.1"},
        {"sChESN_TM", "ЕСН ТОМС", "695", "69.3.2"},
        {"sChESN_FS", "ЕСН ФСС", "696", "69.1"},
    }};
    return keys;
}

ExpProvAccounts ReadExpProvAccounts() {
    ExpProvAccounts accounts;
    for (int i = 0; i < kAccountCount; ++i) {
        const ExpProvAccountKey& k = ExpProvAccountKeys()[std::size_t(i)];
        const QString def = QString::fromUtf8(k.writerDefault);
        accounts[std::size_t(i)] =
            ProgIni ? ProgIni->readString(kSection, QString::fromLatin1(k.key), def) : def;
    }
    return accounts;
}

ExpProvAmounts ExpProvSums(const TRecOneMesNDFL& n, const TRecOneMesESN& e) {
    using namespace EsnRec;
    // The pension shares are taken off the budget tax. Where there is exempt imputed income, the
    // shares on it are given back: tax 2800, relief 0 and shares 1000 and 400 leave 1400, and
    // imputed shares of 200 and 100 raise that to 1700.
    Money budget =
        e[PeriodBudgetTax] - e[PeriodReliefBudget] - e[PeriodPfrInsurance] - e[PeriodPfrFunded];
    if (e[PeriodExemptImputed] > Money())
        budget += e[PeriodPfrImputedInsurance] + e[PeriodPfrImputedFunded];
    return {n.Doxod,
            n.Divid,
            n.Vigod,
            n.DoxYd,
            n.NadYd,
            n.PriYd,
            budget,
            e[PeriodPfrInsurance],
            e[PeriodPfrFunded],
            e[PeriodFfomsTax] - e[PeriodRelief + kTaxFfoms],
            e[PeriodTfomsTax] - e[PeriodRelief + kTaxTfoms],
            e[PeriodFssTax] - e[PeriodRelief + kTaxFss]};
}

QString ExpProvHeader(const ExpProvPeriod& p) {
    // The days 01 and 27 are fixed. With the default settings and the year 2005 the line is a
    // blank followed by "01.01.2005","27.12.2005","1", and it keeps the comma at its end.
    return QStringLiteral(" ") +
           quoted(QStringLiteral("01.") + StrZero2(p.firstMonth) + QLatin1Char('.') + p.year) +
           QLatin1Char(',') +
           quoted(QStringLiteral("27.") + StrZero2(p.lastMonth) + QLatin1Char('.') + p.year) +
           QLatin1Char(',') + quoted(QString::number(p.fileNumber)) + QLatin1Char(',');
}

QStringList ExpProvLines(const ExpProvAmounts& amounts, const ExpProvAccounts& accounts,
                         const ExpProvPeriod& p, const QString& fio, const QString& tabN) {
    const QString number = quoted(QString::number(p.fileNumber));
    const QString date =
        quoted(QStringLiteral("28.") + StrZero2(p.lastMonth) + QLatin1Char('.') + p.year);
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        // Only zero is skipped; a negative amount still makes a line.
        if (amounts[std::size_t(i)].isZero())
            continue;
        const Account debit = SplitAccount(accounts[kPostings[i].debit]);
        const Account credit = SplitAccount(accounts[kPostings[i].credit]);
        // The index counts from 0, so the tax postings 4 to 6 are 3 to 5 here and the accruals 1
        // to 3 are 0 to 2.
        const bool tax = i >= 3 && i <= 5;
        const bool accrual = i <= 2;
        lines << QStringList{number,
                             date,
                             quoted(debit.account),
                             quoted(debit.sub),
                             quoted(credit.account),
                             quoted(credit.sub),
                             amounts[std::size_t(i)].toString(2),
                             quoted(fio),
                             quoted(tax ? tabN : QString()),
                             quoted(accrual ? tabN : QString()),
                             QString(),
                             QString(),
                             QString(),
                             QString()}
                     .join(QLatin1Char(','));
    }
    return lines;
}

QStringList ExpProvFile(TSpisDModule& module) {
    // A missing setting counts as 0 and so means the summary.
    const bool summary = iniInt("iSum1C", 0) == 0;
    ExpProvPeriod period;
    period.fileNumber = iniInt("iNomerFileGNI", 1);
    period.firstMonth = iniInt("iStartMes", 1);
    period.lastMonth = iniInt("iLastMes", 12);
    period.year = sOtchGod;
    const ExpProvAccounts accounts = ReadExpProvAccounts();
    QStringList lines{ExpProvHeader(period)};

    xbase::Table& spis = module.ApTableSpis.table();
    // The ESN tables are opened before SpisEsnInput is built on the module and closed only after
    // the walk, since the input is used for every person.
    module.OpenBaseForESN();
    SpisEsnInput input(module);
    const EsnSettings esnSettings = CurrentEsnSettings();
    TListBaseESN list;
    ExpProvAmounts totals{};
    ForEachOtchTxtPerson(module, [&](const OtchTxtPerson& p) {
        TRecOneMesESN esn;
        // The last month is passed before the first, as with OneMenAllMes.
        OneMenAllMesESN(input, esnSettings, p.last, p.first, esn, list);
        const ExpProvAmounts amounts = ExpProvSums(p.ndfl, esn);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            totals[i] += amounts[i];
        if (!summary) {
            // The walk keeps the card table on the person being visited, so the name and TAB_N can
            // be read straight from it.
            const QString fio = trimmedField(spis, u"SURNAME") + QLatin1Char(' ') +
                                trimmedField(spis, u"NAME") + QLatin1Char(' ') +
                                trimmedField(spis, u"PATRON");
            lines << ExpProvLines(amounts, accounts, period, fio, trimmedField(spis, u"TAB_N"));
        }
    });
    module.CloseBaseForESN();
    if (summary)
        lines << ExpProvLines(totals, accounts, period, QStringLiteral("Сведения из Мелты  "),
                              QString());
    return lines;
}

bool ExpProvBild(TSpisDModule& module, const QString& path) {
    const QString file = sys::resolvePath(path);
    QByteArray content;
    // Any answer but Yes keeps the old content and puts the new lines behind it. The old content
    // stays as raw bytes; only the new lines go through AnsiToOemStr.
    if (QFileInfo::exists(file) && ui::confirm(QStringLiteral("Обновить или дополнить файл ") +
                                               path + QStringLiteral(". Обновить?")) != ui::Yes) {
        QFile old(file);
        if (!old.open(QIODevice::ReadOnly))
            return notWritten(path);
        content = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return notWritten(path);
    }
    try {
        for (const QString& line : ExpProvFile(module))
            content += AnsiToOemStr(line + QStringLiteral("\r\n"));
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return notWritten(path);
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
        return notWritten(path);
    } catch (const EsnScaleError& e) {
        ui::error(e.message());
        return notWritten(path);
    }
    // QSaveFile writes to a temporary file and replaces the target in commit, so a short write or
    // a failed commit leaves the old file in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        return notWritten(path);
    return true;
}

void ExpProvRun(TSpisDModule& module, QWidget* parent) {
    const QString folder =
        ProgIni ? ProgIni->readString(kMain, QStringLiteral("sPathSoftOut"), sPathProg) : sPathProg;
    QString out = folder;
    // A separator is added only where it is missing: C:\OUT becomes C:\OUT\MeltaExp.txt. An empty
    // folder leaves the bare file name for resolvePath.
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\\')) && !out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('\\');
    out += QStringLiteral("MeltaExp.txt");
    TFormYslExp1C form(parent);
    if (form.exec() != QDialog::Accepted)
        return;
    if (ExpProvBild(module, out))
        ui::information(QStringLiteral("Процедура записи фaйла ") + out +
                        QStringLiteral(" закончена"));
}

}  // namespace melta
