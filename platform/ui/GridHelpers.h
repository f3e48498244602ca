#pragma once
// Grid layout helpers: fitting column widths to the grid's width, and the Up / Page Up keys
// of a grid whose table stands past its last row.

#include <QList>

class QTableView;

namespace melta::ui {

class TableModel;

// With W the grid width, S a vertical scroll bar's width, n columns of widths summing to T:
// each width w becomes floor(W / (S + T + n + 21) * w); then, T' being the new sum, each
// grows by floor((W - T' - S - n - 21) / n).
QList<int> fittedWidths(const QList<int>& widths, int gridWidth, int scrollBarWidth);
void FitGridColumns(QTableView* grid);

// Up or Page Up with the table past its last row puts the table on its last row; true when
// it did.
bool GridKeyAtEof(TableModel& model, int key);

}  // namespace melta::ui
