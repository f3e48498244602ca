/*
 * Edits the program settings in a dialog of four pages. The constructor reads them from ProgIni,
 * builds the pages and puts the values into the controls with load; values gathers them again and
 * ButtonSaveClick writes them out. What the controls cannot show is kept in members and passed
 * through. Choosing a KLADR file leaves this path: it is stored at once, because the checks look
 * it up in ProgIni. After a file or folder dialog the current folder is set back to sPathProg.
 */
#include "core/forms/TFormNstAll.h"

#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "core/forms/BookCombo.h"
#include "core/forms/BookRows.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/XbaseError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace melta {

namespace {

constexpr int kHelpContext = 11;

// Keeps the replaceable file chooser in one static, shared by all instances of the dialog. It
// starts empty, and chooseFile then uses QFileDialog.
TFormNstAll::FileChooser& chooser() {
    static TFormNstAll::FileChooser c;
    return c;
}

// Asks for a file through the installed chooser or else through QFileDialog, which returns an
// empty string on cancel. The current folder is reset either way, since relative paths would
// otherwise depend on where a dialog left it.
QString chooseFile(QWidget* parent, const QString& caption, const QString& start,
                   const QString& filter) {
    QString chosen;
    if (chooser()) {
        chosen = chooser()(caption, start, filter);
    } else {
        chosen = QFileDialog::getOpenFileName(parent, caption, start, filter);
    }
    QDir::setCurrent(sPathProg);
    return chosen;
}

// Finds the folder in which a file dialog should open. Backslashes are first turned into slashes,
// on a copy, so that QFileInfo can split the path: on Windows "D:\Base\kladr.dbf" gives "D:/Base".
QString startFolder(const QString& path) {
    const QFileInfo info(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return info.absolutePath();
}

// Creates a whole-number field from 0 to max. QSpinBox clamps the values it is given, so a stored
// 120 in a field with max 99 is shown as 99 and would be saved as 99.
QSpinBox* spin(int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    return s;
}

// The dialog's progress bar for the classifier's index builders.
class BarProgress : public IndexProgress {
public:
    // Borrows the bar and does not delete it, so the bar must outlive this object.
    explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
    bool isVisible() const override { return bar_->isVisible(); }
    void setVisible(bool visible) override { bar_->setVisible(visible); }
    int position() const override { return bar_->value(); }
    int maximum() const override { return bar_->maximum(); }
    void setPosition(int position) override { bar_->setValue(position); }

private:
    QProgressBar* bar_;
};

}  // namespace

// Takes effect for dialogs that are already open too, because the chooser is static. An empty
// function brings QFileDialog back. The folder buttons do not use it.
void TFormNstAll::setFileChooser(FileChooser c) {
    chooser() = std::move(c);
}

// The order of the steps matters: years_ must be known before pageCommon makes the year buttons,
// the pages must exist before the list is filled, and load comes last because it sets values in
// all of them.
TFormNstAll::TFormNstAll(TSpisDModule& module, QWidget* parent) : QDialog(parent), module_(module) {
    setWindowTitle(QStringLiteral("Настройки программы"));
    // Without ProgIni the defaults of NstAllSettings are shown. OtchGod counts from 1998: with
    // scales up to 2012 and OtchGod 16, the later year is 2014, so 2014 - 1998 + 1 = 17 years are
    // offered.
    const NstAllSettings s = ProgIni ? ReadNstAll(*ProgIni, sPathProg) : NstAllSettings{};
    // A stored year beyond the scales is offered as well (up to 2099).
    years_ = std::max(LastScaleYear(sPathProg), std::min(1998 + s.OtchGod, 2099)) - 1998 + 1;

    auto* h = new QHBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->addTab(pageCommon(), QStringLiteral("Общие"));
    pages->addTab(pageNdfl(), QStringLiteral("для НДФЛ"));
    pages->addTab(pageEsn(), QStringLiteral("для ЕСН и ПФР"));
    pages->addTab(pageLinks(), QStringLiteral("Внешние связи"));
    h->addWidget(pages, 1);
    auto* buttons = new QVBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    auto* noSave = new QPushButton(QStringLiteral("Не сохранять"), this);
    auto* help = ui::helpButton(kHelpContext, this);
    connect(save, &QPushButton::clicked, this, &TFormNstAll::ButtonSaveClick);
    connect(noSave, &QPushButton::clicked, this, &TFormNstAll::ButtonNoSaveClick);
    buttons->addWidget(save);
    buttons->addWidget(noSave);
    buttons->addWidget(help);
    buttons->addStretch();
    h->addLayout(buttons);

    TableComponent& vpl = module_.ApTVid_Vpl;
    // The table may already be open elsewhere in the program. openedVidVpl_ records that it was
    // opened here, so that the destructor closes it in that case alone. If there is no file, the
    // list gets no rows.
    if (!vpl.active() && vpl.fileExists()) {
        vpl.open();
        openedVidVpl_ = true;
    }
    if (vpl.active()) {
        // The list offers the book's rows marked for it, in its display order.
        xbase::Table& t = vpl.table();
        // The table is shared, so its index order is remembered and put back once the rows are
        // read. Order 2 is set only when there are at least two indexes; otherwise the rows are
        // read in the current order.
        const int order = t.order();
        if (t.indexCount() >= 2) {
            t.setOrder(2);
        }
        LookupLgotESN->setRows(*BookRows(
            vpl, QStringLiteral("KOD"), {QStringLiteral("NAME_2"), QStringLiteral("NAME")},
            [](const xbase::Table& row) { return row.asBool(u"SP_VIEW"); }));
        t.setOrder(order);
    }
    load(s);
}

TFormNstAll::~TFormNstAll() {
    if (openedVidVpl_) {
        module_.ApTVid_Vpl.close();
    }
}

QWidget* TFormNstAll::pageCommon() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QStringList years;
    // Button i stands for the year 1998 + i, so button 8 is 2006. OtchGod holds the same number,
    // so the list must stay without gaps.
    for (int i = 0; i < years_; ++i) {
        years.append(QString::number(1998 + i));
    }
    auto* yearBox = new ui::RadioGroup(QStringLiteral("RadioGroupYear"),
                                       QStringLiteral("Отчетный год"), years, page, 4);
    RadioGroupYear = yearBox->buttons();
    v->addWidget(yearBox);
    auto* otst = new QHBoxLayout;
    otst->addWidget(new QLabel(QStringLiteral("Отступ в отчетах\nот левого края\nлиста")));
    SpinOtst = spin(99, page);
    otst->addWidget(SpinOtst);
    v->addLayout(otst);
    CheckFRView = new QCheckBox(QStringLiteral("Просмотр отчетов со сбросом в Excel"), page);
    CheckFRViewReestr = new QCheckBox(QStringLiteral("Просмотр Реестра со сбросом в Excel"), page);
    CheckPropExport =
        new QCheckBox(QStringLiteral("Вызов условий при экспорте отчетов в Excel"), page);
    v->addWidget(CheckFRView);
    v->addWidget(CheckFRViewReestr);
    v->addWidget(CheckPropExport);
    v->addStretch();
    return page;
}

QWidget* TFormNstAll::pageNdfl() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* rates = new QGroupBox(QStringLiteral("Cтавки для расчета НДФЛ"), page);
    auto* rg = new QGridLayout(rates);
    SpinNalog13 = spin(99, rates);
    SpinDividNalog = spin(99, rates);
    SpinNerezNalog = spin(99, rates);
    SpinNalog35 = spin(99, rates);
    // Pairs captions with fields so that one loop can lay out the rows. The array copies the
    // pointers, so the fields have to be created before it.
    const std::pair<const char*, QSpinBox*> rows[4] = {
        {"На доход", SpinNalog13},
        {"На дивиденды", SpinDividNalog},
        {"Для нерезидентов", SpinNerezNalog},
        {"На материальную\nвыгоду и т.п.", SpinNalog35}};
    for (int i = 0; i < 4; ++i) {
        rg->addWidget(new QLabel(QString::fromUtf8(rows[i].first)), i, 0);
        rg->addWidget(rows[i].second, i, 1);
        rg->addWidget(new QLabel(QStringLiteral("%")), i, 2);
    }
    v->addWidget(rates);
    auto* limits =
        new QGroupBox(QStringLiteral("Доход для ограничиваения стандартных вычетов"), page);
    auto* lg = new QGridLayout(limits);
    SpinDoxodLgot = spin(99999, limits);
    SpinDoxLgotChild = spin(99999, limits);
    lg->addWidget(new QLabel(QStringLiteral("На самого налогоплательщика")), 0, 0);
    lg->addWidget(SpinDoxodLgot, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("На детей")), 1, 0);
    lg->addWidget(SpinDoxLgotChild, 1, 1);
    v->addWidget(limits);
    CheckAutoNDFL = new QCheckBox(QStringLiteral("Автоматический расчет НДФЛ"), page);
    CheckVeriHouse =
        new QCheckBox(QStringLiteral("Проверка номера дома при проверке адреса"), page);
    v->addWidget(CheckAutoNDFL);
    v->addWidget(CheckVeriHouse);
    v->addStretch();
    return page;
}

QWidget* TFormNstAll::pageEsn() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    CheckAutoStaj = new QCheckBox(QStringLiteral("Автоматически указывать стаж в отчетах"), page);
    CheckAutoESN = new QCheckBox(QStringLiteral("Автоматический расчет ЕСН"), page);
    v->addWidget(CheckAutoStaj);
    v->addWidget(CheckAutoESN);
    // The position of the button is the value of iAdrPFasFile: 0 for the first wording, 1 for the
    // address as it stands in the file.
    auto* adr = new ui::RadioGroup(
        QStringLiteral("RadioGroupAdr"),
        QStringLiteral("Написание адреса в печатных формах для ПФР"),
        {QStringLiteral("По Инструкции ПФР"), QStringLiteral("Так же как в файле (9 запятых)")},
        page);
    RadioGroupAdr = adr->buttons();
    v->addWidget(adr);
    v->addWidget(new QLabel(QStringLiteral("Льготы или причины\nуменьшения ЕСН и ПФР"), page));
    LookupLgotESN = new BookCombo(page);
    v->addWidget(LookupLgotESN);
    CheckSign = new QCheckBox(QStringLiteral("Заполнять в отчетах даты подписи"), page);
    v->addWidget(CheckSign);
    auto* tariff = new QHBoxLayout;
    tariff->addWidget(
        new QLabel(QStringLiteral("Тариф стахов.\nот несчастных\nслучаев (%)"), page));
    // One decimal is enough because the setting is stored in tenths. The range ends at 9, so a
    // larger stored tariff would be shown as 9.0.
    SpinTTravm = new QDoubleSpinBox(page);
    SpinTTravm->setLocale(QLocale::c());  // "." for decimals, whatever the language
    SpinTTravm->setRange(0, 9);
    SpinTTravm->setDecimals(1);
    SpinTTravm->setSingleStep(0.1);
    tariff->addWidget(SpinTTravm);
    v->addLayout(tariff);
    v->addStretch();
    return page;
}

// Builds a path field with a button for picking a folder. The row is returned, and the field comes
// back through edit, which the callers bind to a member used later by load and values.
QWidget* TFormNstAll::folderEdit(QLineEdit*& edit) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(w);
    auto* pick = new QPushButton(QStringLiteral("..."), w);
    // The lambda gets its own copy of the pointer, because it runs long after this call has ended
    // and edit is only a reference parameter.
    QLineEdit* target = edit;
    connect(pick, &QPushButton::clicked, this, [this, target] {
        QString folder = QFileDialog::getExistingDirectory(this, QString(), target->text());
        // Comes before the test for a cancelled choice, so the program folder is restored in both
        // cases.
        QDir::setCurrent(sPathProg);
        if (folder.isEmpty()) {
            return;
        }
        // A picked folder ends in a separator: "D:/Out" becomes "D:/Out/", while a root such as
        // "D:/" stays as it is. Text typed by hand is not changed.
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) {
            folder += QLatin1Char('/');
        }
        target->setText(folder);
    });
    h->addWidget(edit, 1);
    h->addWidget(pick);
    return w;
}

QWidget* TFormNstAll::pageLinks() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("Путь записи\nна магнитный\nноситель")), 0, 0);
    g->addWidget(folderEdit(DirEditPathGNI), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Путь получения\nданных")), 1, 0);
    g->addWidget(folderEdit(DirEditPathPostBox), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Путь передачи\nсведений в\nсторонние программы")), 2,
                 0);
    g->addWidget(folderEdit(DirEditSoftOut), 2, 1);

    g->addWidget(new QLabel(QStringLiteral("Расположение\nсправочника адресов\nРоссии КЛАДР")), 3,
                 0);
    auto* kladr = new QHBoxLayout;
    CBoxPathFileKladr = new QComboBox(page);
    // setEditText in load has no effect on a box that is not editable, so this must be set for
    // both file boxes.
    CBoxPathFileKladr->setEditable(true);
    auto* kladrFile = new QPushButton(QStringLiteral("..."), page);
    connect(kladrFile, &QPushButton::clicked, this, &TFormNstAll::ButtonFileKladrClick);
    kladr->addWidget(CBoxPathFileKladr, 1);
    kladr->addWidget(kladrFile);
    g->addLayout(kladr, 3, 1);

    g->addWidget(
        new QLabel(QStringLiteral("Расположение\nпроверочной\nпрограммы ПФР\n(CheckPSN.exe)")), 4,
        0);
    auto* check = new QHBoxLayout;
    CBoxPathCheckPSN = new QComboBox(page);
    CBoxPathCheckPSN->setEditable(true);
    auto* checkFile = new QPushButton(QStringLiteral("..."), page);
    connect(checkFile, &QPushButton::clicked, this, &TFormNstAll::ButtonFileCheckPSNClick);
    check->addWidget(CBoxPathCheckPSN, 1);
    check->addWidget(checkFile);
    g->addLayout(check, 4, 1);
    g->setRowStretch(5, 1);
    return page;
}

// Puts the settings into the controls, so the pages must have been built. sPathSORT has no control
// and is kept in sortPath_. The year and the address form are remembered as well, for the case
// that no button matches them.
void TFormNstAll::load(const NstAllSettings& s) {
    ui::checkItem(RadioGroupYear, s.OtchGod);
    SpinOtst->setValue(s.Otst);
    SpinNalog13->setValue(s.Nalog13);
    SpinDividNalog->setValue(s.DividNalog);
    SpinNerezNalog->setValue(s.NerezNalog);
    SpinNalog35->setValue(s.Nalog35);
    SpinDoxodLgot->setValue(s.DoxodLgot);
    SpinDoxLgotChild->setValue(s.DoxLgotChild);
    CheckAutoNDFL->setChecked(s.bAutoNDFL);
    CheckAutoESN->setChecked(s.bAutoESN);
    CheckVeriHouse->setChecked(s.bVeriHouse);
    CheckAutoStaj->setChecked(s.bAutoStaj);
    CheckFRView->setChecked(s.bFRView);
    CheckFRViewReestr->setChecked(s.bFRViewReestr);
    CheckPropExport->setChecked(s.bPropExport);
    CheckSign->setChecked(s.bSign);
    ui::checkItem(RadioGroupAdr, s.iAdrPFasFile);
    LookupLgotESN->setKey(s.sKodLgotESN);
    // The setting is in tenths, so 2 is shown as 0.2. Dividing by 10.0 instead of 10 keeps the
    // fraction.
    SpinTTravm->setValue(s.iTTravm / 10.0);
    DirEditPathGNI->setText(s.sPathGNI);
    DirEditPathPostBox->setText(s.sPathPostBox);
    DirEditSoftOut->setText(s.sPathSoftOut);
    CBoxPathFileKladr->setEditText(s.sPathKLADR);
    CBoxPathCheckPSN->setEditText(s.sPathCheckPSN);
    sortPath_ = s.sPathSORT;
    storedYear_ = s.OtchGod;
    storedAdr_ = s.iAdrPFasFile;
}

int TFormNstAll::yearCount() const {
    return years_;
}

// The reverse of load, reading the controls into a new object. A new setting has to be handled in
// both methods; otherwise the object returned here carries its default instead of the stored
// value.
NstAllSettings TFormNstAll::values() const {
    NstAllSettings s;
    s.sPathGNI = DirEditPathGNI->text();
    s.sPathPostBox = DirEditPathPostBox->text();
    s.bAutoNDFL = CheckAutoNDFL->isChecked();
    s.bAutoESN = CheckAutoESN->isChecked();
    // checkedId is -1 when no button is checked. An OtchGod of 120, for example, means 2118, which
    // is past the limit of 2099 and has no button; the loaded number is then kept. The address
    // form below works the same way.
    s.OtchGod = RadioGroupYear->checkedId() >= 0 ? RadioGroupYear->checkedId() : storedYear_;
    s.Otst = SpinOtst->value();
    s.Nalog13 = SpinNalog13->value();
    s.DividNalog = SpinDividNalog->value();
    s.NerezNalog = SpinNerezNalog->value();
    s.Nalog35 = SpinNalog35->value();
    s.DoxodLgot = SpinDoxodLgot->value();
    s.DoxLgotChild = SpinDoxLgotChild->value();
    s.bVeriHouse = CheckVeriHouse->isChecked();
    s.bAutoStaj = CheckAutoStaj->isChecked();
    s.iAdrPFasFile = RadioGroupAdr->checkedId() >= 0 ? RadioGroupAdr->checkedId() : storedAdr_;
    s.sKodLgotESN = LookupLgotESN->key();
    s.sPathKLADR = CBoxPathFileKladr->currentText();
    s.sPathCheckPSN = CBoxPathCheckPSN->currentText();
    s.sPathSoftOut = DirEditSoftOut->text();
    s.sPathSORT = sortPath_;
    s.bFRView = CheckFRView->isChecked();
    s.bFRViewReestr = CheckFRViewReestr->isChecked();
    s.bPropExport = CheckPropExport->isChecked();
    s.iTTravm = TariffSetting(SpinTTravm->value());
    s.bSign = CheckSign->isChecked();
    return s;
}

// Writes the settings one by one and reports a failure once, after the last of them. iOtstup takes
// the new indent right away, so the running program uses it without reading the settings again.
// The dialog is accepted whatever was reported.
void TFormNstAll::ButtonSaveClick() {
    const NstAllSettings s = values();
    SettingsWriter writer;
    for (const SettingWrite& w : NstAllWrites(s)) {
        writer.writeString(w.section, w.key, w.value);
    }
    iOtstup = s.Otst;
    writer.reportFailure();
    QDir::setCurrent(sPathProg);
    accept();
}

// Drops what is in the controls. A KLADR path already taken over by CBoxPathFileKladrClick remains
// in ProgIni.
void TFormNstAll::ButtonNoSaveClick() {
    reject();
}

// A picked file is shown and then checked at once, while a cancelled choice changes nothing. The
// filter lists the name in both letter cases for file systems that tell them apart. A path typed
// into the box does not pass through this check.
void TFormNstAll::ButtonFileKladrClick() {
    const QString chosen =
        chooseFile(this, QString(), startFolder(CBoxPathFileKladr->currentText()),
                   QStringLiteral("Справочник КЛАДР (kladr.dbf KLADR.DBF);;Все файлы (*)"));
    if (!chosen.isEmpty()) {
        CBoxPathFileKladr->setEditText(chosen);
        CBoxPathFileKladrClick(chosen);
    }
}

// Works like the KLADR button but without a check: the path just stays in the box until the
// settings are saved.
void TFormNstAll::ButtonFileCheckPSNClick() {
    const QString chosen = chooseFile(
        this, QString(), startFolder(CBoxPathCheckPSN->currentText()),
        QStringLiteral("Проверочная программа ПФР (checkpsn.exe CHECKPSN.EXE);;Все файлы (*)"));
    if (!chosen.isEmpty()) {
        CBoxPathCheckPSN->setEditText(chosen);
    }
}

// Stores a newly chosen path, tests it, undoes the change if the test fails, and otherwise offers
// to build the indexes. All this happens before and apart from saving the dialog.
void TFormNstAll::CBoxPathFileKladrClick(const QString& path) {
    if (!ProgIni) {
        return;
    }
    const QString key = QStringLiteral("sPathKLADR");
    // If the key is missing, the default under the program folder counts as the stored path.
    // Choosing the same path again ends below, with no check and no indexing.
    const QString stored = ProgIni->readString(QStringLiteral("Main"), key,
                                               sPathProg + QStringLiteral("KLADR\\kladr.dbf"));
    if (path == stored) {
        return;
    }
    // IsKladr and IsKladrStreet get ProgIni and not the new path, so the path must be written
    // before they are called. When either one fails, the earlier path is written back and shown
    // again.
    ProgIni->writeString(QStringLiteral("Main"), key, path);
    if (!(IsKladr(*ProgIni, sPathProg) && IsKladrStreet(*ProgIni, sPathProg))) {
        ui::warning(
            QStringLiteral("НЕ обнаружен справочник KLADR. Или обнаруженный справочник "
                           "старой версии."));
        ProgIni->writeString(QStringLiteral("Main"), key, stored);
        CBoxPathFileKladr->setEditText(stored);
        return;
    }
    // Any answer but yes keeps the new path and leaves the indexes unbuilt.
    if (ui::confirm(QStringLiteral("Делать иницализацию для справочника адресов КЛАДР?")) !=
        ui::Yes) {
        return;
    }
    // The bar is declared before progress, which points to it, so it is destroyed after it. It is
    // a child of the dialog but in no layout, and the index builders can show it through
    // BarProgress.
    QProgressBar bar(this);
    bar.setRange(0, 100);
    BarProgress progress(&bar);
    try {
        // Created inside the try so that an XbaseError from the constructor is caught too. An
        // error in one step skips the steps after it and is shown to the user, while the chosen
        // path stays stored.
        TDModSprav sprav(sPathProg, *ProgIni);
        sprav.KladrIndexPunkt(&progress);
        sprav.KladrIndexStreet(&progress);
        sprav.KladrIndexHouse(&progress);
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    // Reached after success and after a reported error alike, so the program folder is current
    // again in both cases.
    QDir::setCurrent(sPathProg);
}

}  // namespace melta
