#pragma once
// The report program's own data module: direct, mostly read-only access to the tables the
// calculation library does not expose (person cards of the year, requisites, departments,
// the books of the PFR forms, questionnaires, jobs and experience of SZV-K, disability
// certificates). Nothing is opened at creation; users open what they need and close it.
//
// The module keeps the library on the current person: every move of SPIS made through
// spisFirst, spisNext and spisGoTo selects the same record in the library (onSpisScroll,
// ::SpisGoTo unless a caller sets another). Moving ApTSpis.table() directly does not.
//
// Creation makes the year folder (one level) when it is missing and throws XbaseError when
// it cannot. Each user makes its own instance and frees it; none is shared.

#include "core/TableComponent.h"

#include <functional>

namespace melta {

class TDModOtch {
public:
    TDModOtch();
    ~TDModOtch();
    TDModOtch(const TDModOtch&) = delete;
    TDModOtch& operator=(const TDModOtch&) = delete;

    TableComponent ApTSpis{QStringLiteral("ApTSpis")};
    TableComponent ApTPri_74{QStringLiteral("ApTPri_74")};
    TableComponent ApTFirma{QStringLiteral("ApTFirma")};
    TableComponent ApTShop{QStringLiteral("ApTShop")};
    TableComponent ApTKatPF{QStringLiteral("ApTKatPF")};
    TableComponent ApTTerr{QStringLiteral("ApTTerr")};
    TableComponent ApTState{QStringLiteral("ApTState")};
    TableComponent ApTK_regKW{QStringLiteral("ApTK_regKW")};
    TableComponent taAnk{QStringLiteral("taAnk")};
    TableComponent ApTDocs{QStringLiteral("ApTDocs")};
    TableComponent ApTSzvk{QStringLiteral("ApTSzvk")};
    TableComponent ApTSzvkStaj{QStringLiteral("ApTSzvkStaj")};
    TableComponent ApTInval{QStringLiteral("ApTInval")};

    // Called with the record number after each move of SPIS through the methods below; its
    // result is whether the library now stands on that person.
    std::function<bool(int recNo)> onSpisScroll;

    bool spisFirst();
    bool spisNext();
    bool spisGoTo(int recNo);
    // The result of the last selection (true when no move was made yet).
    bool lastSelectOk() const { return lastSelectOk_; }

    void closeAll();

private:
    bool scrolled();
    bool lastSelectOk_ = true;
};

}  // namespace melta
