#pragma once
// The pay-statement program's own tables, read only: the person cards of the report year
// (ApTSpis, in the order of spis_fio.ntx when that file exists, else in record order), the
// organisation's requisites (ApTFirma) and the catalogue of user report templates
// (ApTSprOtch, opened and closed by the catalogue window). The library keeps its own copy
// of the year's tables; this module only walks the cards and reads their fields.
//
// Creation makes the year folder (one level) when it is missing and throws XbaseError when
// it cannot; it opens nothing.

#include "core/TableComponent.h"

namespace melta {

class TDModSpis {
public:
    TDModSpis();
    ~TDModSpis();
    TDModSpis(const TDModSpis&) = delete;
    TDModSpis& operator=(const TDModSpis&) = delete;

    TableComponent ApTSpis{QStringLiteral("ApTSpis")};
    TableComponent ApTFirma{QStringLiteral("ApTFirma")};
    TableComponent ApTSprOtch{QStringLiteral("ApTSprOtch")};

    void closeAll();
};

}  // namespace melta
