/*
 * Prepares a complete installation in a temporary folder and offers short calls that fill and read
 * its tables for the tax calculation. The constructor writes the files, adjusts the settings,
 * empties the year tables and only then creates the global data module. Income and stored tax rows
 * belong to the card SPIS.DBF stands on, so addPerson or goToCard comes before addIncome and
 * addStored.
 */
#include "EsnFolder.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/TableStructures.h"
#include "demo/InstallationWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

namespace melta::test {

using xbase::Table;

EsnFolder::EsnFolder(int year, bool autoEsn) {
    // A module left from an earlier test goes first, before the globals it was using are reset.
    SpisDModule.reset();
    ResetCommVar();
    demo::InstallationWriter writer(dir_.path(), {2004, 2005});
    writer.writeAll();
    {
        // The inner block ends the settings object before OpenProgramSettings reads the same
        // folder.
        ini::IniFile ini(sys::resolvePath(dir_.path(), QStringLiteral("MELTA.INI")));
        // The year is stored as its distance from 1998: 2004 becomes 6 and 2005 becomes 7.
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), year - 1998);
        ini.writeBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), autoEsn);
    }
    OpenProgramSettings(dir_.path());
    const QString yearDir = tableFolderPath(TableFolder::Year, year);
    const TableStructures& all = TableStructures::builtIn();
    // Written after writeAll, so these four tables start empty whatever it put there.
    for (const char* name : {"SPIS", "DOXOD", "MES_ESN", "FIRMES"}) {
        const TableStructure& s = all.get(QString::fromLatin1(name));
        writer.writeEmptyTable(s, yearDir + s.file);
    }
    SpisDModule = std::make_unique<TSpisDModule>();
    // Gives FIRMES its twelve rows, which setFirmes later finds by record number.
    module().FirMes12();
    module().ApTFirMes.close();
    module().ApTableSpis.open();
}

// The module is destroyed before the globals, and both before dir_ removes the files.
EsnFolder::~EsnFolder() {
    SpisDModule.reset();
    ResetCommVar();
}

// The card's UNIC replaces the one drawn at append. Nothing here refuses a duplicate, and EsnCard
// defaults to 1001, so a test with several persons must give each its own, or stored() cannot tell
// them apart.
std::uint32_t EsnFolder::addPerson(const EsnCard& c) {
    Table& t = module().ApTableSpis.table();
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

void EsnFolder::goToCard(std::uint32_t recNo) {
    module().ApTableSpis.table().goTo(recNo);
}

void EsnFolder::addIncome(int month, double roubles, const QString& code) {
    TableComponent& dox = module().ApTDoxod;
    dox.open();
    Table& t = dox.table();
    t.append();  // the person's names and UNIC from the card
    t.setBool(u"YES_DOX", true);
    t.setInteger(u"MES", month);
    t.setMoney(u"SUMMA", Money::fromDouble(roubles));
    t.setString(u"KOD_ESN_SK", code);
    t.post();
}

void EsnFolder::addStored(int month, const std::array<double, 6>& taxes) {
    TableComponent& c = module().ApTMesESN;
    c.open();
    Table& t = c.table();
    t.append();
    t.setInteger(u"MES", month);
    // The order matches the array returned by stored(), so taxes[4] written to STR_PF_M comes back
    // at index 4. Change both together.
    static const char16_t* const kFields[6] = {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES",
                                               u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"};
    for (int i = 0; i < 6; ++i) {
        t.setMoney(QStringView(kFields[i]), Money::fromDouble(taxes[i]));
    }
    t.post();
}

std::optional<std::array<Money, 6>> EsnFolder::stored(const QString& unic, int month) {
    TableComponent& c = module().ApTMesESN;
    c.open();
    Table& t = c.table();
    // The key is UNIC padded to eight characters plus the month in two: "1001" and 3 give "1001",
    // four blanks and " 3". Without the padding the month would fall in the wrong place.
    if (!t.seek(PadR(unic, 8) + QString::asprintf("%2d", month))) {
        return std::nullopt;
    }
    return std::array<Money, 6>{t.asMoney(u"N_PF_MES"), t.asMoney(u"N_FM_MES"),
                                t.asMoney(u"N_TM_MES"), t.asMoney(u"N_FS_MES"),
                                t.asMoney(u"STR_PF_M"), t.asMoney(u"NAK_PF_M")};
}

int EsnFolder::storedRowCount() {
    TableComponent& c = module().ApTMesESN;
    c.open();
    return static_cast<int>(c.table().liveCount());
}

void EsnFolder::setFirmes(int month, bool rachEsn, bool tarif) {
    TableComponent& c = module().ApTFirMes;
    const bool wasOpen = c.active();
    c.open();
    Table& t = c.table();
    // The month serves as the record number, so it must be from 1 to 12.
    t.goTo(static_cast<std::uint32_t>(month));
    t.edit();
    t.setBool(u"RACH_ESN", rachEsn);
    t.setBool(u"TARIF", tarif);
    t.post();
    // Leaves the table open for a caller who had it open, though now standing on the changed
    // month.
    if (!wasOpen) {
        c.close();
    }
}

}  // namespace melta::test
