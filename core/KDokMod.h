#pragma once
// TDModSprav, the reference data module: the books of identity documents, countries,
// street types, the program's own lists of settlements and streets, the PFR experience
// books, and the national address classifier (KLADR) with its settlement, district, region,
// street and house tables. It decides whether the full classifier is installed (a
// settlement file named by [Main] sPathKLADR larger than 14 000 000 bytes) or the reduced
// copy of kladr\ serves, builds the classifier's index files (always in kladr\), and codes
// a person card's address by the classifier.
//
// The module opens nothing by itself: its users open the components they need (the table
// switch of the working-table module opens the books with their indexes and the classifier
// as a group). The card coded by SetKladrCodes is the current row of the caller's SPIS.DBF
// cursor. Failures are the engine's XbaseError, which the calling window reports.
//
// Classifier codes are digit texts: region 2, district 3, town 3, settlement 3 digits, then
// 2 (settlement code, 13), then street 4 + 2 (street code, 17), house 4 (house code 19); a
// part of all zeros means "none".

#include "core/IndexProgress.h"
#include "core/TableComponent.h"
#include "platform/ini/IniFile.h"

#include <QString>

#include <functional>

namespace melta {

// Whether the full classifier is installed and indexed; settings is MELTA.INI.
bool IsKladr(const ini::IniFile& settings, const QString& programFolder);
bool IsKladrStreet(const ini::IniFile& settings, const QString& programFolder);
bool IsKladrDoma(const ini::IniFile& settings, const QString& programFolder);
bool IsKladrNtx(const QString& programFolder);
// The settlement file the settings name (default the program folder's KLADR\kladr.dbf);
// empty when the setting is empty, which disconnects the full classifier.
QString KladrPath(const ini::IniFile& settings, const QString& programFolder);

// Builds one index file on a table file: deletes the old index, opens the table exclusively,
// creates the index (forCondition empty: every row), closes the table.
void MakeIndexNtx(const QString& tablePath, const QString& indexPath, const QString& key,
                  const QString& forCondition, bool descending, bool unique);

// NAME, a blank and SOCR of the current classifier row, in upper case, cut to width: the
// NAME_TP shown by the settlement and district lists (40), regions (20) and streets (50).
QString NameTp(const xbase::Table& row, int width);
// CODE_2 of the region list: the first two characters of CODE.
QString Code2(const xbase::Table& row);

class TDModSprav {
public:
    TDModSprav(QString programFolder, ini::IniFile& settings);
    TDModSprav(const TDModSprav&) = delete;
    TDModSprav& operator=(const TDModSprav&) = delete;

    // The components, named as the system names them.
    TableComponent ApTableSprDok{QStringLiteral("ApTableSprDok")};  // tabl\DOCS.DBF
    TableComponent ApTabCountry{QStringLiteral("ApTabCountry")};    // tabl\STATE.DBF
    TableComponent ApTTpStreet{QStringLiteral("ApTTpStreet")};      // tabl\TYPES.DBF
    TableComponent ApTM_Punkt{
        QStringLiteral("ApTM_Punkt")};  // tabl\M_TOWN.DBF, m_punk_t.ntx built anew at every open
    TableComponent ApTM_Street{
        QStringLiteral("ApTM_Street")};  // tabl\M_STREET.DBF, m_punk_s.ntx built anew at every open
    TableComponent ApTK_Punkt{
        QStringLiteral("ApTK_Punkt")};  // settlements: KLADR.DBF or kladr\K_TOWN.DBF
    TableComponent ApTK_Dist{
        QStringLiteral("ApTK_Dist")};  // districts and towns: the same file, k_dist then k_distnm
    TableComponent ApTK_Reg{QStringLiteral("ApTK_Reg")};  // regions: the same file, k_region
    TableComponent ApTK_Street{
        QStringLiteral("ApTK_Street")};  // streets: STREET.DBF or kladr\K_AVENUE.DBF
    TableComponent ApTK_House{
        QStringLiteral("ApTK_House")};                    // houses: DOMA.DBF or kladr\K_HOUSE.DBF
    TableComponent ApTTerr{QStringLiteral("ApTTerr")};    // tabl\TERR.DBF
    TableComponent ApTYslTr{QStringLiteral("ApTYslTr")};  // tabl\YSL_TR.DBF
    TableComponent ApTSprStaj{QStringLiteral("ApTSprStaj")};  // tabl\SPR_STAJ.DBF
    TableComponent ApTVisl{QStringLiteral("ApTVisl")};        // tabl\VISL.DBF
    TableComponent ApTDopStaj{QStringLiteral("ApTDopStaj")};  // tabl\DOP_STAJ.DBF

    // Points the five classifier components at the full classifier or the reduced copy, as
    // the settings say now; their before-open step. Closes them when they move.
    void PlaceKladr();
    // Opens the settlement, street, district and region components (placed anew first; the
    // houses open only around a house check); closes all five.
    void OpenKladrTables();
    void CloseKladrTables();

    void KladrIndexPunkt(IndexProgress* progress);   // k_punkt, k_dist, k_distnm, k_region
    void KladrIndexStreet(IndexProgress* progress);  // k_street
    void KladrIndexHouse(IndexProgress* progress);   // k_house
    // MakeIndexNtx on a component: closed before, left closed, shared and read-only.
    void MakeIndexNtx(TableComponent& component, const QString& indexFile, const QString& key,
                      const QString& forCondition, bool descending, bool unique);

    // Codes the address of the current row of spis (SPIS.DBF) by the classifier.
    void SetKladrCodes(xbase::Table& spis);
    // NAME_TP (20) of the region of a two-character code; empty when none.
    QString NameRegion(const QString& regionCode);

    void OpenSprStaj();
    void CloseSprStaj();

    const QString& programFolder() const { return folder_; }

private:
    void indexStep(IndexProgress* progress, int percent);
    // Places the classifier and runs build, showing a hidden progress meanwhile.
    void withShownProgress(IndexProgress* progress, const std::function<void()>& build);
    bool seekIn(TableComponent& component, int order, const QString& key);

    QString folder_;
    ini::IniFile& settings_;
};

}  // namespace melta
