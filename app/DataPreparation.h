#pragma once
// The three tasks of the start dialog without their window: opening the year's tables for
// work, "Инициализация" (every reference and classifier index built anew) and "Согласование
// данных" (every table brought to its template MAIN\<table>.STR, missing ones created, a new
// year's cards taken from the nearest earlier year, the cards repaired). Also the files
// the start looks for before it lets the user begin, and the samples of PRIMER\.
//
// The tasks need ProgIni, sPathProg and sOtchGod set (OpenProgramSettings) and the collation
// installed. Each task makes its own data modules and frees them at its end, so they run in
// any order and repeatedly. They report through PreparationView (status line, progress) and
// through the message boxes of platform/ui; the rows that reconciliation could not carry over
// come back as protocol lines for the caller to show.

#include "core/IndexProgress.h"

#include <QString>
#include <QStringList>

namespace melta {

class TSpisDModule;
class TDModSprav;

// What a task shows while it runs.
class PreparationView {
public:
    virtual ~PreparationView() = default;
    virtual void setStatus(const QString& text) = 0;  // "Расположение ..."
    virtual IndexProgress* progress() = 0;            // may be null
};

// The index files without which work cannot begin, in the order they are tested.
QStringList StartGateFiles();
// The first of them that is missing below the program folder; empty when all are there.
QString FirstMissingStartFile();

// For every table component of the module whose table is missing: its sample
// (PRIMER\\<folder><file>) is copied in. The sample stays, so it serves again.
void RestoreFromPrimer(TSpisDModule& module);
void RestoreFromPrimer(TDModSprav& module);

// Cards of a new year: when the year folder has no SPIS.DBF, SPIS, EXT_SPIS and INVAL come
// from the nearest earlier year folder (down to 2004) that has SPIS.DBF, else from tabl\.
void NewSpis(const QString& yearFolder);

// The reference indexes tabl\short.ntx ... tabl\T_PFR.ntx, moving the progress.
void BuildReferenceIndexes(TSpisDModule& spis, TDModSprav& sprav, IndexProgress* progress);

// What a task cut short may have left: a restore with its journal is finished (any other
// stage removed), and index builds of ended processes, zip parts and extraction folders are
// removed. The caller holds the folder lock (ReplaceLock).
void CleanTemporaryFiles();

// "Инициализация". True on success; a failure has been told to the user.
bool Inicialization(PreparationView& view);

// "Согласование данных". True when the chain of the working tables held; a failure has been
// told to the user. Rows not carried over are appended to protocol.
bool ReconcileData(PreparationView& view, QStringList& protocol);

// Writes the lines to the protocol file LastOtch.txt of the program folder (code page 866,
// CR LF); returns its path, empty when it could not be written.
QString WriteProtocol(const QStringList& lines);

// The opening steps of "Начать работу" on modules the caller keeps for the work; throws
// XbaseError (or RefDataError) when a table cannot be opened.
void OpenWorkTables(TSpisDModule& spis, TDModSprav& sprav);

}  // namespace melta
