/*
 * Edits one organisation's particulars in a dialog whose fields have two homes: the current row of
 * the firma table and the section behind ProgIni. OpenOrgForm puts the first row into edit mode,
 * then builds the form; edits from dbEdit are bound to that row through firma_, the others are
 * filled by FormCreate and carried back by hand. INN and REG_PF go to the row in their exit
 * handlers, the remaining unbound values to ProgIni in FormClose. The post comes last, in
 * OpenOrgForm, so FormClose has to run before it.
 */
#include "app/TOrgForm.h"

#include "app/CheckFirma.h"
#include "core/CommVar.h"
#include "core/M_Lib.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UpperLineEdit.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 9;
OrgFormRunner formRunner = nullptr;

const QString kFirma = QStringLiteral("Firma");

// The head's name parts from FIO_DIR: up to the first blank (or comma), then the same on the
// rest; a text without any separator gives nothing.
std::array<QString, 3> headParts(const QString& fio) {
    // Returns the part before the separator and leaves the trimmed remainder in rest. The comma is
    // tried only when the text has no blank at all.
    const auto cut = [](const QString& text, QString& rest) -> QString {
        qsizetype at = text.indexOf(QLatin1Char(' '));
        if (at < 0)
            at = text.indexOf(QLatin1Char(','));
        if (at < 0) {
            rest.clear();
            return {};
        }
        rest = text.mid(at + 1).trimmed();
        return text.left(at).trimmed();
    };
    // "A B C" gives "A" with "B C" left over, then "B" with "C" left over. The last remainder is
    // taken whole, so "A B C D" ends in "C D".
    std::array<QString, 3> parts;
    QString rest;
    parts[0] = cut(fio.trimmed(), rest);
    QString last;
    parts[1] = cut(rest, last);
    parts[2] = last;
    return parts;
}

QString readFirma(const char* key, const QString& fallback) {
    return ProgIni ? ProgIni->readString(kFirma, QString::fromLatin1(key), fallback) : fallback;
}

}  // namespace

void SetOrgFormRunner(OrgFormRunner runner) {
    formRunner = runner;
}

TOrgForm::TOrgForm(TSpisDModule& spis, QWidget* parent) : QDialog(parent), spis_(spis) {
    setObjectName(QStringLiteral("TOrgForm"));
    setWindowTitle(QStringLiteral("Реквизиты организации"));
    // Must exist before the first dbEdit call, which hands firma_ to the new edit as its data
    // source.
    firma_ = std::make_unique<ui::TableBinding>(spis.ApTFirma.table());

    auto* org = new QFormLayout;
    org->addRow(QStringLiteral("Наименование"), dbEdit("NAME", 240));
    EditINN = plainEdit("EditINN", 12);
    connect(EditINN, &QLineEdit::editingFinished, this, &TOrgForm::EditINNExit);
    org->addRow(QStringLiteral("ИНН"), EditINN);
    org->addRow(QStringLiteral("КПП"), dbEdit("KOD_PRICH", 9));
    org->addRow(QStringLiteral("Код ИМНС"), dbEdit("KOD_GNI", 4));
    MEditNomPF = new QLineEdit(this);
    MEditNomPF->setObjectName(QStringLiteral("MEditNomPF"));
    // A 0 in the mask admits a digit without requiring one, so a partly filled number still counts
    // as acceptable input and editingFinished is still emitted for it.
    MEditNomPF->setInputMask(QStringLiteral("000-000-000000;_"));
    connect(MEditNomPF, &QLineEdit::editingFinished, this, &TOrgForm::MEditNomPFExit);
    org->addRow(QStringLiteral("Регистрационный номер ПФР"), MEditNomPF);
    EditOKPO = plainEdit("EditOKPO", 13);
    org->addRow(QStringLiteral("Код ОКПО"), EditOKPO);
    org->addRow(QStringLiteral("Код ОКАТО"), dbEdit("OKATO", 11));
    EditOGRN = plainEdit("EditOGRN", 15);
    org->addRow(QStringLiteral("Код ОГРН"), EditOGRN);

    auto* buhBox = new QGroupBox(QStringLiteral("Бухгалтер"), this);
    auto* buh = new QFormLayout(buhBox);
    buh->addRow(QStringLiteral("Должность"), dbEdit("DOLJ", 20));
    buh->addRow(QStringLiteral("Фамилия"), dbEdit("SURNAME", 20));
    buh->addRow(QStringLiteral("Имя"), dbEdit("NAME2", 13));
    buh->addRow(QStringLiteral("Отчество"), dbEdit("PATRON", 15));
    buh->addRow(QStringLiteral("Телефон"), dbEdit("TELEFON", 10));
    EditInnBuh = plainEdit("EditInnBuh", 12);
    buh->addRow(QStringLiteral("ИНН"), EditInnBuh);

    auto* rukBox = new QGroupBox(QStringLiteral("Руководитель"), this);
    auto* ruk = new QFormLayout(rukBox);
    ruk->addRow(QStringLiteral("Должность"), dbEdit("DOLJ_DIR", 20));
    EditFmRuk = plainEdit("EditFmRuk", 25);
    EditImRuk = plainEdit("EditImRuk", 25);
    EditOtRuk = plainEdit("EditOtRuk", 25);
    EditTelRuk = plainEdit("EditTelRuk", 14);
    EditInnRuk = plainEdit("EditInnRuk", 12);
    ruk->addRow(QStringLiteral("Фамилия"), EditFmRuk);
    ruk->addRow(QStringLiteral("Имя"), EditImRuk);
    ruk->addRow(QStringLiteral("Отчество"), EditOtRuk);
    ruk->addRow(QStringLiteral("Телефон"), EditTelRuk);
    ruk->addRow(QStringLiteral("ИНН"), EditInnRuk);

    auto* buttons = new QHBoxLayout;
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    auto* veri = new QPushButton(QStringLiteral("Проверка"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in an
    // edit would click one of them instead of serving the Enter navigation installed below.
    for (QPushButton* b : {exit, help, veri}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // accept() ends in done(), as Escape does by way of reject(), so both ways out save through
    // FormClose.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] {
        QDir::setCurrent(sys::programFolder());
        ui::HelpService::show(kHelpContext);
    });
    connect(veri, &QPushButton::clicked, this, &TOrgForm::ButtonVeriClick);

    auto* people = new QHBoxLayout;
    people->addWidget(buhBox);
    people->addWidget(rukBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(org);
    layout->addLayout(people);
    layout->addLayout(buttons);
    FormCreate();
    ui::installEnterNavigation(this);
}

// Defined here because the header only forward-declares ui::TableBinding, and the unique_ptr needs
// the full type to delete it.
TOrgForm::~TOrgForm() = default;

QLineEdit* TOrgForm::dbEdit(const char* field, int limit) {
    auto* e = new ui::DbLineEdit(this);
    e->setObjectName(QString::fromLatin1(field));
    e->setUpperCase(true);
    e->setDataSource(firma_.get());
    e->setDataField(QString::fromLatin1(field));
    e->setMaxLength(limit);
    return e;
}

// Has no data source: whoever adds such an edit must load it in FormCreate and see to writing it
// back.
QLineEdit* TOrgForm::plainEdit(const char* name, int limit) {
    auto* e = new ui::UpperLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(limit);
    return e;
}

// setText clears an edit's modified flag, so values loaded here do not count as typed when
// FormClose looks for changed edits. The pieces of FIO_DIR serve only as fallbacks for the head's
// names missing from ProgIni.
void TOrgForm::FormCreate() {
    const xbase::Table& t = firma_->table();
    MEditNomPF->setText(t.asString(u"REG_PF"));
    EditINN->setText(t.asString(u"INN"));
    const std::array<QString, 3> head = headParts(t.asString(u"FIO_DIR"));
    EditOGRN->setText(readFirma("sKodOGRN", QString(13, QLatin1Char('0'))));
    EditInnBuh->setText(readFirma("sInnBuh", QString(12, QLatin1Char('0'))));
    EditInnRuk->setText(readFirma("sInnRuk", QString(12, QLatin1Char('0'))));
    EditOKPO->setText(readFirma("sKodOKPO", QString(10, QLatin1Char('0'))));
    EditFmRuk->setText(readFirma("sSurnameRuk", head[0]));
    EditImRuk->setText(readFirma("sNameRuk", head[1]));
    EditOtRuk->setText(readFirma("sPatronRuk", head[2]));
    EditTelRuk->setText(readFirma("sTelRuk", QString()));
}

// Moves the INN into the row; nothing is written when the row cannot be put into edit mode. A
// refused value is reported here, because an exception must not leave a slot called by Qt.
void TOrgForm::EditINNExit() {
    if (!firma_->ensureEditing())
        return;
    try {
        firma_->table().setString(u"INN", EditINN->text());
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

void TOrgForm::MEditNomPFExit() {
    if (!firma_->ensureEditing())
        return;
    // text() would drop the unfilled positions and shift the digits after them. displayText()
    // keeps all 14 characters of the mask, and with blanks for underscores a number missing its
    // third digit is stored as "12 -345-678901".
    QString text = MEditNomPF->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    try {
        firma_->table().setString(u"REG_PF", text);
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
}

void TOrgForm::FormClose() {
    // Reached from done() and again from OpenOrgForm; the flag lets the saving happen once.
    if (closed_)
        return;
    closed_ = true;
    // Every edit typed into gives its value up, the focused one too.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->isModified())
            emit e->editingFinished();
    if (!ProgIni)
        return;
    const std::pair<const char*, QLineEdit*> keys[] = {
        {"sKodOGRN", EditOGRN},     {"sInnBuh", EditInnBuh}, {"sInnRuk", EditInnRuk},
        {"sSurnameRuk", EditFmRuk}, {"sNameRuk", EditImRuk}, {"sPatronRuk", EditOtRuk},
        {"sTelRuk", EditTelRuk},    {"sKodOKPO", EditOKPO}};
    // A failed write is reported and the loop goes on, so the remaining keys are still tried.
    for (const auto& [key, edit] : keys)
        if (!ProgIni->writeString(kFirma, QString::fromLatin1(key), edit->text()))
            ui::error(QStringLiteral("Не удалось записать файл ") + ProgIni->path());
}

void TOrgForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TOrgForm::ButtonVeriClick() {
    // Values still being typed are pushed to the row first, since CheckFirma is given the table
    // and not the edits.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->isModified())
            emit e->editingFinished();
    try {
        const QString path = sys::resolvePath(sys::programFolder(), QStringLiteral("LastOtch.txt"));
        if (MakeTxtFile([this] { return CheckFirma(firma_->table()); }, path))
            ViewTxtFile(path, this);
        else
            ui::information(QStringLiteral("Нет замечаний к заполнению реквизитов организации"));
    } catch (const TextFileError& e) {
        ui::error(e.message());
    }
}

void OpenOrgForm(TSpisDModule& spis, QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TableComponent& firma = spis.ApTFirma;
        if (!firma.active())
            firma.open();
        firma.table().first();
        firma.table().edit();
        TOrgForm form(spis, parent);
        QApplication::restoreOverrideCursor();
        if (formRunner)
            formRunner(form);
        else
            form.exec();
        // A runner may return without closing the form through done(); this call then does the
        // saving, while the row is still in edit mode.
        form.FormClose();
        // A table back in Browse state has no pending edit to post.
        if (firma.table().state() != xbase::Table::State::Browse)
            firma.table().post();
    } catch (const xbase::XbaseError& e) {
        QApplication::restoreOverrideCursor();
        ui::error(e.message());
        return;
    }
}

}  // namespace melta
