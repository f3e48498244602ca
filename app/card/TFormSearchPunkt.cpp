/*
 * Asks for a part of a name, finds a classifier row containing it and copies its name and codes
 * into the card. SearchPunkt and SearchStreet share one path: ask shows the dialog, a scope
 * narrows the table to the card's region or settlement, and LocateName walks that scope. The scope
 * is cleared before a normal return, as other code uses the same classifier tables. When nothing
 * is found, a message appears and the card stays unchanged.
 */
#include "app/card/TFormSearchPunkt.h"

#include "core/KDokMod.h"
#include "core/allvar.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

namespace {

SearchRunner searchRunner = nullptr;

// The dialog's answer: the text and whether to continue, or nothing.
std::optional<std::pair<QString, bool>> ask(QWidget* parent) {
    TFormSearchPunkt dialog(parent);
    if (searchRunner)
        searchRunner(dialog);
    else
        dialog.exec();
    // None is also the starting value, so a dialog closed by Escape or its frame counts as
    // refused.
    if (dialog.choice() == TFormSearchPunkt::Choice::None)
        return std::nullopt;
    return std::pair{dialog.text(), dialog.choice() == TFormSearchPunkt::Choice::Next};
}

xbase::Table& opened(TableComponent& c) {
    if (!c.active())
        c.open();
    // A scope needs an index, so natural order is replaced by order 1; another order already set
    // stays.
    if (c.table().indexCount() > 0 && c.table().order() == 0)
        c.table().setOrder(1);
    return c.table();
}

void store(xbase::Table& spis, const char* field, const QString& value) {
    spis.setString(QString::fromLatin1(field), value);
}

}  // namespace

void SetSearchRunner(SearchRunner runner) {
    searchRunner = runner;
}

TFormSearchPunkt::TFormSearchPunkt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormSearchPunkt"));
    setWindowTitle(QStringLiteral("Поиск по наименованию"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    EditString = new QLineEdit(sSearchPunkt, this);
    connect(EditString, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not emit textEdited, so this does not call itself again; it puts the cursor
        // at the end, hence the saved position.
        if (t != t.toUpper()) {
            const int pos = EditString->cursorPosition();
            EditString->setText(t.toUpper());
            EditString->setCursorPosition(pos);
        }
        EditStringChange();
    });
    ButtonSearch = new QPushButton(QStringLiteral("Искать"), this);
    ButtonNext = new QPushButton(QStringLiteral("Продолжить поиск"), this);
    auto* exit = new QPushButton(QStringLiteral("НЕ искать"), this);
    connect(ButtonSearch, &QPushButton::clicked, this, &TFormSearchPunkt::ButtonSearchClick);
    connect(ButtonNext, &QPushButton::clicked, this, &TFormSearchPunkt::ButtonNextClick);
    connect(exit, &QPushButton::clicked, this, &TFormSearchPunkt::ButtonExitClick);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Название"), this));
    row->addWidget(EditString, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonNext);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    EditStringChange();
}

QString TFormSearchPunkt::text() const {
    return EditString->text().toUpper();
}

void TFormSearchPunkt::EditStringChange() {
    const bool any = !EditString->text().isEmpty();
    ButtonSearch->setEnabled(any);
    ButtonNext->setEnabled(any);
}

void TFormSearchPunkt::ButtonSearchClick() {
    choice_ = Choice::Search;
    sSearchPunkt = text();
    accept();
}

void TFormSearchPunkt::ButtonNextClick() {
    choice_ = Choice::Next;
    sSearchPunkt = text();
    accept();
}

void TFormSearchPunkt::ButtonExitClick() {
    choice_ = Choice::None;
    // The text is kept on refusal by the button too, and fills the field next time.
    sSearchPunkt = text();
    reject();
}

bool LocateName(xbase::Table& t, const QString& text, bool next) {
    QString literal;
    try {
        literal = xbase::quoteLiteral(text);
    } catch (const xbase::XbaseError&) {
        return false;  // both kinds of quote: no literal can hold the text
    }
    // For ЛЕН in double quotes the test reads AT("ЛЕН", upper(trim(NAME)))<>0; AT gives 0 when the
    // text is not in the name.
    const xbase::Expression test = xbase::Expression::parse(
        QStringLiteral("AT(") + literal + QStringLiteral(", upper(trim(NAME)))<>0"), t);
    const std::uint32_t here = t.recNo();
    const bool atEnd = t.eof();
    // Continuing starts one row further, so the row under the cursor is not found again; from the
    // end of the table it starts over at the first row.
    if (next && !atEnd)
        t.skip();
    else
        t.first();
    for (; !t.eof(); t.skip())
        if (test.isTrue(t))
            return true;
    if (!atEnd)
        t.goTo(here);
    return false;
}

void SearchStreet(xbase::Table& spis, TDModSprav& sprav, QWidget* parent) {
    const auto answer = ask(parent);
    if (!answer)
        return;
    try {
        xbase::Table& streets = opened(sprav.ApTK_Street);
        const QString scope = spis.asString(u"CODE_PUNKT").left(11);
        // Read before the scope is set, which may move the cursor; a continued search returns to
        // this row.
        const std::uint32_t here = streets.recNo();
        streets.setScope(scope, scope);
        // A number past the last row means the cursor stood at the end, where there is no row to
        // return to.
        if (answer->second && here <= streets.recordCount())
            streets.goTo(here);
        const bool found = LocateName(streets, answer->first, answer->second);
        if (!found) {
            streets.clearScope();
            ui::information(QStringLiteral("Отсутствует улица ") + answer->first);
            return;
        }
        spis.edit();
        store(spis, "STREET", NameTp(streets, 50));
        store(spis, "CODE_STREE", streets.asString(u"CODE").trimmed());
        spis.post();
        streets.clearScope();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

void SearchPunkt(xbase::Table& spis, TDModSprav& sprav, QWidget* parent) {
    const auto answer = ask(parent);
    if (!answer)
        return;
    try {
        xbase::Table& punkts = opened(sprav.ApTK_Punkt);
        const QString region = spis.asString(u"KOD_REGION").trimmed();
        const std::uint32_t here = punkts.recNo();
        punkts.setScope(region, region);
        if (answer->second && here <= punkts.recordCount())
            punkts.goTo(here);
        const bool found = LocateName(punkts, answer->first, answer->second);
        if (!found) {
            punkts.clearScope();
            ui::information(QStringLiteral("Отсутствует район (или город) ") + answer->first);
            return;
        }
        const QString c = punkts.asString(u"CODE").trimmed();
        punkts.clearScope();
        spis.edit();
        // The district code is the first 8 characters and three zeros: 5000100200000 gives
        // 50001002000.
        store(spis, "CODE_DIS", c.left(8) + QStringLiteral("000"));
        store(spis, "CODE_PUNKT", c);
        store(spis, "PUNKT", NameTp(punkts, 40));
        xbase::Table& districts = opened(sprav.ApTK_Dist);
        districts.clearScope();
        // With no district of this code the card's DISTRICT and TOWN stay as they were.
        if (districts.order() > 0 && districts.seek(c.left(8))) {
            const QString name = NameTp(districts, 40);
            // Characters 6 to 8 tell a town from a district: 5000100200000 has 002 there, so TOWN
            // gets the name too, while 5000100000500 has 000 and TOWN gets ten spaces.
            store(spis, "DISTRICT", name);
            store(spis, "TOWN",
                  c.mid(5, 3) == QLatin1String("000") ? QString(10, QLatin1Char(' ')) : name);
        }
        spis.post();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

}  // namespace melta
