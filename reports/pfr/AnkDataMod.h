#pragma once
// The questionnaires' own data module: the person cards of the year (read-only, in
// spis_fio.ntx order), the questionnaire rows ank\Ank.DBF (one per UNIC), the book of
// identity documents ank\DOCUM.DBF, the organisation's row, the region rows of the address
// classifier and tabl\TYPES.DBF. Creation sets the year folder (creating it when missing)
// and opens the tables in the module's order; a missing file is named to the user and its
// open then fails with the engine's error. Moves of the person cursor made through the
// module keep taAnk on that person's row (at its end when there is none).

#include "core/TableComponent.h"

#include <functional>

namespace melta {

class TDataModule1 {
public:
    // message shows "Отсутствует файл ..." (an error box unless a caller gives another).
    explicit TDataModule1(std::function<void(const QString&)> message = {});
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    TableComponent taAnk{QStringLiteral("taAnk")};
    TableComponent taSPIS{QStringLiteral("taSPIS")};
    TableComponent taDocum{QStringLiteral("taDocum")};
    TableComponent tatips{QStringLiteral("tatips")};
    TableComponent ApTK_RegA{QStringLiteral("ApTK_RegA")};
    TableComponent Tafirma{QStringLiteral("Tafirma")};

    // Person cursor moves; each seeks taAnk on the person's UNIC afterwards.
    void spisFirst();
    void spisNext();
    void spisGoTo(int recNo);
    // Seeks taAnk on the current person's UNIC; true when the row was found.
    bool seekAnk();
    // True when the last seek of taAnk found the person's row.
    bool ankFound() const { return ankFound_; }
    // Gives the current person a questionnaire row when there is none (defaults of a new
    // row, UNIC set, posted) and leaves taAnk on it.
    void ensureAnkRow();

    // "NAME SOCR" in upper case of the region row of a two-digit code; empty when none.
    QString regionText(const QString& kodRegion);
    // KOD_PENS of the document book's row of a document code; empty when none.
    QString docPensName(const QString& kodDoc);

    // Closes the six tables in the module's order (a pending edit is cancelled).
    void closeAll();

private:
    bool ankFound_ = false;
};

// The defaults of a new questionnaire row: RRR, POL and ISNEWFIO true, ISNEWDBORN and
// ISNEWADRES false.
void SetAnkDefaults(xbase::Table& ank);

}  // namespace melta
