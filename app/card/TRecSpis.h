#pragma once
// "Личная карточка": the modal window of one person card of SPIS.DBF, on five pages
// (identity, address, NDFL, PFR and ESN, additional pay data), with the person's INVAL.DBF
// and EXT_SPIS.DBF rows. Its edits write into the rows as the user leaves them; the caller
// posts them when the window closes (EditKart). The address is coded by the classifier
// (K_TOWN, KLADR, STREET) or typed from the own lists, as the country and the two check
// boxes say. The data modules and their tables are the caller's and must be open.

#include <QDateTime>
#include <QDialog>

#include <functional>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace melta {

namespace ui {
class DbCheckBox;
class DbLookupCombo;
class DbLineEdit;
class LookupCombo;
class ListLookupSource;
class TableBinding;
}  // namespace ui

class TSpisDModule;
class TableComponent;
class TDModSprav;

class TRecSpis : public QDialog {
    Q_OBJECT
public:
    TRecSpis(TSpisDModule& spis, TDModSprav& sprav, QWidget* parent = nullptr);
    ~TRecSpis() override;

    // The address modes, run when a look-up is entered or a check box changes.
    bool russia() const;
    void DBLooCBoxCountrExit();  // the country mode
    void bindDistrict();
    void bindPunkt();
    void bindStreet();

    void ButtonClearAdrClick();
    void ButtonClearPaspClick();
    void ButtonVeriClick();
    void ButtonPostIndexClick();
    void ButtonSearchPunktClick();
    void ButtonSearchStreetClick();
    void DBCheckBoxKladrClick();
    void DBCheckBoxStreetClick();
    void DBCheckBoxInvalClick();
    void PgControlKartChange();
    void EditM_Punkt();
    void EditM_Street();
    // A letter typed into the street look-up: the streets are sought by the letters typed
    // within the pause of the incremental search (sSeekBuf), the one found chosen.
    void DBLoCBoxStreetKeyPress(QChar typed);

    // Every edit stored: the focused one gives its value up, the rows stay for the caller.
    void FormClose();

    QTabWidget* PgControlKart = nullptr;
    ui::LookupCombo* DBLooCBoxCountr = nullptr;
    ui::LookupCombo* RxDBLookCReg = nullptr;
    ui::LookupCombo* DBLooCDistr = nullptr;
    ui::DbLineEdit* DBEditDistr = nullptr;  // the district typed, for a foreign country
    ui::LookupCombo* DBLooCBoxPunkt = nullptr;
    ui::LookupCombo* DBLoCBoxStreet = nullptr;
    ui::DbCheckBox* DBCheckBoxKladr = nullptr;
    ui::DbCheckBox* DBCheckBoxStreet = nullptr;
    ui::DbCheckBox* DBCheckBoxInval = nullptr;
    QWidget* PanelInval = nullptr;
    QLineEdit* DBEditPost = nullptr;
    QPushButton* ButtonExit = nullptr;
    QPushButton* ButtonSearchPunkt = nullptr;
    QPushButton* ButtonSearchStreet = nullptr;
    QPushButton* ButtonClearAdr = nullptr;
    QPushButton* ButtonPostIndex = nullptr;
    QLabel* LabelChildInv = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QWidget* identityPage();
    QWidget* addressPage();
    QWidget* ndflPage();
    QWidget* pfrPage();
    QWidget* extraPage();
    ui::DbLineEdit* textEdit(const char* field, int limit, bool upper = true);
    ui::DbLookupCombo* lookup(const char* name, const char* field, ui::ListLookupSource* source);
    void fillClassifier(ui::ListLookupSource& list, TableComponent& component, int order,
                        const QString& top, const QString& bottom, int width);
    void fillOwn(ui::ListLookupSource& list, TableComponent& component, const char* field);
    void storeText(const char* field, const QString& value);
    void refreshEdits();

    TSpisDModule& spis_;
    TDModSprav& sprav_;
    std::unique_ptr<ui::TableBinding> card_, inval_, ext_;
    std::unique_ptr<ui::ListLookupSource> countries_, citizenship_, docs_, shops_, reductions_;
    std::unique_ptr<ui::ListLookupSource> regions_, districts_, punkts_, streets_;
    bool closed_ = false;
};

// Opens the card for the current card of SPIS.DBF (newCard after "Добавить карточку"); the
// person's rows follow a changed key, a duplicate key asks for a merge. False when a table
// failed (shown).
bool EditKart(TSpisDModule& spis, TDModSprav& sprav, bool newCard, QWidget* mainWindow = nullptr);

// The clock of the street search by typed letters; empty: the system's.
using CardClock = std::function<QDateTime()>;
void SetCardClock(CardClock clock);

// Tests may answer the card instead of the user; default: shown modally.
using CardRunner = void (*)(TRecSpis& card);
void SetCardRunner(CardRunner runner);

}  // namespace melta
