/*
 * Shows one person's card fields and the list of that person's insured periods for the reporting
 * year. Two bindings, one per table, carry the edits, and postPending() saves what either of them
 * still holds. FormActivate() limits the period table to the current person and brings the grid
 * and its binding in line with it; whatever moves that table has to go through it again. The
 * tables belong to the module, so the window lifts its scope when it is destroyed.
 */
#include "core/forms/TFormSumPF.h"

#include "core/CommVar.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/StajRules.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormRecStaj.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/GridHelpers.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/XbaseError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace melta {

namespace {

constexpr int kHelpContext = 31;

// Runs a step and turns a table error into a message. The rest of the step is skipped, but the
// code after the call goes on, so statements that depend on each other belong in one step.
template <class F>
void guarded(F step) {
    try {
        step();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

}  // namespace

TFormSumPF::TFormSumPF(TSpisDModule& module, TDModSprav& books, QWidget* parent)
    : QDialog(parent), module_(module), books_(books) {
    setWindowTitle(QStringLiteral("Сведения для ПФР за год"));
    // The bindings and the grid model take the period table below, so it has to be open by then. A
    // table that is already open is used as it is.
    if (!module_.ApTStaj.active()) {
        module_.OpenBaseForPF();
    }
    bindSpis_ = new ui::TableBinding(module_.ApTableSpis.table(), this);
    bindStaj_ = new ui::TableBinding(module_.ApTStaj.table(), this);

    auto* v = new QVBoxLayout(this);
    auto* card = new QGridLayout;
    auto line = [this](const char* field) {
        auto* e = new ui::DbLineEdit(this);
        e->setDataSource(bindSpis_);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    auto date = [this](const char* field) {
        auto* e = new ui::DbDateEdit(this);
        e->setDataSource(bindSpis_);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    auto number = [this](const char* field) {
        auto* e = new ui::DbNumberEdit(this);
        e->setDataSource(bindSpis_);
        e->setDataField(QString::fromLatin1(field));
        // Leaving a number field posts at once. The text and date fields have no such link here; a
        // change still pending in the card row goes with the next postPending(). The guard keeps a
        // table error from escaping into Qt's signal handling.
        connect(e, &QLineEdit::editingFinished, this,
                [this] { guarded([this] { postPending(); }); });
        return e;
    };
    card->addWidget(line("SURNAME"), 0, 0);
    card->addWidget(line("NAME"), 0, 1);
    card->addWidget(line("PATRON"), 0, 2);
    card->addWidget(line("NOM_PF"), 0, 3);
    card->addWidget(new QLabel(QStringLiteral("Поступ.")), 1, 0);
    card->addWidget(date("DATA_IN"), 1, 1);
    card->addWidget(new QLabel(QStringLiteral("Уволь.")), 1, 2);
    card->addWidget(date("DATA_OUT"), 1, 3);
    auto* blist = new QGroupBox(QStringLiteral("Временная\nнетрудоспособность"), this);
    auto* bg = new QGridLayout(blist);
    bg->addWidget(new QLabel(QStringLiteral("Месяцев")), 0, 0);
    bg->addWidget(number("BLIST_MES"), 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("Дней")), 1, 0);
    bg->addWidget(number("BLIST_DAY"), 1, 1);
    auto* bezzp = new QGroupBox(QStringLiteral("Отпуск без сохранения \nзарплаты"), this);
    auto* zg = new QGridLayout(bezzp);
    zg->addWidget(new QLabel(QStringLiteral("Месяцев")), 0, 0);
    zg->addWidget(number("BEZZP_MES"), 0, 1);
    zg->addWidget(new QLabel(QStringLiteral("Дней")), 1, 0);
    zg->addWidget(number("BEZZP_DAY"), 1, 1);
    card->addWidget(blist, 2, 0, 1, 2);
    card->addWidget(bezzp, 2, 2, 1, 2);
    v->addLayout(card);

    auto* stajBox = new QGroupBox(QStringLiteral("Сведения о стаже"), this);
    auto* sv = new QVBoxLayout(stajBox);
    DBGridStaj = new QTableView(stajBox);
    DBGridStaj->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridStaj->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridStaj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridStaj->verticalHeader()->hide();
    model_ = new ui::TableModel(module_.ApTStaj.table(), this);
    model_->setColumns({{QStringLiteral("Начало"), QStringLiteral("D_BEGIN"), {}, 10, true},
                        {QStringLiteral("Окончание"), QStringLiteral("D_END"), {}, 10, true},
                        {QStringLiteral("Террит."), QStringLiteral("TERR"), {}, 0, true},
                        {QStringLiteral("Особ. усл."), QStringLiteral("YSL"), {}, 0, true},
                        {QStringLiteral("Стаж"), QStringLiteral("ST_KOD"), {}, 0, true},
                        {QStringLiteral("Выслуга"), QStringLiteral("VS_KOD"), {}, 0, true}});
    DBGridStaj->setModel(model_);
    // The cells cannot be edited in place, so a double click opens the record dialog instead.
    connect(DBGridStaj, &QTableView::doubleClicked, this, [this] { ButtonEditClick(); });
    sv->addWidget(DBGridStaj);
    v->addWidget(stajBox, 1);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, void (TFormSumPF::*)()> list[4] = {
        {"Отчет СЗВ-4", &TFormSumPF::ButtonSZV4Click},
        {"Редактир.", &TFormSumPF::ButtonEditClick},
        {"Добавить", &TFormSumPF::ButtonAddStajClick},
        {"Удалить", &TFormSumPF::ButtonDelClick}};
    for (const auto& [text, handler] : list) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // The init-capture copies the member pointer: a structured binding cannot be captured
        // directly in C++17, and the local list is gone by the time a button is clicked.
        connect(b, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* help = ui::helpButton(kHelpContext, this);
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(help);
    buttons->addWidget(exit);
    v->addLayout(buttons);
    resize(760, 520);
    // Last in the constructor, because it uses the model and the period binding created above.
    FormActivate();
}

// Pending edits are posted while the scope is still in force and the bindings, as child objects,
// still exist. The guard matters here: an exception leaving a destructor ends the program.
TFormSumPF::~TFormSumPF() {
    guarded([this] { postPending(); });
    // The table outlives the window, so without this its next user would see one person's rows
    // only. The test covers a table closed in the meantime.
    if (module_.ApTStaj.active()) {
        module_.ApTStaj.table().clearScope();
    }
}

void TFormSumPF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::FitGridColumns(DBGridStaj);
}

// Limits the period table to the person current in the card table. The index order is selected
// first because scope bounds are keys of the active index; the same key at both ends leaves just
// the rows with that key. It ends on the first of them, so a caller that needs another row must go
// back to it afterwards.
void TFormSumPF::FormActivate() {
    const QString unic = KeyUnic(module_.ApTableSpis.table().asString(u"UNIC"));
    xbase::Table& t = module_.ApTStaj.table();
    t.setOrder(1);
    t.setScope(unic, unic);
    t.first();
    model_->refresh();
    bindStaj_->rowChanged();
}

// Posts each row only if it is being edited. A table error is thrown to the caller, so calls are
// made inside guarded().
void TFormSumPF::postPending() {
    bindStaj_->postIfEditing();
    bindSpis_->postIfEditing();
}

// Opens the record dialog on the period current in bindStaj_ and saves what it leaves pending. The
// dates are bounded by the whole reporting year: for 2003, from 1 January to 31 December 2003.
// Callers must have set the row and told the binding about it.
void TFormSumPF::editPeriod() {
    const int year = OtchGodYear();
    TFormRecStaj editor(books_, *bindStaj_, QDate(year, 1, 1), QDate(year, 12, 31), false, this);
    editor.exec();
    bindStaj_->postIfEditing();
    postPending();
}

void TFormSumPF::ButtonAddStajClick() {
    guarded([this] {
        xbase::Table& t = module_.ApTStaj.table();
        // Under the scope this is the person's last period in index order. With no periods the
        // table is at its end, and an invalid date goes along with hasLast = false.
        t.last();
        const bool hasLast = !t.eof();
        const StajBegin next =
            NextStajBegin(hasLast, hasLast ? t.asDate(u"D_END") : QDate(), OtchGodYear());
        // Leaves before the scope is lifted or a row appended, so the list stays as it was.
        if (next.yearOver) {
            ui::warning(QStringLiteral("Год закончен."));
            return;
        }
        // The scope is off while the row is added and posted; FormActivate() sets it again.
        t.clearScope();
        t.append();
        t.setDate(u"D_BEGIN", next.begin);
        t.setDate(u"D_END", next.end);
        t.post();
        // The record number is kept because FormActivate() moves to the first period; goTo() then
        // returns to the new one.
        const std::uint32_t recNo = t.recNo();
        FormActivate();
        t.goTo(recNo);
        bindStaj_->rowChanged();
        const int row = model_->rowOfRecNo(recNo);
        // A negative row means the record is not among those shown, and the selection is left
        // alone. The editor works on the table's current record, not on the selection.
        if (row >= 0) {
            DBGridStaj->selectRow(row);
        }
        // The row is already posted with the proposed dates, so cancelling in the editor drops
        // later changes but keeps the period.
        editPeriod();
        model_->refresh();
    });
}

void TFormSumPF::ButtonEditClick() {
    guarded([this] {
        xbase::Table& t = module_.ApTStaj.table();
        const QModelIndex at = DBGridStaj->currentIndex();
        // Moves the table to the row chosen in the grid; without a chosen cell the table's own
        // current row is edited.
        if (at.isValid()) {
            model_->setCurrentRow(at.row());
        }
        if (t.eof()) {
            return;
        }
        // The editor's fields read through this binding, so it has to learn of the new row before
        // the dialog opens.
        bindStaj_->rowChanged();
        editPeriod();
        model_->refresh();
    });
}

void TFormSumPF::ButtonDelClick() {
    guarded([this] {
        if (model_->rowCount() == 0) {
            return;
        }
        const QModelIndex at = DBGridStaj->currentIndex();
        // With no current cell the first row is taken; the test above makes sure there is one.
        model_->deleteRow(at.isValid() ? at.row() : 0, false);
        model_->refresh();
        bindStaj_->rowChanged();
    });
}

void TFormSumPF::ButtonSZV4Click() {
    // Saves first, so that the report form does not start with edits still pending in the two
    // rows.
    guarded([this] { postPending(); });
    RunOtchForm(this, QStringLiteral("SZV4P"));
    DBGridStaj->setFocus();
    // The form may have moved the shared period table or changed its order or scope, so all three
    // are set again, which also puts the list back on its first row.
    guarded([this] { FormActivate(); });
}

// Returns true however the dialog is closed, so the result says nothing about the user's choice.
bool AskFileView(const QString& FileName, bool Flag) {
    TFormAskFile form(FileName, Flag);
    form.exec();
    return true;
}

}  // namespace melta
