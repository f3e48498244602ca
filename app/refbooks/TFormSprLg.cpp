/*
 * Shows the reduction codes as a scrolling list of ticks and writes a tick to its record as soon
 * as it is toggled. The constructor reopens the table for writing, reads it once from start to end
 * and keeps each record number in the handler of its box. The destructor puts the table back to
 * its read-only state, so the module must outlive the window.
 */
#include "app/refbooks/TFormSprLg.h"

#include "core/SpisDModule.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace melta {

TFormSprLg::TFormSprLg(TSpisDModule& spis, QWidget* parent) : QDialog(parent), spis_(spis) {
    setObjectName(QStringLiteral("TFormSprLg"));
    setWindowTitle(QStringLiteral("Справочник льгот для ЕСН"));
    reopen(true);
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->addWidget(new QLabel(QStringLiteral("Виден в \nсправочнике"), rows), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Наименование льготы по ЕСН"), rows), 0, 1);
    xbase::Table& t = spis_.ApTVid_Vpl.table();
    int row = 1;
    for (t.first(); !t.eof(); t.skip(), ++row) {
        auto* box = new QCheckBox(rows);
        box->setObjectName(QStringLiteral("DBCheckBoxView"));
        // The box gets its value before toggled is connected, so filling the list writes nothing.
        box->setChecked(t.asBool(u"SP_VIEW"));
        // Taken by value for the handler, since the table has moved on to other records when the
        // user clicks.
        const std::uint32_t recNo = t.recNo();
        connect(box, &QCheckBox::toggled, this, [this, recNo](bool on) { store(recNo, on); });
        boxes_.push_back(box);
        grid->addWidget(box, row, 0);
        grid->addWidget(new QLabel(t.asString(u"NAME"), rows), row, 1);
    }
    t.first();
    grid->setRowStretch(row, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("DBCtrlGridLgoESN"));
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(520, 460);
}

TFormSprLg::~TFormSprLg() {
    // An exception leaving the destructor would end the program, so a failed reopening is only
    // told to the user.
    try {
        reopen(false);
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

void TFormSprLg::reopen(bool writable) {
    TableComponent& book = spis_.ApTVid_Vpl;
    // Read-only, with its index files, as the program keeps its books.
    spis_.OpenTableNtx(book, QStringLiteral("vid_vpl.ntx"), QStringLiteral("spr_vpl.ntx"));
    // The component is closed first, so that the next open takes up the new mode.
    if (writable) {
        book.close();
        book.setOpenMode(xbase::OpenMode::Shared);
        book.open();
    }
    book.table().first();
}

void TFormSprLg::store(std::uint32_t recNo, bool shown) {
    xbase::Table& t = spis_.ApTVid_Vpl.table();
    try {
        t.goTo(recNo);
        t.edit();
        t.setBool(u"SP_VIEW", shown);
        t.post();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

}  // namespace melta
