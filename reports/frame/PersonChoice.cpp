/*
 * Lets the user choose whom a report covers and turns the choice into a filter text. Four radio
 * buttons hold the choice, and two lookup boxes over SHOP and SPIS supply the department and the
 * person. itemChosen() keeps the boxes enabled in step with the buttons, while focusMoved()
 * disables a box once the user leaves it. filter() combines the state of all of them through
 * PersonFilterFor().
 */
#include "reports/frame/PersonChoice.h"

#include "core/ClipStr.h"
#include "core/PersonFilter.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/TableLookupSource.h"
#include "reports/frame/TDModOtch.h"

#include <QApplication>
#include <QGridLayout>
#include <QRadioButton>

namespace melta::frame {
namespace {

void paintEnabled(QWidget* box, bool enabled) {
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, enabled ? Qt::white : Qt::lightGray);
    box->setPalette(palette);
}

}  // namespace

QString PersonFilterFor(int item, const QString& shopCode, const QString& unic) {
    switch (item) {
        case 0:
            return PersonFilter::marked();
        case 1:
            return PersonFilter::shop(shopCode);
        case 2:
            return PersonFilter::unicExact(unic);
        // Item 3 and any number outside the table select all persons.
        default:
            return PersonFilter::all();
    }
}

PersonChoice::PersonChoice(TDModOtch& module, QWidget* parent)
    : QGroupBox(QStringLiteral("Выбор лиц"), parent), module_(module) {
    const QString texts[4] = {QStringLiteral("Только отмеченых"), QStringLiteral("Отдел №"),
                              QString(), QStringLiteral("Всех")};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        items_[i] = new QRadioButton(texts[i], this);
        layout->addWidget(items_[i], i, 0);
        // A change of choice toggles two buttons, one off and one on; only the one switched on is
        // acted upon.
        connect(items_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                itemChosen();
            }
        });
    }
    shops_ = std::make_unique<ui::TableLookupSource>(
        module.ApTShop.table(), QStringLiteral("KOD"),
        QStringList{QStringLiteral("KOD"), QStringLiteral("NAME")});
    persons_ = std::make_unique<ui::TableLookupSource>(
        module.ApTSpis.table(), QStringLiteral("SURNAME"),
        QStringList{QStringLiteral("SURNAME"), QStringLiteral("NAME"), QStringLiteral("PATRON"),
                    QStringLiteral("TAB_N")});
    shops_->reload();
    persons_->reload();
    RxDBLooComShop = new ui::LookupCombo(this);
    RxDBLooComShop->setSource(shops_.get());
    RxDBLookComboSpis = new ui::LookupCombo(this);
    RxDBLookComboSpis->setSource(persons_.get());
    // Row -1 means no person is selected, which chosenUnic() turns into an empty UNIC.
    RxDBLookComboSpis->setRow(persons_->rowCount() > 0 ? 0 : -1);
    // Leaving a box for another field of the dialog disables it again; its own list, a
    // window of its own, does not.
    connect(qApp, &QApplication::focusChanged, this, &PersonChoice::focusMoved);
    layout->addWidget(RxDBLooComShop, 1, 1);
    layout->addWidget(RxDBLookComboSpis, 2, 1);
    // Has to follow the creation of both boxes, because choosing an item repaints them.
    setItemIndex(3);
    itemChosen();
}

PersonChoice::~PersonChoice() = default;

void PersonChoice::focusMoved(QWidget* old, QWidget* now) {
    // A null widget means that focus enters or leaves the application, and another window may be
    // the box's own list. In these cases the boxes stay as they are.
    if (old == nullptr || now == nullptr || now->window() != window()) {
        return;
    }
    for (ui::LookupCombo* box : {RxDBLooComShop, RxDBLookComboSpis}) {
        // The focus may sit on a child widget inside the box, so descendants count as the box
        // itself.
        const bool wasInside = old == box || box->isAncestorOf(old);
        const bool isInside = now == box || box->isAncestorOf(now);
        if (wasInside && !isInside) {
            paintEnabled(box, false);
        }
    }
}

int PersonChoice::itemIndex() const {
    for (int i = 0; i < 4; ++i) {
        if (items_[i]->isChecked()) {
            return i;
        }
    }
    return 3;
}

void PersonChoice::setItemIndex(int index) {
    // An index out of range, such as -1 or 4, falls back to 3, all persons.
    items_[(index >= 0 && index < 4) ? index : 3]->setChecked(true);
    // Called explicitly because checking a button that is already checked emits no signal, yet its
    // box may have been disabled by a focus move.
    itemChosen();
}

void PersonChoice::itemChosen() {
    const int index = itemIndex();
    paintEnabled(RxDBLooComShop, index == 1);
    paintEnabled(RxDBLookComboSpis, index == 2);
}

QString PersonChoice::shopCode() const {
    // Code "12" is returned with six blanks after it, the form the department filter compares.
    return PadR(RxDBLooComShop->key(), 8);
}

void PersonChoice::setShopCode(const QString& code) {
    // The code is tried as given and then without its padding; an empty key() after a try means
    // that no row was found.
    RxDBLooComShop->setKey(code);
    if (RxDBLooComShop->key().isEmpty()) {
        RxDBLooComShop->setKey(code.trimmed());
    }
    // No department stored, or one that is gone: the first department.
    if (RxDBLooComShop->key().isEmpty() && shops_->rowCount() > 0) {
        RxDBLooComShop->setRow(0);
    }
}

QString PersonChoice::chosenUnic() const {
    const int row = RxDBLookComboSpis->row();
    if (row < 0 || row >= persons_->rowCount()) {
        return {};
    }
    // The row is a position in the list, so it is translated to a record number first. This moves
    // the module's SPIS table to that person.
    module_.spisGoTo(static_cast<int>(persons_->recNoAt(row)));
    return module_.ApTSpis.table().asString(QStringLiteral("UNIC"));
}

QString PersonChoice::filter() const {
    // chosenUnic() runs for every item, so the SPIS position can change even when the filter does
    // not use the person.
    return PersonFilterFor(itemIndex(), shopCode(), chosenUnic());
}

}  // namespace melta::frame
