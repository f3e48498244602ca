/*
 * Edits one person's questionnaire row in a tabbed dialog whose fields are bound to the table.
 * AnkEditOne finds the person, makes sure a questionnaire row exists and runs the form. The
 * constructor puts that row in edit mode and gives the shared binding_ to the bound fields, while
 * the labels show values read once from the persons table and from GetManAnk. ButtonOKClick and
 * ButtonCancelClick then settle the pending row. The form keeps a reference to the module, so the
 * module must outlive it.
 */
#include "reports/pfr/TFormEdit.h"

#include "platform/ui/DbEdits.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "reports/frame/ReportEntries.h"
#include "reports/pfr/AnkDataMod.h"
#include "reports/pfr/AnkOtch.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace melta {
namespace {

// Adds one tab and hands its form layout back through form, so the constructor can reuse a single
// pointer: after each call f means the newest page.
QWidget* page(QTabWidget* tabs, const QString& title, QFormLayout** form) {
    auto* w = new QWidget(tabs);
    *form = new QFormLayout(w);
    tabs->addTab(w, title);
    return w;
}

// Enter in one field moves to the next one.
void enterMovesTo(QLineEdit* from, QWidget* to) {
    QObject::connect(from, &QLineEdit::returnPressed, to, [to]() { to->setFocus(); });
}

}  // namespace

// Makes a line edit bound to a questionnaire field; binding_ must already be set. The table's
// field width becomes the typing limit, so a field of length 30 takes 30 characters. A name the
// table does not have leaves the edit's limit as it was, with no error raised here.
ui::DbLineEdit* TFormEdit::textEdit(const QString& field, bool upper) {
    auto* e = new ui::DbLineEdit(this);
    e->setUpperCase(upper);
    e->setDataSource(binding_);
    e->setDataField(field);
    const std::optional<int> index = dm_.taAnk.table().fieldIndex(field);
    if (index) {
        e->setMaxLength(dm_.taAnk.table().fieldInfo(*index).length);
    }
    return e;
}

// Works like textEdit but sets no length or case, since the widget holds a date.
ui::DbDateEdit* TFormEdit::dateEdit(const QString& field) {
    auto* e = new ui::DbDateEdit(this);
    e->setDataSource(binding_);
    e->setDataField(field);
    return e;
}

TFormEdit::TFormEdit(TDataModule1& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle(QStringLiteral("Редактирование карточки"));
    // Taken before the row goes into edit mode; it feeds the birth date, sex and address labels,
    // which therefore do not follow later edits.
    const TManAnk man = GetManAnk(dm_);
    xbase::Table& ank = dm_.taAnk.table();
    ank.edit();  // an insert when there is no row
    // Made before the first field, because textEdit and dateEdit hand this pointer on.
    binding_ = new ui::TableBinding(ank, this);
    const xbase::Table& spis = dm_.taSPIS.table();

    auto* layout = new QVBoxLayout(this);
    LabelFio = new QLabel(spis.asString(u"SURNAME") + QLatin1Char(' ') + spis.asString(u"NAME") +
                              QLatin1Char(' ') + spis.asString(u"PATRON"),
                          this);
    QFont bold = LabelFio->font();
    bold.setBold(true);
    LabelFio->setFont(bold);
    LabelFio->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelFio);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    QFormLayout* f = nullptr;
    page(PageControl1, QStringLiteral("Документ"), &f);
    LabelVid = new QLabel(dm_.docPensName(spis.asString(u"KOD_DOC")).toUpper(), this);
    LabelPasp = new QLabel(spis.asString(u"PASP"), this);
    EditPspDate = dateEdit(QStringLiteral("PSP_DATE"));
    EditMbd = textEdit(QStringLiteral("MBD"), true);
    LabelDataBorn = new QLabel(man.DataBorn, this);
    LabelPol = new QLabel(man.Pol, this);
    f->addRow(QStringLiteral("Вид"), LabelVid);
    f->addRow(QStringLiteral("Серия, номер"), LabelPasp);
    f->addRow(QStringLiteral("Дата выдачи"), EditPspDate);
    f->addRow(QStringLiteral("Кем выдан"), EditMbd);
    f->addRow(QStringLiteral("Дата рождения"), LabelDataBorn);
    f->addRow(QStringLiteral("Пол"), LabelPol);
    enterMovesTo(EditMbd, EditPspDate);

    page(PageControl1, QStringLiteral("Место рождения"), &f);
    RadioStandard = new QRadioButton(QStringLiteral("Стандарт"), this);
    RadioSpecial = new QRadioButton(QStringLiteral("Особое"), this);
    (ank.asBool(u"RRR") ? RadioStandard : RadioSpecial)->setChecked(true);
    // Connected after the first setChecked, so showing the stored value does not write it back.
    // One button is enough: the two exclude each other, so choosing either one toggles
    // RadioStandard.
    connect(RadioStandard, &QRadioButton::toggled, this, [this]() { storeRrr(); });
    auto* kind = new QHBoxLayout;
    kind->addWidget(RadioStandard);
    kind->addWidget(RadioSpecial);
    f->addRow(QStringLiteral("Тип"), kind);
    EditMrState = textEdit(QStringLiteral("MR_STATE"), true);
    EditMrDistr = textEdit(QStringLiteral("MR_DISTR"), true);
    EditMrRegion = textEdit(QStringLiteral("MR_REGION"), true);
    EditMrPunkt = textEdit(QStringLiteral("MR_PUNKT"), true);
    f->addRow(QStringLiteral("Страна"), EditMrState);
    f->addRow(QStringLiteral("Область"), EditMrDistr);
    f->addRow(QStringLiteral("Район"), EditMrRegion);
    f->addRow(QStringLiteral("Населённый пункт"), EditMrPunkt);
    enterMovesTo(EditMrState, EditMrDistr);
    enterMovesTo(EditMrDistr, EditMrRegion);
    enterMovesTo(EditMrRegion, EditMrPunkt);

    page(PageControl1, QStringLiteral("Адрес"), &f);
    // The index is an integer padded on the left with spaces to six places, so 1234 shows as two
    // spaces and 1234.
    LabelAdres = new QLabel(QStringLiteral("Индекс ") +
                                QString::number(spis.asInteger(u"FACE_PI")).rightJustified(6) +
                                QStringLiteral(" ") + QStringLiteral("  Адрес   ") + man.Adres,
                            this);
    EditTelefon = textEdit(QStringLiteral("TELEFON"), true);
    EditGraj = textEdit(QStringLiteral("GRAJ"), true);
    EditIndex = textEdit(QStringLiteral("INDEX"), false);
    // Replaces the limit that textEdit took from the table's field width.
    EditIndex->setMaxLength(6);
    EditFtAdress = textEdit(QStringLiteral("FT_ADRESS"), true);
    f->addRow(QStringLiteral("Адрес регистрации"), LabelAdres);
    f->addRow(QStringLiteral("Телефон"), EditTelefon);
    f->addRow(QStringLiteral("Гражданство"), EditGraj);
    f->addRow(QStringLiteral("Адрес фактический: Индекс"), EditIndex);
    f->addRow(QStringLiteral("Адрес"), EditFtAdress);

    page(PageControl1, QStringLiteral("Смена ФИО"), &f);
    // These are the questionnaire row's own name fields. The name in LabelFio comes from the
    // persons table, so typing here leaves the heading unchanged.
    EditSurname = textEdit(QStringLiteral("SURNAME"), true);
    EditName = textEdit(QStringLiteral("NAME"), true);
    EditPatron = textEdit(QStringLiteral("PATRON"), true);
    CheckNewFio =
        new ui::DbCheckBox(QStringLiteral("Использовать в качестве новых анкетных данных"), this);
    CheckNewFio->setDataSource(binding_);
    CheckNewFio->setDataField(QStringLiteral("ISNEWFIO"));
    f->addRow(QStringLiteral("Фамилия"), EditSurname);
    f->addRow(QStringLiteral("Имя"), EditName);
    f->addRow(QStringLiteral("Отчество"), EditPatron);
    f->addRow(CheckNewFio);

    page(PageControl1, QStringLiteral("АДВ-2 и АДВ-3"), &f);
    CheckNewDBorn = new ui::DbCheckBox(QStringLiteral("Дата рождения"), this);
    CheckNewDBorn->setDataSource(binding_);
    CheckNewDBorn->setDataField(QStringLiteral("ISNEWDBORN"));
    CheckNewAdres = new ui::DbCheckBox(QStringLiteral("Адрес регистрации"), this);
    CheckNewAdres->setDataSource(binding_);
    CheckNewAdres->setDataField(QStringLiteral("ISNEWADRES"));
    f->addRow(new QLabel(QStringLiteral("Изменившиеся данные:"), this));
    f->addRow(CheckNewDBorn);
    f->addRow(CheckNewAdres);

    page(PageControl1, QStringLiteral("Для списков"), &f);
    EditProf = textEdit(QStringLiteral("PROF"), false);
    EditPrichIs = textEdit(QStringLiteral("PRICHIS"), false);
    EditDateIs = dateEdit(QStringLiteral("DATEIS"));
    f->addRow(QStringLiteral("Профессия"), EditProf);
    f->addRow(QStringLiteral("Причина непредставления ИС"), EditPrichIs);
    f->addRow(QStringLiteral("Дата принятия ИС"), EditDateIs);
    PageControl1->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Отменить"), this);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    QPushButton* help = ui::helpButton(50, this);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // QDialog makes its push buttons auto-default, so without this Enter in a field could also
    // press one of them and close the dialog.
    for (QPushButton* b : {ButtonOK, ButtonCancel, help}) {
        b->setAutoDefault(false);  // Enter moves between the fields
        b->setDefault(false);
    }
    connect(ButtonOK, &QPushButton::clicked, this, &TFormEdit::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormEdit::ButtonCancelClick);
}

// The radio buttons have no field binding, so their choice is stored by hand: true for
// RadioStandard, false for RadioSpecial. When ensureEditing refuses, nothing is stored.
void TFormEdit::storeRrr() {
    if (binding_->ensureEditing()) {
        dm_.taAnk.table().setBool(u"RRR", RadioStandard->isChecked());
    }
}

void TFormEdit::ButtonOKClick() {
    // The field being typed in stores its text as when it loses the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
        emit edit->editingFinished();
    }
    // Comes after the signal above, so that the last typed text is part of what is posted.
    binding_->postIfEditing();
    accept();
}

// Works on the table itself and cancels only in the Edit or Insert state, so a row that is no
// longer pending is left alone.
void TFormEdit::ButtonCancelClick() {
    xbase::Table& ank = dm_.taAnk.table();
    if (ank.state() == xbase::Table::State::Edit || ank.state() == xbase::Table::State::Insert) {
        ank.cancel();
    }
    reject();
}

void AnkEditOne(int recNo) {
    RunLibraryEntry([&]() {
        TDataModule1 dm;
        xbase::Table& spis = dm.taSPIS.table();
        // An empty persons table ends the call silently, with no dialog and no warning.
        if (!spis.isEmpty()) {
            dm.spisGoTo(recNo);
            // A number past the end and a record marked deleted both count as no card.
            if (spis.eof() || spis.deleted()) {
                ui::warning(QStringLiteral("Нет карточки с номером ") + QString::number(recNo) +
                            QStringLiteral("."));
            } else {
                // The row has to exist before the form is built, because the constructor starts
                // editing it at once. The form's scope ends before closeAll, so its widgets are
                // gone before the tables close.
                dm.ensureAnkRow();
                TFormEdit form(dm);
                form.exec();
            }
        }
        dm.closeAll();
    });
}

}  // namespace melta
