/*
 * Edits one service record through controls bound straight to the table row, so there is no
 * separate step that copies values on saving. The constructor opens the five code books, builds
 * the bound edits and gives each lookup box its own source over one of the books. Leaving by the
 * button or by Esc runs the same path: the date edits store their text, the period is checked, and
 * the row is then posted, edited further or rolled back.
 */
#include "core/forms/TFormRecStaj.h"

#include "core/KDokMod.h"
#include "core/forms/StajRules.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableLookupSource.h"
#include "platform/xbase/Table.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

namespace {

constexpr int kHelpContext = 34;

}  // namespace

TFormRecStaj::TFormRecStaj(TDModSprav& books, ui::TableBinding& staj, const QDate& earliestBegin,
                           const QDate& latestEnd, bool showYearFields, QWidget* parent)
    : QDialog(parent), staj_(staj), earliest_(earliestBegin), latest_(latestEnd) {
    setWindowTitle(QStringLiteral("Запись о стаже"));
    // The books must be open before the first call of lookup, which builds its sources on their
    // tables.
    for (TableComponent* b :
         {&books.ApTTerr, &books.ApTYslTr, &books.ApTSprStaj, &books.ApTVisl, &books.ApTDopStaj}) {
        b->open();
    }
    // Makes a number edit bound to one field of the row. The width limits the characters typed,
    // the separator included: KOEF_R with 2 decimals and width 6 has room for 999.99.
    auto number = [this](const char* field, int decimals, int width) {
        auto* e = new ui::DbNumberEdit(this, decimals);
        e->setDataSource(&staj_);
        e->setDataField(QString::fromLatin1(field));
        e->setMaxLength(width);
        return e;
    };
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Период")), 0, 0);
    EditBegin = new ui::DbDateEdit(this);
    EditBegin->setDataSource(&staj_);
    EditBegin->setDataField(QStringLiteral("D_BEGIN"));
    EditEnd = new ui::DbDateEdit(this);
    EditEnd->setDataSource(&staj_);
    EditEnd->setDataField(QStringLiteral("D_END"));
    auto* period = new QHBoxLayout;
    period->addWidget(EditBegin);
    period->addWidget(EditEnd);
    g->addLayout(period, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Территориаль-\r\nные условия")), 1, 0);
    g->addWidget(lookup(books, 0, QStringLiteral("TERR")), 1, 1);
    auto* koefLabel = new QLabel(QStringLiteral("Районный\r\nкоэффициент"));
    g->addWidget(koefLabel, 2, 0);
    EditKoefR = number("KOEF_R", 2, 6);
    g->addWidget(EditKoefR, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Особые условия")), 3, 0);
    g->addWidget(lookup(books, 1, QStringLiteral("YSL")), 3, 1);
    v->addLayout(g);

    auto* st = new QGroupBox(QStringLiteral("Трудовой стаж"), this);
    auto* sg = new QGridLayout(st);
    sg->addWidget(new QLabel(QStringLiteral("Основание")), 0, 0);
    sg->addWidget(lookup(books, 2, QStringLiteral("ST_KOD")), 0, 1, 1, 5);
    auto* yearsLabel = new QLabel(QStringLiteral("Года"));
    EditYears = number("ST_PARAM0", 0, 2);
    sg->addWidget(yearsLabel, 1, 0);
    sg->addWidget(EditYears, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Месяца")), 1, 2);
    sg->addWidget(number("ST_PARAM1", 0, 5), 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Дни")), 1, 4);
    sg->addWidget(number("ST_PARAM2", 0, 2), 1, 5);
    sg->addWidget(new QLabel(QStringLiteral("Доп. сведения")), 2, 0);
    sg->addWidget(lookup(books, 4, QStringLiteral("ST_PARAM3")), 2, 1, 1, 5);
    v->addWidget(st);

    auto* vs = new QGroupBox(QStringLiteral("Выслуга лет"), this);
    auto* vg = new QGridLayout(vs);
    vg->addWidget(new QLabel(QStringLiteral("Основание")), 0, 0);
    vg->addWidget(lookup(books, 3, QStringLiteral("VS_KOD")), 0, 1, 1, 5);
    vg->addWidget(new QLabel(QStringLiteral("Часы")), 1, 0);
    vg->addWidget(number("VS_PARAM1", 0, 5), 1, 1);
    vg->addWidget(new QLabel(QStringLiteral("Мин.")), 1, 2);
    vg->addWidget(number("VS_PARAM2", 0, 4), 1, 3);
    vg->addWidget(new QLabel(QStringLiteral("Доля \r\nставки")), 1, 4);
    vg->addWidget(number("VS_PARAM3", 2, 10), 1, 5);
    v->addWidget(vs);

    auto* pg = new QGridLayout;
    pg->addWidget(new QLabel(QStringLiteral("Код позиции\r\nсписка")), 0, 0);
    auto* poskod = new ui::DbLineEdit(this);
    poskod->setUpperCase(true);
    poskod->setDataSource(&staj_);
    poskod->setDataField(QStringLiteral("POSKOD"));
    pg->addWidget(poskod, 0, 1);
    auto* doljLabel = new QLabel(QStringLiteral("Профессия\r\nили должность"));
    pg->addWidget(doljLabel, 1, 0);
    EditDolj = new ui::DbLineEdit(this);
    EditDolj->setUpperCase(true);
    EditDolj->setDataSource(&staj_);
    EditDolj->setDataField(QStringLiteral("DOLJ"));
    pg->addWidget(EditDolj, 1, 1);
    v->addLayout(pg);
    // These fields are only hidden, with their labels. They stay bound to the row, so what it
    // already holds in them is not cleared.
    for (QWidget* w : std::initializer_list<QWidget*>{koefLabel, EditKoefR, yearsLabel, EditYears,
                                                      doljLabel, EditDolj}) {
        w->setVisible(showYearFields);
    }

    auto* buttons = new QHBoxLayout;
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    auto* help = ui::helpButton(kHelpContext, this);
    connect(exit, &QPushButton::clicked, this, &TFormRecStaj::BitBtnExitClick);
    buttons->addStretch();
    buttons->addWidget(exit);
    buttons->addWidget(help);
    v->addLayout(buttons);
    ui::installEnterNavigation(this);
}

TFormRecStaj::~TFormRecStaj() = default;

// The book argument is an index into the table below and must be 0 to 4; the order of that table
// has to match the numbers used in the constructor, such as 2 for ST_KOD and 4 for ST_PARAM3. The
// source is held in sources_ by a unique pointer, so the address given to the box stays good when
// later calls make the list grow.
ui::DbLookupCombo* TFormRecStaj::lookup(TDModSprav& books, int book, const QString& field) {
    TableComponent* const tables[5] = {&books.ApTTerr, &books.ApTYslTr, &books.ApTSprStaj,
                                       &books.ApTVisl, &books.ApTDopStaj};
    sources_.push_back(std::make_unique<ui::TableLookupSource>(
        tables[book]->table(), QStringLiteral("KOD"),
        QStringList{QStringLiteral("NAME"), QStringLiteral("KOD")}));
    auto* c = new ui::DbLookupCombo(this);
    c->setSource(sources_.back().get());
    c->setDataSource(&staj_);
    c->setDataField(field);
    return c;
}

// Ends the dialog in one of three ways: a good period posts the row and accepts, a bad one either
// returns to editing or gives up the changes and rejects.
void TFormRecStaj::BitBtnExitClick() {
    // The edit left last stores what it holds.
    for (ui::DbDateEdit* e : {EditBegin, EditEnd}) {
        // The button can be triggered while a date edit still holds text that has not reached the
        // row. Sending the signal by hand stores it, so the check below sees the dates shown on
        // screen.
        emit e->editingFinished();
    }
    xbase::Table& t = staj_.table();
    // An empty text means the dates are accepted; otherwise it is the message for the user. The
    // limits are those handed to the constructor.
    const QString fault =
        StajDateError(t.asDate(u"D_BEGIN"), t.asDate(u"D_END"), earliest_, latest_);
    if (!fault.isEmpty()) {
        // Yes keeps the dialog open with the row still as typed, so the dates can be corrected. No
        // leaves without them.
        if (ui::warning(fault + QStringLiteral(" Продолжить редактирование?"), ui::Yes | ui::No) ==
            ui::Yes) {
            return;
        }
        // In browse state there is no pending edit to undo, and the row stays as it was stored.
        if (t.state() != xbase::Table::State::Browse) {
            t.cancel();
        }
        // The cancel went to the table directly, so the binding has to be told that the row's
        // values may have changed.
        staj_.rowChanged();
        // The base method is named outright, because a plain reject() would come back here and ask
        // again.
        QDialog::reject();
        return;
    }
    staj_.postIfEditing();
    accept();
}

// Esc and the window's close button arrive here through QDialog, so neither gets round the check
// of the dates. As on the exit button, a good period is posted and accepted, which means that Esc
// saves the row too.
void TFormRecStaj::reject() {
    BitBtnExitClick();
}

}  // namespace melta
