/*
 * Checks the editing of a user's own street list: adding, changing and deleting names, and
 * attaching a street type from a reference book. The list form works on a real table through a
 * TableBinding, while the type lookup and the record editor's modal run are supplied by the test.
 * That lets a callback act on the editor directly, with no event loop. Message boxes are answered
 * by the fixture, which also collects them for checking.
 */
#include "core/forms/LibZEWindows.h"
#include "core/forms/TFormRecStreet.h"
#include "core/forms/TFormSprav.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/Table.h"

#include "support/Application.h"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// The own street list M_STREET.DBF with two streets, and a type book of two abbreviations.
class OwnList : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        const QString path = dir.filePath(QStringLiteral("M_STREET.DBF"));
        xbase::Table::create(path, {{QStringLiteral("STREET"), 'C', 30, 0}});
        streets.open(path);
        for (const char* s : {"ГАГАРИНА ПР-КТ", "МИРА"}) {
            streets.append();
            streets.setString(u"STREET", QString::fromUtf8(s));
            streets.post();
        }
        streets.first();
        types.addRow({1, QStringLiteral("УЛ"), {QStringLiteral("УЛ"), QStringLiteral("Улица")}});
        types.addRow(
            {2, QStringLiteral("ПР-КТ"), {QStringLiteral("ПР-КТ"), QStringLiteral("Проспект")}});
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m;
            // The reply is read when a message appears, so a test can change answer between two
            // actions.
            return answer;
        });
    }
    void TearDown() override { ui::setMessageHandler(previous); }

    // The beginning of an abbreviation is accepted too, so "ПР" passes as well as "ПР-КТ".
    StreetTypeLookup known() const {
        return [](const QString& s) {
            return QStringLiteral("УЛ").startsWith(s) || QStringLiteral("ПР-КТ").startsWith(s);
        };
    }
    // Walks the table itself and leaves it past the last record, so call it once the current
    // position no longer matters.
    QStringList names() {
        QStringList out;
        for (streets.first(); !streets.eof(); streets.skip(1))
            out << streets.asString(u"STREET");
        return out;
    }

    QTemporaryDir dir;
    xbase::Table streets;
    ui::ListLookupSource types{{QStringLiteral("Сокр."), QStringLiteral("Наименование")}};
    QList<ui::Message> messages;
    ui::Button answer = ui::Yes;
    ui::MessageHandler previous;
};

}  // namespace

TEST_F(OwnList, AddTypesANameAndAppendsTheChosenType) {
    ui::TableBinding binding(streets);
    TFormSprav form(binding, &types, known());
    // Runs in place of showing the editor modally. The cast is unchecked and relies on the list
    // form handing over a TFormRecStreet.
    form.setEditorRunner([](QDialog& d) {
        auto& editor = static_cast<TFormRecStreet&>(d);
        QTest::keyClicks(editor.DBEdit1, QStringLiteral("lenina"));
        editor.ButtonAddTypeClick();
        // The editor is never shown, so isVisible would be false here. isVisibleTo tells whether
        // the combo would appear along with its parent.
        EXPECT_TRUE(editor.RxDBLookupComboType->isVisibleTo(&editor));
        // Row 0 of the type book is "УЛ". It is added after a blank to the typed name, which the
        // edit has already turned to upper case.
        editor.typeChosen(0);
        EXPECT_FALSE(editor.RxDBLookupComboType->isVisibleTo(&editor));
        EXPECT_EQ(editor.DBEdit1->text(), QStringLiteral("LENINA УЛ"));
    });
    form.ButtonAddClick();
    EXPECT_EQ(names(), (QStringList{"ГАГАРИНА ПР-КТ", "МИРА", "LENINA УЛ"}));
    EXPECT_EQ(form.model().rowCount(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OwnList, AnotherTypeIsAskedForFirst) {
    ui::TableBinding binding(streets);
    TFormSprav form(binding, &types, known());
    // Both rounds edit the first record, which already ends in a type. No keeps the combo hidden
    // and Yes reveals it, but no type is picked, so the stored name stays the same.
    for (ui::Button reply : {ui::No, ui::Yes}) {
        answer = reply;
        form.setEditorRunner([reply](QDialog& d) {
            auto& editor = static_cast<TFormRecStreet&>(d);
            EXPECT_EQ(editor.DBEdit1->text(), QStringLiteral("ГАГАРИНА ПР-КТ"));
            editor.ButtonAddTypeClick();
            EXPECT_EQ(editor.RxDBLookupComboType->isVisibleTo(&editor), reply == ui::Yes);
        });
        form.ButtonEditClick();
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("Тип уже указан. Указать еще раз?"));
    EXPECT_EQ(messages[0].buttons, ui::Yes | ui::No | ui::Help);
    EXPECT_EQ(messages[0].helpContext, 38);
    EXPECT_EQ(names(), (QStringList{"ГАГАРИНА ПР-КТ", "МИРА"}));
}

TEST_F(OwnList, DeleteAtOnceAndCheckTheType) {
    ui::TableBinding binding(streets);
    TFormSprav form(binding, &types, known());
    // The table still stands on the first record, whose ending "ПР-КТ" is in the book.
    form.ButtonCheckClick();  // ГАГАРИНА ПР-КТ
    // Selecting a grid row moves the table with it. Rows count from 0 and records from 1, so row 1
    // is record 2.
    form.DBGridEdSprav->setCurrentIndex(form.model().index(1, 0));
    EXPECT_EQ(streets.recNo(), 2u);
    form.ButtonCheckClick();  // МИРА
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messages[0].text, QStringLiteral("Тип проверен."));
    EXPECT_EQ(messages[1].kind, ui::MessageKind::Warning);
    EXPECT_EQ(messages[1].text, QStringLiteral("Ошибка в типе."));
    EXPECT_EQ(messages[1].helpContext, 10);
    form.ButtonDeleteClick();
    EXPECT_EQ(messages.size(), 2);  // no question
    EXPECT_EQ(names(), QStringList{"ГАГАРИНА ПР-КТ"});
}

TEST_F(OwnList, SetFormDataSourceBindsTheEditsButNotCheckBoxes) {
    QWidget window;
    auto* name = new ui::DbLineEdit(&window);
    name->setDataField(QStringLiteral("STREET"));
    auto* date = new ui::DbDateEdit(&window);
    auto* money = new ui::DbMoneyEdit(&window);
    auto* combo = new ui::DbLookupCombo(&window);
    auto* check = new ui::DbCheckBox(QStringLiteral("x"), &window);
    new QLabel(&window);
    ui::TableBinding binding(streets);
    // The count covers the name, date, money and combo edits. The check box is skipped although it
    // is data-aware, and the label has nothing to bind.
    EXPECT_EQ(SetFormDataSource(&window, &binding), 4);
    for (ui::DataAware* a : std::initializer_list<ui::DataAware*>{name, date, money, combo})
        EXPECT_EQ(a->dataSource(), &binding);
    EXPECT_EQ(check->dataSource(), nullptr);
    // Binding fills the edit at once from the current record, the first one.
    EXPECT_EQ(name->text(), QStringLiteral("ГАГАРИНА ПР-КТ"));
}
