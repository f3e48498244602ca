/*
 * Opens, closes and re-indexes the program's tables as one set through the two data modules.
 * OpenAllBase is the main path: it sets the spis tables, then two sprav books if that module is
 * there, and calls OpenSprNtx before SPIS is set last. OpenAllBase and OpenSprNtx need spis to be
 * set, while sprav may be null. DataModuleTables wraps this for the launcher: it checks the
 * pointers first, and a card number taken before closeAll can be given back to goToCard after
 * reopen.
 */
#include "core/M_LibTables.h"

#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_Lib.h"
#include "core/SpisDModule.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>

namespace melta {
namespace {

// Opening a book that is open opens it anew.
void setBook(TableComponent& book, bool open) {
    book.close();
    if (open)
        book.open();
}

// Reopens a book read-only with its index file in tabl\, attached when it exists.
void reopenReadOnly(TableComponent& book, const char* index) {
    // Mode and index list are set while the book is closed, so that the open below takes both.
    book.close();
    book.setOpenMode(xbase::OpenMode::ReadOnly);
    book.setIndexFiles({{QString::fromLatin1(index),
                         {},
                         false,
                         IndexBuild::AttachIfPresent,
                         QStringLiteral("tabl\\")}});
    book.open();
}

}  // namespace

void OpenAllBase(const DataModules& m, bool open) {
    TSpisDModule& s = *m.spis;
    for (TableComponent* t : {&s.ApTDoxod, &s.ApTYder, &s.ApTMes, &s.ApTFirma, &s.ApTDoxGr,
                              &s.ApTYdGr, &s.ApTVich, &s.ApTShop})
        t->setActive(open);
    if (m.sprav) {
        setBook(m.sprav->ApTM_Punkt, open);
        setBook(m.sprav->ApTM_Street, open);
    }
    s.ApTInval.setActive(open);
    // Not tied to the flag: a call with false still ends with these books open, so closing them
    // too takes CloseAllApTable.
    OpenSprNtx(m);
    s.OpenBaseForPF();
    s.ApTableSpis.setActive(open);
}

void OpenSprNtx(const DataModules& m) {
    if (m.sprav) {
        reopenReadOnly(m.sprav->ApTableSprDok, "spr_dok.ntx");
        reopenReadOnly(m.sprav->ApTTpStreet, "short.ntx");
        reopenReadOnly(m.sprav->ApTabCountry, "state.ntx");
    }
    TSpisDModule& s = *m.spis;
    s.OpenTableNtx(s.ApTVidDox, QStringLiteral("vid_dox.ntx"));
    s.OpenTableNtx(s.ApTVidSkid, QStringLiteral("vid_skid.ntx"));
    s.OpenTableNtx(s.ApTVidVich, QStringLiteral("vid_vich.ntx"));
    s.OpenTableNtx(s.ApTVid_Vpl, QStringLiteral("vid_vpl.ntx"), QStringLiteral("spr_vpl.ntx"));
}

void OpenKladr(TDModSprav& sprav, bool open) {
    if (open)
        sprav.OpenKladrTables();
    else
        sprav.CloseKladrTables();
}

void CloseAllApTable(TSpisDModule& spis) {
    for (TableComponent* t : spis.components())
        t->close();
}

// Names its books by hand, unlike the spis overload, which walks components(); a book added to the
// module must be added to this list to be closed here.
void CloseAllApTable(TDModSprav& sprav) {
    for (TableComponent* b :
         {&sprav.ApTableSprDok, &sprav.ApTabCountry, &sprav.ApTTpStreet, &sprav.ApTM_Punkt,
          &sprav.ApTM_Street, &sprav.ApTK_Punkt, &sprav.ApTK_Dist, &sprav.ApTK_Reg,
          &sprav.ApTK_Street, &sprav.ApTK_House, &sprav.ApTTerr, &sprav.ApTYslTr, &sprav.ApTSprStaj,
          &sprav.ApTVisl, &sprav.ApTDopStaj})
        b->close();
}

void ReattachNtx(xbase::Table& table, const QString& index1, const QString& index2,
                 const QString& index3) {
    table.closeIndexes();
    // Empty names and absent files are skipped, so order numbers follow the files found, not the
    // argument positions: with index1 absent and index2 present, order 1 below is index2.
    for (const QString& name : {index1, index2, index3}) {
        if (name.isEmpty())
            continue;
        const QString path = sys::resolvePath(name);
        if (QFileInfo(path).isFile())
            table.attachIndex(path);
    }
    if (table.indexCount() > 0)
        table.setOrder(1);
}

int DelAllNtx() {
    int failed = 0;
    for (const QString& folder : {sPathWorkGod, QStringLiteral("work\\"), QStringLiteral("tabl\\"),
                                  QStringLiteral("ank\\")}) {
        const QString path = sys::resolvePath(folder);
        if (!QFileInfo(path).isDir())
            continue;
        // Starts at zero for each folder, so 2 files left in one and 1 in another add up to 3.
        int notRemoved = 0;
        DelFilesMask(path, QStringLiteral("*.ntx"), nullptr, &notRemoved);
        failed += notRemoved;
    }
    return failed;
}

void StavkiESN(TSpisDModule& spis, Money& rate00, Money& rate03, Money& rate02, Money& rate01) {
    TableComponent& tesn = spis.ApTTESN;
    // A table that was open stays open, but on whatever row the last seek below leaves it.
    const bool wasOpen = tesn.active();
    tesn.open();
    xbase::Table& t = tesn.table();
    auto rateOf = [&t](const char* scale) {
        // A scale without a row gives a zero rate, not an error.
        return t.seek(QString::fromLatin1(scale)) ? t.asMoney(u"PROC") : Money();
    };
    rate00 = rateOf("00");
    rate03 = rateOf("03");
    rate02 = rateOf("02");
    rate01 = rateOf("01");
    if (!wasOpen)
        tesn.close();
}

void DataModuleTables::closeAll() {
    if (modules_.spis)
        CloseAllApTable(*modules_.spis);
    if (modules_.sprav)
        CloseAllApTable(*modules_.sprav);
}

void DataModuleTables::reopen() {
    if (modules_.spis)
        OpenAllBase(modules_, true);
}

std::uint32_t DataModuleTables::currentCard() const {
    // 0 means no card: no module, a closed table or a position past the last row. goToCard ignores
    // 0, so the pair needs no check in between.
    if (!modules_.spis || !modules_.spis->ApTableSpis.active())
        return 0;
    const xbase::Table& t = modules_.spis->ApTableSpis.table();
    return t.eof() ? 0 : t.recNo();
}

void DataModuleTables::goToCard(std::uint32_t recNo) {
    if (modules_.spis && modules_.spis->ApTableSpis.active() && recNo > 0)
        modules_.spis->ApTableSpis.table().goTo(recNo);
}

}  // namespace melta
