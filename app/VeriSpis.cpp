/*
 * Checks cards, their sums and the organisation's particulars and tells the user the outcome. A
 * check is a function returning true when it found remarks; card checks concern the row the cards'
 * table stands on. A single check goes through runOne, which shows its protocol. A check of all
 * cards goes through walkCards, which marks each card; where a common protocol is wanted,
 * protocolStart begins it, checkInto collects each check by way of tmp.txt and offerProtocol
 * closes with the result. guarded turns the expected errors into messages.
 */
#include "app/VeriSpis.h"

#include "app/CheckFirma.h"
#include "app/checks/CheckKart.h"
#include "app/checks/CheckNdflKart.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_Lib.h"
#include "core/M_LibTables.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormPeriod.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>

namespace melta {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString programFile(const char* name) {
    return sys::resolvePath(sys::programFolder(), QString::fromLatin1(name));
}

xbase::Table& cards(const VeriContext& c) {
    return c.spis.ApTableSpis.table();
}

QDate today(const VeriContext& c) {
    return c.today ? c.today() : QDate::currentDate();
}

QString surname(const VeriContext& c) {
    return cards(c).asString(u"SURNAME").trimmed();
}

// Falls back to month 12, both without ProgIni and when the key is absent.
int lastMes() {
    return ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), 12)
                   : 12;
}

// Runs a task, showing the failures of the tables and of the protocol file.
template <class F>
void guarded(F task) {
    // Only these three kinds are turned into messages; another exception passes on to the caller.
    try {
        task();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const TextFileError& e) {
        ui::error(e.message());
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
    }
}

// The classifier open while the check runs, closed again however it ends.
class KladrOpen {
public:
    // Opened in the constructor and closed in the destructor, so an error thrown by a check closes
    // the classifier before guarded shows the message.
    explicit KladrOpen(TDModSprav& sprav) : sprav_(sprav) { OpenKladr(sprav_, true); }
    ~KladrOpen() { sprav_.CloseKladrTables(); }
    KladrOpen(const KladrOpen&) = delete;
    KladrOpen& operator=(const KladrOpen&) = delete;

private:
    TDModSprav& sprav_;
};

// One card's check into the protocol; shown when it had remarks, else the message.
void runOne(const VeriContext& c, const std::function<bool()>& check, const QString& clean) {
    const QString path = programFile("LastOtch.txt");
    if (MakeTxtFile(check, path))
        ViewTxtFile(path, c.parent);
    else
        ui::information(clean);
}

// INSERT becomes 1 for a clean card and 0 for one with remarks, overwriting the result of an
// earlier check. Posted at once, so each card's mark is written before the walk moves on.
void setMark(xbase::Table& t, bool clean) {
    t.edit();
    t.setInteger(u"INSERT", clean ? 1 : 0);
    t.post();
}

// Every card from the first in list order: the check, then its mark. Returns the count of
// cards with remarks.
int walkCards(const VeriContext& c, const std::function<bool()>& check) {
    xbase::Table& t = cards(c);
    int count = 0;
    // The check must leave the table on its card, since setMark writes to whatever row is current.
    // The walk ends at eof and does not return to the card it started from.
    for (t.first(); !t.eof(); t.skip()) {
        const bool faults = check();
        if (faults)
            ++count;
        setMark(t, !faults);
    }
    return count;
}

void protocolStart(const QString& title) {
    const QString last = programFile("LastOtch.txt");
    const QString tmp = programFile("tmp.txt");
    for (const QString& f : {tmp, last})
        if (QFile::exists(f)) {
            // The owner's write permission is added to those the file has. The result is not
            // looked at: a file that still cannot be removed ends the task with TextFileError.
            QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner);
            if (!QFile::remove(f))
                throw TextFileError(QStringLiteral("Не удается удалить файл ") + f);
        }
    if (!FileAddLnOem({}, last, false) ||
        !FileAddLnOem(QString(10, QLatin1Char(' ')) + title + kCrLf, last, true) ||
        !FileAddLnOem(QStringLiteral("  ") + kCrLf, last, true))
        throw TextFileError(QStringLiteral("Не удается создать файл ") + last);
}

// The check into tmp.txt; with remarks, the separator (unless told not to) and tmp.txt are
// appended to the protocol.
bool checkInto(const std::function<bool()>& check, bool separator) {
    const QString last = programFile("LastOtch.txt");
    const QString tmp = programFile("tmp.txt");
    // Each check writes to tmp.txt first, so a clean card adds nothing to the common protocol, not
    // even a separator.
    const bool faults = MakeTxtFile(check, tmp);
    if (!faults)
        return false;
    if ((separator && !FileAddLnOem(QString(20, QLatin1Char('-')) + kCrLf, last, true)) ||
        !AddFileToFile(last, tmp))
        throw TextFileError(QStringLiteral("Не удается дописать файл ") + last);
    return true;
}

bool firmaCheck(const VeriContext& c) {
    xbase::Table& firma = c.spis.ApTFirma.table();
    if (!c.spis.ApTFirma.active())
        c.spis.ApTFirma.open();
    firma.first();
    return CheckFirma(firma);
}

// The end of a protocol over all cards: "Нет замечаний." when clean, else the count and the
// offer to show the protocol.
void offerProtocol(const VeriContext& c, bool clean, const QString& lead, int count) {
    // clean is passed apart from count because the organisation may have remarks when no card has:
    // the protocol is then offered with a count of 0.
    if (clean) {
        ui::information(QStringLiteral("Нет замечаний."));
        return;
    }
    if (ui::warning(lead + QString::number(count) +
                        QStringLiteral(" карточках. Они будут указаны тонким шрифтом. "
                                       "Показать протокол?"),
                    ui::Yes | ui::No) == ui::Yes)
        ViewTxtFile(programFile("LastOtch.txt"), c.parent);
}

}  // namespace

bool VeriESNOneCallback() {
    // The month is read after PeriodBild returns, so a value stored meanwhile is the one used.
    PeriodBild(false, false);
    return VeriESNCard(lastMes());
}

void VeriOneKart(const VeriContext& c) {
    if (cards(c).eof())
        return;
    // The answer is not used; the check runs whichever button closes the message.
    ui::information(QStringLiteral("Будет проверена карточка ") + surname(c), ui::Yes | ui::Help,
                    21);
    guarded([&] {
        KladrOpen kladr(c.sprav);
        runOne(
            c, [&] { return CheckKart(cards(c), c.sprav, today(c)); },
            QStringLiteral("По карточке ") + surname(c) + QStringLiteral(" нет замечаний"));
    });
}

void VeriNdflOne(const VeriContext& c) {
    if (cards(c).eof())
        return;
    guarded([&] {
        runOne(
            c, [&] { return CheckNdflKart(c.spis); },
            surname(c) + QStringLiteral(". По суммам НДФЛ нет замечаний"));
    });
}

void VeriEsnOne(const VeriContext& c) {
    if (cards(c).eof())
        return;
    ui::information(QStringLiteral("Будут проверены суммы ЕСН на карточке ") + surname(c),
                    ui::Yes | ui::Help, 25);
    guarded([&] {
        runOne(c, VeriESNOneCallback, surname(c) + QStringLiteral(". По суммам ЕСН нет замечаний"));
    });
}

void VeriFirmaRun(const VeriContext& c) {
    guarded([&] {
        runOne(
            c, [&] { return firmaCheck(c); },
            QStringLiteral("Нет замечаний к заполнению реквизитов организации"));
    });
}

void VeriAllKart(const VeriContext& c) {
    if (ui::confirm(QStringLiteral("Проверить все карточки?")) != ui::Yes)
        return;
    guarded([&] {
        int count = 0;
        {
            // The inner block closes the classifier before the message waits for the user.
            KladrOpen kladr(c.sprav);
            count = walkCards(c, [&] { return CheckKart(cards(c), c.sprav, today(c)); });
        }
        ui::information(QStringLiteral("Выявлены замечания в ") + QString::number(count) +
                        QStringLiteral(" карточках. Они указаны тонким шрифтом."));
    });
}

void VeriNdflAll(const VeriContext& c) {
    guarded([&] {
        protocolStart(QStringLiteral("Протокол проверки сумм НДФЛ для всех"));
        const int count =
            walkCards(c, [&] { return checkInto([&] { return CheckNdflKart(c.spis); }, true); });
        offerProtocol(c, count == 0, QStringLiteral("Выявлены ошибки по НДФЛ в "), count);
    });
}

void VeriCommon(const VeriContext& c) {
    if (ui::confirm(QStringLiteral("Проверить все карточки и все суммы?")) != ui::Yes)
        return;
    guarded([&] {
        int count = 0;
        bool firmaFaults = false;
        {
            KladrOpen kladr(c.sprav);
            protocolStart(QStringLiteral("Протокол проверки карточек и сумм НДФЛ"));
            // Comes before the cards and without a separator, as it stands directly under the
            // title.
            firmaFaults = checkInto([&] { return firmaCheck(c); }, false);
            // Both checks run for each card, as their results are stored before they are joined. A
            // card failing both is counted once.
            count = walkCards(c, [&] {
                const bool kart =
                    checkInto([&] { return CheckKart(cards(c), c.sprav, today(c)); }, true);
                // With remarks from CheckKart the line of dashes is already written, and the NDFL
                // remarks follow under it. If CheckKart was clean, !kart is true and the line is
                // written here.
                const bool ndfl = checkInto([&] { return CheckNdflKart(c.spis); }, !kart);
                return kart || ndfl;
            });
        }
        offerProtocol(c, count == 0 && !firmaFaults, QStringLiteral("Выявлены ошибки в "), count);
    });
}

void VeriEsnAll(const VeriContext& c) {
    // Without ProgIni the calculation counts as not automatic and the check goes on.
    const bool autoEsn =
        ProgIni && ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), false);
    if (autoEsn) {
        ui::information(
            QStringLiteral("Проверка расчета ЕСН отменена. В программе расчет ЕСН "
                           "настроен в автоматическом режиме."));
        return;
    }
    PeriodBild(false, false);
    // Read once, so every card is checked with the same month.
    const int last = lastMes();
    guarded([&] {
        const int count = walkCards(c, [&] { return VeriESNCard(last); });
        ui::information(QStringLiteral("В ") + QString::number(count) +
                        QStringLiteral(" карточках выявлены ошибки расчета ЕСН. Карточки "
                                       "отмечены тонким шрифтом."));
    });
}

}  // namespace melta
