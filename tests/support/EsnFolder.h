#pragma once
// A small working folder for the ESN calculation over real tables: the installed books and
// scales of 2004 and 2005, MELTA.INI with the reporting year, empty year tables with twelve
// FIRMES rows, and the data module over them. Persons and incomes are added by the test.
// Header-only, for the test programs of the calculation and of its windows (link melta_demo).

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "core/TableStructures.h"
#include "demo/InstallationWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <optional>

namespace melta::test {

struct EsnCard {
    QString surname = QStringLiteral("ИВАНОВ");
    QString tabN = QStringLiteral("1");
    QString unic = QStringLiteral("1001");
    QString shop = QStringLiteral("1");
    QDate born = QDate(1970, 5, 1);
    bool man = true;
    QDate dataIn;
    QString skidEsn = QStringLiteral("НЕТ");
    bool noEsn = false;
    int insert = 0;
};

class EsnFolder {
public:
    // The data module is SpisDModule, with SPIS.DBF open; bAutoESN as given.
    explicit EsnFolder(int year, bool autoEsn = false);
    ~EsnFolder();

    QString path() const { return dir_.path(); }
    TSpisDModule& module() { return *SpisDModule; }

    // Appends a card and leaves SPIS.DBF on it; returns its record number.
    std::uint32_t addPerson(const EsnCard& card);
    // An income row of the current card.
    void addIncome(int month, double roubles, const QString& code = {});
    // A MES_ESN row of the current card.
    void addStored(int month, const std::array<double, 6>& taxes);
    // The six taxes of the MES_ESN row of a card and month; nullopt when there is none.
    std::optional<std::array<Money, 6>> stored(const QString& unic, int month);
    int storedRowCount();
    void setFirmes(int month, bool rachEsn, bool tarif);
    void goToCard(std::uint32_t recNo);

private:
    QTemporaryDir dir_;
};

inline EsnFolder::EsnFolder(int year, bool autoEsn) {
    SpisDModule.reset();
    ResetCommVar();
    demo::InstallationWriter writer(dir_.path(), {2004, 2005});
    writer.writeAll();
    {
        ini::IniFile ini(sys::resolvePath(dir_.path(), QStringLiteral("MELTA.INI")));
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), year - 1998);
        ini.writeBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), autoEsn);
    }
    OpenProgramSettings(dir_.path());
    const QString yearDir = tableFolderPath(TableFolder::Year, year);
    const TableStructures& all = TableStructures::builtIn();
    for (const char* name : {"SPIS", "DOXOD", "MES_ESN", "FIRMES"}) {
        const TableStructure& s = all.get(QString::fromLatin1(name));
        writer.writeEmptyTable(s, yearDir + s.file);
    }
    SpisDModule = std::make_unique<TSpisDModule>();
    module().FirMes12();
    module().ApTFirMes.close();
    module().ApTableSpis.open();
}

inline EsnFolder::~EsnFolder() {
    SpisDModule.reset();
    ResetCommVar();
}

inline std::uint32_t EsnFolder::addPerson(const EsnCard& c) {
    xbase::Table& t = module().ApTableSpis.table();
    t.append();
    t.setString(u"SURNAME", c.surname);
    t.setString(u"TAB_N", c.tabN);
    t.setString(u"UNIC", c.unic);
    t.setString(u"SHOP", c.shop);
    t.setDate(u"DAT_BORN", c.born);
    t.setBool(u"MAN", c.man);
    t.setDate(u"DATA_IN", c.dataIn);
    t.setString(u"SKID_ESN", c.skidEsn);
    t.setBool(u"NO_ESN", c.noEsn);
    t.setInteger(u"INSERT", c.insert);
    t.post();
    return t.recNo();
}

inline void EsnFolder::goToCard(std::uint32_t recNo) {
    module().ApTableSpis.table().goTo(recNo);
}

inline void EsnFolder::addIncome(int month, double roubles, const QString& code) {
    TableComponent& dox = module().ApTDoxod;
    dox.open();
    xbase::Table& t = dox.table();
    t.append();  // the person's names and UNIC from the card
    t.setBool(u"YES_DOX", true);
    t.setInteger(u"MES", month);
    t.setMoney(u"SUMMA", Money::fromDouble(roubles));
    t.setString(u"KOD_ESN_SK", code);
    t.post();
}

inline void EsnFolder::addStored(int month, const std::array<double, 6>& taxes) {
    TableComponent& c = module().ApTMesESN;
    c.open();
    xbase::Table& t = c.table();
    t.append();
    t.setInteger(u"MES", month);
    static const char16_t* const kFields[6] = {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES",
                                               u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"};
    for (int i = 0; i < 6; ++i) {
        t.setMoney(QStringView(kFields[i]), Money::fromDouble(taxes[i]));
    }
    t.post();
}

inline std::optional<std::array<Money, 6>> EsnFolder::stored(const QString& unic, int month) {
    TableComponent& c = module().ApTMesESN;
    c.open();
    xbase::Table& t = c.table();
    if (!t.seek(PadR(unic, 8) + QString::asprintf("%2d", month))) {
        return std::nullopt;
    }
    return std::array<Money, 6>{t.asMoney(u"N_PF_MES"), t.asMoney(u"N_FM_MES"),
                                t.asMoney(u"N_TM_MES"), t.asMoney(u"N_FS_MES"),
                                t.asMoney(u"STR_PF_M"), t.asMoney(u"NAK_PF_M")};
}

inline int EsnFolder::storedRowCount() {
    TableComponent& c = module().ApTMesESN;
    c.open();
    return static_cast<int>(c.table().liveCount());
}

inline void EsnFolder::setFirmes(int month, bool rachEsn, bool tarif) {
    TableComponent& c = module().ApTFirMes;
    const bool wasOpen = c.active();
    c.open();
    xbase::Table& t = c.table();
    t.goTo(static_cast<std::uint32_t>(month));
    t.edit();
    t.setBool(u"RACH_ESN", rachEsn);
    t.setBool(u"TARIF", tarif);
    t.post();
    if (!wasOpen) {
        c.close();
    }
}

}  // namespace melta::test
