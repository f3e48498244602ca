#pragma once
// TSpisDModule: every table of the reporting year and the reference books the calculations
// need, each a table component over a dBASE file with its NTX indexes. The module decides
// the folder of each table (the year folder sPathWorkGod, "tabl\" for the books and the
// organisation, "work\" for the tables common to all years), builds a missing index from its
// key when a table opens, fills the defaults of new rows and provides the computed and
// looked-up display fields of the grids.
//
// Creating the module makes the year folder when it is missing and sets sPathWorkGod; no
// table is open afterwards. Which tables are open when is the callers' business (the table
// switch, the ESN and PF pairs below, the data preparation). Folders of the components whose
// place is "set by the user" (the reception views, another year's cards, 1997, the scratch
// table) are set by that user before the open. A missing table file makes its open fail with
// the engine's error.
//
// Two rules keep persons and years apart: a new card's UNIC is drawn until neither this
// year's cards nor the jobs and experience of earlier years (work\RAB.DBF, work\STAJ.DBF)
// hold it (NewCardUnic, for every place that gives a card its UNIC); and the scale indexes
// tabl\TESN.ntx and tabl\T_PFR.ntx, one file for the table of whichever year is open, are
// built anew at every open of those tables.

#include "core/DataSource.h"
#include "core/NewUnic.h"
#include "core/TableComponent.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace melta {

// The place new cards receive: [Main] sHomeRegion, sHomeTown, sHomeKladr of MELTA.INI.
struct HomePlace {
    QString region;  // KOD_REGION, 2 characters
    QString town;    // DISTRICT, TOWN and PUNKT
    QString kladr;   // CODE_DIS and CODE_PUNKT, 13 digits
};
// Read from ProgIni; empty values when it is not open.
HomePlace ReadHomePlace();

class TSpisDModule {
public:
    // The creation step: throws XbaseError when the year folder cannot be made. The random
    // source draws the UNIC of new cards.
    explicit TSpisDModule(UnicRandom random = defaultUnicRandom());
    TSpisDModule(const TSpisDModule&) = delete;
    TSpisDModule& operator=(const TSpisDModule&) = delete;
    ~TSpisDModule();  // every table closed

    TableComponent ApTableSpis{"ApTableSpis"};
    TableComponent ApTDoxod{"ApTDoxod"};
    TableComponent ApTVich{"ApTVich"};
    TableComponent ApTDoxGr{"ApTDoxGr"};
    TableComponent ApTVpl{"ApTVpl"};
    TableComponent ApTPostDox{"ApTPostDox"};
    TableComponent ApTMes{"ApTMes"};
    TableComponent ApTPostSpi{"ApTPostSpi"};
    TableComponent ApTFirma{"ApTFirma"};
    TableComponent ApTVidDox{"ApTVidDox"};
    TableComponent ApTVidSkid{"ApTVidSkid"};
    TableComponent ApTVidVich{"ApTVidVich"};
    TableComponent ApTVidNew{"ApTVidNew"};
    TableComponent ApTVid_Vpl{"ApTVid_Vpl"};
    TableComponent ApTStaj{"ApTStaj"};
    TableComponent ApTMesESN{"ApTMesESN"};
    TableComponent ApTTESN{"ApTTESN"};
    TableComponent ApTT_PFR{"ApTT_PFR"};
    TableComponent ApTFirMes{"ApTFirMes"};
    TableComponent ApTShop{"ApTShop"};
    TableComponent ApTSzvk{"ApTSzvk"};
    TableComponent ApTSzvkStaj{"ApTSzvkStaj"};
    TableComponent ApTInval{"ApTInval"};
    TableComponent ApTSprYder{"ApTSprYder"};
    TableComponent ApTYder{"ApTYder"};
    TableComponent ApTYdGr{"ApTYdGr"};
    TableComponent ApTExtSpis{"ApTExtSpis"};
    TableComponent ApTOldSpis{"ApTOldSpis"};
    TableComponent ApT1997{"ApT1997"};
    TableComponent ApT_Temp{"ApT_Temp"};

    DataSource SpisSource{ApTableSpis};
    DataSource DataSDoxod{ApTDoxod};
    DataSource DataSFirma{ApTFirma};
    DataSource DataSVidDox{ApTVidDox};
    DataSource DataSMes{ApTMes};
    DataSource DataSVich{ApTVich};
    DataSource DataSVidSkid{ApTVidSkid};
    DataSource DataSVidVich{ApTVidVich};
    DataSource DataSDoxGr{ApTDoxGr};
    DataSource DataSStaj{ApTStaj};
    DataSource DataSMesESN{ApTMesESN};
    DataSource DataSVpl{ApTVpl};
    DataSource DataSTESN{ApTTESN};
    DataSource DataSVid_Vpl{ApTVid_Vpl};
    DataSource DataSFirMes{ApTFirMes};
    DataSource DataST_PFR{ApTT_PFR};
    DataSource DataSShop{ApTShop};
    DataSource DataSSzvk{ApTSzvk};
    DataSource DataSSzvkStaj{ApTSzvkStaj};
    DataSource DataSInval{ApTInval};
    DataSource DataSSprYder{ApTSprYder};
    DataSource DataSYder{ApTYder};
    DataSource DataSYdGr{ApTYdGr};
    DataSource DataSExtSpis{ApTExtSpis};
    DataSource DataSOldSpis{ApTOldSpis};

    // Every table component of the module.
    QList<TableComponent*> components();

    // Open (close) MES_ESN, the DOXOD view of the ESN reductions and VID_VPL, in this order.
    void OpenBaseForESN();
    void CloseBaseForESN();
    // Open (close) the year's STAJ.DBF.
    void OpenBaseForPF();
    void CloseBaseForPF();

    // With SPR_YDER.DBF open: an empty book of withholding codes gets the rows "1" Аванс,
    // "2" Алименты, "3" Прочие удержания; a book with any row is left alone.
    void ApTSprYderFirstKit();
    // The current card gets the home place's classifier code in CODE_DIS and CODE_PUNKT.
    void SetKladrDefault();
    // FIRMES.DBF brought to exactly twelve rows (first rows dropped, or default rows added),
    // packed, and left open on its first row.
    void FirMes12();
    // Reopens a book read-only and shared with the named index files that exist (up to three;
    // a name with a folder, "tabl\vid_dox.ntx", is taken from the program folder, a bare name
    // from the table's folder); they stay its index files for later opens.
    void OpenTableNtx(TableComponent& table, const QString& index1 = {}, const QString& index2 = {},
                      const QString& index3 = {});

    // A UNIC that neither this year's SPIS.DBF nor work\RAB.DBF and work\STAJ.DBF hold.
    QString NewCardUnic();
    // For many cards at once (the repair of empty ones): collect what those tables hold once,
    // then draw each UNIC against the set; a drawn one is added to it.
    QSet<QString> TakenUnics();
    QString NewCardUnic(QSet<QString>& taken);

private:
    void SpisDModuleCreate();
    void setUpFolders();
    void setUpIndexes();
    void setUpOpenSteps();
    void setUpNewRowDefaults();
    void ApTableSpisNewRecord(xbase::Table& t);
    void setUpDisplayFields();

    UnicRandom random_;
};

// The module of the process, from its creation to its end.
extern std::unique_ptr<TSpisDModule> SpisDModule;

}  // namespace melta
