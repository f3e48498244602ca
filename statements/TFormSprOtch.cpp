/*
 * Shows the rows of ApTSprOtch in a grid and tries to read the template file of the current one.
 * The table is open exactly as long as the dialog exists: the constructor opens it before binding
 * the grid, the destructor closes it. The grid moves the table's record, and templatePath reads
 * the file name from that record.
 */
#include "statements/TFormSprOtch.h"

#include "platform/report/Template.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "statements/DMSpis.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

TFormSprOtch::TFormSprOtch(TDModSpis& spis, QWidget* parent) : QDialog(parent), spis_(spis) {
    setWindowTitle(QStringLiteral("Справочник отчетов"));
    spis_.ApTSprOtch.open();
    binding_ = new ui::TableBinding(spis_.ApTSprOtch.table(), this);
    DBGrid1 = new ui::DbGrid(*binding_, this);
    DBGrid1->model().setColumns(
        {{QStringLiteral("Наименование"), QStringLiteral("NAME_RUS"), {}, 0, true}});
    DBGrid1->setColumnWidth(0, 219);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->refresh();
    ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
    ButtonEdit = new QPushButton(QStringLiteral("Редактировать"), this);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFormSprOtch::ButtonEditClick);
    auto* panel = new QVBoxLayout;
    panel->addWidget(ButtonHelp);
    panel->addWidget(ButtonEdit);
    panel->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(panel);
    resize(360, 300);
}

TFormSprOtch::~TFormSprOtch() {
    spis_.ApTSprOtch.close();
}

QString TFormSprOtch::templatePath() const {
    const xbase::Table& t = spis_.ApTSprOtch.table();
    const QString file = t.eof() ? QString() : t.asString(u"NAME_FILE").trimmed();
    return sys::resolvePath(QStringLiteral("report\\user\\") + file + QStringLiteral(".FRF"));
}

void TFormSprOtch::ButtonEditClick() {
    const QString path = templatePath();
    // isFile also turns down a folder of that name.
    if (!QFileInfo(path).isFile()) {
        ui::warning(QStringLiteral("Не обнаружен файл сценария отчета. ") + path);
        return;
    }
    // The template is read into an empty report; there is no designer to show it in.
    report::Template frRepVar;
    QString error;
    if (!frRepVar.loadFile(path, &error)) {
        ui::error(error);
    }
}

void ShowSprOtch(TDModSpis& spis) {
    // The form lives on the stack, so the table is closed again when this function returns.
    TFormSprOtch form(spis);
    form.exec();
}

}  // namespace melta
