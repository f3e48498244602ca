#pragma once
// A data source: the named point through which grids and edits reach a table component. It
// holds no rows; the window layer binds to it and follows the component's cursor.

#include "core/TableComponent.h"

namespace melta {

class DataSource {
public:
    explicit DataSource(TableComponent& dataSet, bool autoEdit = true)
        : dataSet_(&dataSet), autoEdit_(autoEdit) {}

    TableComponent& dataSet() const { return *dataSet_; }
    // True when typing into a bound edit starts editing the row by itself.
    bool autoEdit() const { return autoEdit_; }

private:
    TableComponent* dataSet_;
    bool autoEdit_;
};

}  // namespace melta
