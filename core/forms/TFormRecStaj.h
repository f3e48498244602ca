#pragma once
// "Запись о стаже": one insured-experience period of STAJ.DBF, which the opener has on the
// binding's current row. The edits write into the row as the user types; "Выход" checks the
// dates against the two bounds (StajDateError) and posts the row, or, on a fault, asks
// whether to go on editing: "No" cancels the changes and closes. The books of the lookups
// (TERR, YSL_TR, SPR_STAJ, VISL, DOP_STAJ) are opened by the window when closed.

#include <QDate>
#include <QDialog>

#include <memory>
#include <vector>

class QLabel;

namespace melta {
class TDModSprav;
namespace ui {
class DbDateEdit;
class DbLineEdit;
class DbLookupCombo;
class DbNumberEdit;
class TableBinding;
class TableLookupSource;
}  // namespace ui

class TFormRecStaj : public QDialog {
    Q_OBJECT
public:
    // showYearFields: "Года", the regional coefficient and the profession with their labels.
    TFormRecStaj(TDModSprav& books, ui::TableBinding& staj, const QDate& earliestBegin,
                 const QDate& latestEnd, bool showYearFields, QWidget* parent = nullptr);
    ~TFormRecStaj() override;

    void BitBtnExitClick();  // "Выход"
    void reject() override;  // Esc: as "Выход"

    ui::DbDateEdit* EditBegin = nullptr;
    ui::DbDateEdit* EditEnd = nullptr;
    ui::DbNumberEdit* EditYears = nullptr;
    ui::DbNumberEdit* EditKoefR = nullptr;
    ui::DbLineEdit* EditDolj = nullptr;

private:
    ui::DbLookupCombo* lookup(TDModSprav& books, int book, const QString& field);

    ui::TableBinding& staj_;
    QDate earliest_, latest_;
    std::vector<std::unique_ptr<ui::TableLookupSource>> sources_;
};

}  // namespace melta
