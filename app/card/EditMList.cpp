/*
 * Lets the user edit one of two name lists and then rewrites its names. The two entry functions
 * hand their table and its name field to editList, which opens the tables it needs, runs the
 * editor, posts what is still pending and walks the list in natural order. Tables opened here stay
 * open, and a table error ends the work with a message.
 */
#include "app/card/EditMList.h"

#include "core/KDokMod.h"
#include "core/M_LibRows.h"
#include "core/forms/TFormSprav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableLookupSource.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta {
namespace {

OwnListRunner listRunner = nullptr;

QString latinToUpper(const QString& text) {
    // Only a to z are raised; Cyrillic letters keep their case, so "ул. lenina" gives "ул.
    // LENINA".
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

void editList(TDModSprav& sprav, TableComponent& list, const char* field, QWidget* parent) {
    try {
        if (!list.active())
            list.open();
        if (!sprav.ApTTpStreet.active())
            sprav.ApTTpStreet.open();
        xbase::Table& t = list.table();
        ui::TableBinding binding(t);
        ui::TableLookupSource types(sprav.ApTTpStreet.table(), QStringLiteral("SHORTNAME"),
                                    {QStringLiteral("SHORTNAME"), QStringLiteral("FULLNAME")});
        types.reload();
        t.first();
        TFormSprav form(binding, &types, StreetTypesOf(sprav.ApTTpStreet.table()), parent);
        if (listRunner)
            listRunner(form);
        else
            form.exec();
        // A row left in edit is posted first, so the walk reads its new name as well.
        binding.postIfEditing();
        const QString name = QString::fromLatin1(field);
        // In natural order: a rewritten name must not move the walk.
        const int order = t.order();
        t.setOrder(0);
        for (t.first(); !t.eof(); t.skip()) {
            const QString upper = latinToUpper(t.asString(name));
            // A name with nothing to raise is not written again.
            if (upper == t.asString(name))
                continue;
            t.edit();
            t.setString(name, upper);
            t.post();
        }
        t.setOrder(order);
        t.first();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

}  // namespace

void SetOwnListRunner(OwnListRunner runner) {
    listRunner = runner;
}

void EditMPunkt(TDModSprav& sprav, QWidget* parent) {
    editList(sprav, sprav.ApTM_Punkt, "PUNKT", parent);
}

void EditMStreet(TDModSprav& sprav, QWidget* parent) {
    editList(sprav, sprav.ApTM_Street, "STREET", parent);
}

}  // namespace melta
