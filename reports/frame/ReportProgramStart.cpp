/*
 * Turns the command line into one call of the given runner. The first word is looked up in a fixed
 * key table, and for keys that need it the second word must be a record number; the runner is
 * called only after both checks have passed. A failed check shows a message and returns its own
 * exit code. The same table also gives ReportEntries.cpp its entry names and captions.
 */
#include "reports/frame/ReportProgramStart.h"

#include "platform/ui/MessageBox.h"

#include <QRegularExpression>

#include <cstdio>

namespace melta {

// Each row holds the key, whether a record number must follow it, the entry name for the dispatch
// and the caption for messages. Keys must stay distinct, since the start runs every row that
// matches. The table is built once and stays unchanged, so references and pointers into it remain
// valid until the program ends.
const std::vector<ReportKeyInfo>& ReportKeys() {
    static const std::vector<ReportKeyInfo> keys = {
        {QStringLiteral("AVESNN"), false, QStringLiteral("ReportAvEsnN"),
         QStringLiteral("Расчет авансовых платежей по ЕСН (упрощенная форма)")},
        {QStringLiteral("AVESN"), false, QStringLiteral("ReportAvEsn"),
         QStringLiteral("Расчет авансовых платежей по ЕСН")},
        {QStringLiteral("VSPOM"), false, QStringLiteral("ReportVspom"),
         QStringLiteral("Ведомость ЕСН по лицам")},
        {QStringLiteral("VSPOMNDFL"), false, QStringLiteral("ReportVspomNdfl"),
         QStringLiteral("Ведомость НДФЛ по лицам")},
        {QStringLiteral("VSPOMNALOGI"), false, QStringLiteral("ReportVspomNalogi"),
         QStringLiteral("Ведомость задолженности по налогам")},
        {QStringLiteral("ANKEDIT"), true, QStringLiteral("AnkEditOne"),
         QStringLiteral("Анкетные данные лица")},
        {QStringLiteral("ANKREP"), false, QStringLiteral("AnkReport"),
         QStringLiteral("Анкеты АДВ-1, АДВ-2, АДВ-3")},
        {QStringLiteral("AVPFN"), false, QStringLiteral("ReportAvPfN"),
         QStringLiteral("Расчет авансовых платежей в ПФР (упрощенная форма)")},
        {QStringLiteral("AVPF"), false, QStringLiteral("ReportAvPf"),
         QStringLiteral("Расчет авансовых платежей в ПФР")},
        {QStringLiteral("SZV4A"), false, QStringLiteral("ReportSzv4A"),
         QStringLiteral("Индивидуальные сведения СЗВ-4")},
        {QStringLiteral("SZV4P"), true, QStringLiteral("ReportSzv4P"),
         QStringLiteral("Индивидуальные сведения СЗВ-4 одного лица")},
        {QStringLiteral("SPISSZV4"), false, QStringLiteral("ReportSpisSzv4"),
         QStringLiteral("Опись документов СЗВ-4")},
        {QStringLiteral("SZV2B"), false, QStringLiteral("ReportSzv2B"),
         QStringLiteral("Форма СЗВ-2Б")},
        {QStringLiteral("ADV11R"), false, QStringLiteral("ReportAdv11R"),
         QStringLiteral("Ведомость АДВ-11")},
        {QStringLiteral("ADV11EF"), false, QStringLiteral("ReportAdv11EF"),
         QStringLiteral("Ведомость АДВ-11 (заполнение формы)")},
        {QStringLiteral("DECLESN"), false, QStringLiteral("RunDeclEsn"),
         QStringLiteral("Декларация по ЕСН")},
        {QStringLiteral("DECLPF"), false, QStringLiteral("RunDeclPf"),
         QStringLiteral("Декларация по страховым взносам в ПФР")},
        {QStringLiteral("SPIS"), false, QStringLiteral("ReportSpisPF"),
         QStringLiteral("Список лиц, сведения о которых не представлены")},
        {QStringLiteral("LGOTSPIS"), false, QStringLiteral("ReportLgotSpis"),
         QStringLiteral("Список лиц с льготным стажем")},
        {QStringLiteral("KART"), false, QStringLiteral("ReportKartPF"),
         QStringLiteral("Регистрационная карточка")},
        {QStringLiteral("IMPORTNDFL02"), false, QStringLiteral("ImportNdfl02"),
         QStringLiteral("Прием файла сведений о доходах")},
        {QStringLiteral("ANK2DBF"), false, QStringLiteral("ImportAnk2Dbf"),
         QStringLiteral("Прием файла анкет")},
        {QStringLiteral("KVITOK"), false, QStringLiteral("ReportKvitok"),
         QStringLiteral("Расчетный листок")},
        {QStringLiteral("KARTESN"), true, QStringLiteral("ReportKartEsn"),
         QStringLiteral("Индивидуальная карточка ЕСН")},
        {QStringLiteral("KARTESNVM"), true, QStringLiteral("ReportKartEsnVm"),
         QStringLiteral("Индивидуальная карточка ЕСН по режимам")},
        {QStringLiteral("KARTESNALL"), false, QStringLiteral("ReportKartEsnAll"),
         QStringLiteral("Сводная карточка ЕСН")},
        {QStringLiteral("FSS"), false, QStringLiteral("ReportFss4Wrap"),
         QStringLiteral("Расчетная ведомость ФСС-4")},
    };
    return keys;
}

// The comparison is exact and case-sensitive: "AVESN" is found, while "avesn" and "AVESNX" are
// not. An empty key matches no row and gives null, like an unknown one.
const ReportKeyInfo* FindReportKey(const QString& key) {
    for (const ReportKeyInfo& info : ReportKeys()) {
        if (info.key == key) {
            return &info;
        }
    }
    return nullptr;
}

// The arguments must come without the program name, because the first word is taken as the key.
CommandLine ParseCommandLine(const QStringList& arguments) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Joining before splitting makes the quoting irrelevant: the single argument "KARTESN 15" and
    // the two arguments "KARTESN" and "15" both give key KARTESN and second word 15. Empty
    // arguments vanish, and words after the second are ignored.
    const QStringList words = arguments.join(QLatin1Char(' ')).split(blanks, Qt::SkipEmptyParts);
    CommandLine line;
    if (!words.isEmpty()) {
        line.key = words.at(0);
    }
    // With a single word, second stays unset, which the start treats like a malformed number if
    // the key needs one.
    if (words.size() > 1) {
        line.second = words.at(1);
    }
    return line;
}

// Accepts decimal digits with an optional sign: "15" gives 15, "+7" gives 7 and "-3" gives -3,
// while "12a" and an empty text give no value. The range is not checked against any table.
std::optional<int> ParseRecordNumber(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch()) {
        return std::nullopt;
    }
    // The pattern puts no limit on the number of digits, so "99999999999" passes it; toInt then
    // reports the overflow through ok, and the result is empty.
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Returns 0 once the entry has run, whatever the entry itself reported to the user; the other two
// codes mean that no entry was started.
int ReportProgramStart(const QStringList& arguments, const RunEntry& run) {
    const CommandLine line = ParseCommandLine(arguments);
    // Tested before the loop below, which would otherwise pass over an unknown key silently and
    // return 0.
    if (FindReportKey(line.key) == nullptr) {
        const QString start = QStringLiteral(
            "Программа отчетов запускается из программы \"Мелта\" пунктом меню отчета.");
        const QString text =
            line.key.isEmpty()
                ? QStringLiteral("В командной строке нет ключа отчета. ") + start
                : QStringLiteral("Неизвестный ключ отчета \"%1\". ").arg(line.key) + start;
        // Also for a start from a terminal.
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        // Flushed before the message box, so that a terminal shows the text while the box is still
        // waiting to be closed.
        std::fflush(stderr);
        ui::error(text);
        return kUnknownKeyExit;
    }
    // Each key is tested in turn; the keys are distinct, so at most one entry runs.
    for (const ReportKeyInfo& info : ReportKeys()) {
        if (line.key != info.key) {
            continue;
        }
        // Keys that take no number run with 0, and a second word is then ignored: "SPIS 5" runs
        // like "SPIS".
        int number = 0;
        if (info.takesNumber) {
            // A missing second word and one that is not a whole number end the same way; the
            // message quotes what was received, as an empty text when there was nothing.
            const std::optional<int> parsed =
                line.second ? ParseRecordNumber(*line.second) : std::nullopt;
            if (!parsed) {
                ui::error(QStringLiteral("Отчет \"%1\" не построен: в командной строке после "
                                         "ключа %2 нет номера записи карточки (получено: \"%3\").")
                              .arg(info.caption, info.key, line.second.value_or(QString())));
                // Leaves before the runner is called, so a form for one person does not start with
                // a made-up record number.
                return kBadNumberExit;
            }
            number = *parsed;
        }
        run(info, number);
    }
    return 0;
}

}  // namespace melta
