/*
 * Runs the questionnaires from the conditions dialog to the written exchange file. AnkReport
 * copies the dialog's values into an AnkRun, turns the choice of persons into a filter on the SPIS
 * table, and under that one filter counts the persons, prints them and writes the pack. The count
 * is passed on to both outputs, so the filter must not change between these steps. The dialog's
 * settings live in the [ANK] section and are read when it opens and written when it closes.
 */
#include "reports/pfr/CallAnk.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Expression.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/funct.h"
#include "reports/pfr/AnkDataMod.h"
#include "reports/pfr/AnkFile.h"
#include "reports/pfr/AnkPrint.h"
#include "reports/pfr/TFormMesFile.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {
namespace {

const QString kAnk = QStringLiteral("ANK");

int ankSetting(const char* key, int fallback) {
    return ProgIni->readInteger(kAnk, QString::fromLatin1(key), fallback);
}

// buttons must have room for as many pointers as there are items. The item with an empty text
// shares its row with beside. All buttons get the box as parent, which makes them exclude each
// other within this group but not across two groups.
QGroupBox* radioGroup(const QString& title, const QStringList& items, QRadioButton** buttons,
                      QWidget* parent, QWidget* beside = nullptr) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        buttons[i] = new QRadioButton(items[i], box);
        if (beside != nullptr && items[i].isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(buttons[i]);
            row->addWidget(beside, 1);
            layout->addLayout(row);
        } else {
            layout->addWidget(buttons[i]);
        }
    }
    return box;
}

// The persons of the run counted, each given a questionnaire row.
int prepareRows(TDataModule1& dm) {
    int count = 0;
    // Walks only the persons the filter lets through and ends with the table at its end; a later
    // walk has to start with spisFirst() again.
    for (dm.spisFirst(); !dm.taSPIS.table().eof(); dm.spisNext()) {
        ++count;
        dm.ensureAnkRow();
    }
    return count;
}

// Reads the row the table stands on without moving it; at the table's end all four values are
// empty.
PfFirma firmaOf(TDataModule1& dm) {
    const xbase::Table& f = dm.Tafirma.table();
    if (f.eof()) {
        return {};
    }
    return {f.asString(u"REG_PF"), f.asString(u"INN"), f.asString(u"KOD_PRICH"),
            f.asString(u"NAME")};
}

// [Main] sPathGNI, default the folder A\ of the program folder, with its separator.
QString ankTargetFolder() {
    QString folder = ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathGNI"),
                                         QStringLiteral("A\\"));
    // A setting that is there but empty gets the same folder as a missing one.
    if (folder.isEmpty()) {
        folder = QStringLiteral("A\\");
    }
    return AddSlash(folder);
}

void writePack(TDataModule1& dm, const AnkRun& run, int count) {
    const QString folder = ankTargetFolder();
    const QString name = AnkFileName(firmaOf(dm).regPf, run.NomPachAnk);
    // The person table is put back on its first row before the question, so this holds for a
    // refusal as well.
    dm.spisFirst();
    if (ui::warning(QStringLiteral("Записать сформированные данные в файл ") + folder + name +
                        QStringLiteral(" ?"),
                    ui::Yes | ui::No) != ui::Yes) {
        return;
    }
    // The messages show the folder as it is set, while the file is written to the resolved path.
    const QString target = sys::resolvePath(folder + name);
    QString error;
    if (!WriteAnkLines(target, AnkPackLines(dm, run, count), &error)) {
        ui::warning(QStringLiteral("Файл ") + folder + name + QStringLiteral(" не записан"),
                    ui::Cancel);
        return;
    }
    // Set only after a successful write, and before ShowMesFile(), which is given no file name of
    // its own.
    FileNamePF = target;
    ShowMesFile();
}

}  // namespace

TFCondition::TFCondition(TDataModule1& dm, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    auto* layout = new QVBoxLayout(this);
    RxDBLookComboSpis = new QComboBox(this);
    RxDBLookComboSpis->setMinimumWidth(400);
    RxDBLookComboSpis->setMaxVisibleItems(8);
    xbase::Table& spis = dm.taSPIS.table();
    // Filling the list moves the shared person table, so its record is remembered here and
    // restored after the loop. The person it stood on becomes the selected one.
    const std::uint32_t current = spis.recNo();
    for (spis.first(); !spis.eof(); spis.skip()) {
        // The trimmed UNIC travels as the item's data; values() takes it from there, not from the
        // visible text.
        RxDBLookComboSpis->addItem(QStringList{spis.asString(u"SURNAME"), spis.asString(u"NAME"),
                                               spis.asString(u"PATRON"), spis.asString(u"TAB_N")}
                                       .join(QLatin1Char(' ')),
                                   spis.asString(u"UNIC").trimmed());
        if (spis.recNo() == current) {
            RxDBLookComboSpis->setCurrentIndex(RxDBLookComboSpis->count() - 1);
        }
    }
    spis.goTo(current);
    layout->addWidget(
        radioGroup(QStringLiteral("Выбор лиц"),
                   {QStringLiteral("Только отмеченных"), QString(), QStringLiteral("Всех")}, RG1,
                   this, RxDBLookComboSpis));
    layout->addWidget(
        radioGroup(QStringLiteral("Форма"),
                   {QStringLiteral("АДВ-1  (для получения)"), QStringLiteral("АДВ-2  (для обмена)"),
                    QStringLiteral("АДВ-3  (для дубликата)")},
                   RadioGroupADV, this));
    auto* form = new QFormLayout;
    SpinEdit1 = new QSpinBox(this);
    // The ranges have to be set before the saved values: a spin box starts with 0 to 99 and would
    // cut a saved number such as 250 down to 99.
    SpinEdit1->setRange(1, 100000);
    SpinEditNomPach = new QSpinBox(this);
    SpinEditNomPach->setRange(1, 10000);
    DateEdit1 = new ui::DateEdit(this);
    form->addRow(QStringLiteral("Начальный номер анкеты"), SpinEdit1);
    form->addRow(QStringLiteral("Номер пачки"), SpinEditNomPach);
    form->addRow(QStringLiteral("Дата составления"), DateEdit1);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ui::helpButton(60, this));
    layout->addLayout(buttons);
    // accept and reject both end in done(), so either button saves the settings.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    DateEdit1->setDate(QDate::currentDate());
    // The clamp keeps a damaged setting inside the button array: 7 checks the last button, -1 the
    // first.
    RG1[std::clamp(ankSetting("iLica", 0), 0, 2)]->setChecked(true);
    RadioGroupADV[std::clamp(ankSetting("iADV", 0), 0, 2)]->setChecked(true);
    SpinEdit1->setValue(ankSetting("iNomAnk", 1));
    SpinEditNomPach->setValue(ankSetting("iNomPach", 1));
    for (QRadioButton* b : RG1) {
        connect(b, &QRadioButton::toggled, this, [this]() { personChoiceChanged(); });
    }
    // The buttons were checked before the signals were connected, so the list's first enabled
    // state is set by this direct call.
    personChoiceChanged();
    ButtonCancel->setFocus();
}

void TFCondition::personChoiceChanged() {
    RxDBLookComboSpis->setEnabled(RG1[1]->isChecked());
}

// Button positions are the codes themselves for LicaAnk (0 to 2), but FormAnk counts from 1 to
// match the form numbers.
AnkRun TFCondition::values() const {
    AnkRun run;
    run.DateAnk = DateEdit1->date();
    run.NomAnkStart = SpinEdit1->value();
    run.NomPachAnk = SpinEditNomPach->value();
    for (int i = 0; i < 3; ++i) {
        if (RG1[i]->isChecked()) {
            run.LicaAnk = i;
        }
        if (RadioGroupADV[i]->isChecked()) {
            run.FormAnk = i + 1;
        }
    }
    // Filled for every choice of persons, though AnkFilter uses it only for LicaAnk 1; an empty
    // list gives empty text.
    run.unic = RxDBLookComboSpis->currentData().toString();
    return run;
}

void TFCondition::done(int result) {
    const AnkRun run = values();
    ProgIni->writeInteger(kAnk, QStringLiteral("iLica"), run.LicaAnk);
    // iADV keeps the button's position, not the form number: ADV-3 is stored as 2 and checks
    // button 2 at the next opening.
    ProgIni->writeInteger(kAnk, QStringLiteral("iADV"), run.FormAnk - 1);
    ProgIni->writeInteger(kAnk, QStringLiteral("iNomAnk"), run.NomAnkStart);
    ProgIni->writeInteger(kAnk, QStringLiteral("iNomPach"), static_cast<int>(run.NomPachAnk));
    QDialog::done(result);
}

QString AnkFilter(const AnkRun& run) {
    switch (run.LicaAnk) {
        case 0:
            return QStringLiteral("INSERT=1");
        case 1:
            // TRIM removes the padding of the stored field, so that == compares it with the
            // equally trimmed unic.
            return QStringLiteral("TRIM(UNIC)==") + xbase::quoteLiteral(run.unic.trimmed());
        default:
            return {};
    }
}

QStringList AnkPackLines(TDataModule1& dm, const AnkRun& run, int count) {
    SetVersOtch(333);
    const QString terr = ProgIni->readString(QStringLiteral("SZV"), QStringLiteral("sTerr"), {});
    QStringList lines =
        WriteHeadAnk(firmaOf(dm), count, run.FormAnk, run.DateAnk, run.NomPachAnk, terr);
    // Numbers run on without gaps in table order: a start of 5 with three persons gives 5, 6 and
    // 7. The head already carries count, which must therefore come from the same filtered set.
    int n = run.NomAnkStart;
    for (dm.spisFirst(); !dm.taSPIS.table().eof(); dm.spisNext()) {
        lines << WriteManAnk(dm, n++, run.FormAnk, run.DateAnk);
    }
    return lines;
}

void AnkReport() {
    RunLibraryEntry([&]() {
        TDataModule1 dm;
        AnkRun run;
        bool ok = false;
        {
            // The inner block destroys the dialog before anything is printed; run keeps its own
            // copies of the values.
            TFCondition condition(dm);
            ok = condition.exec() == QDialog::Accepted;
            run = condition.values();
        }
        if (ok) {
            // Must come before prepareRows(), since counting, printing and the pack all walk the
            // table through this filter.
            dm.taSPIS.table().setFilter(AnkFilter(run));
            const int count = prepareRows(dm);
            PrintAnk(dm, run, count);
            writePack(dm, run, count);
            dm.taSPIS.table().setFilter({});
        }
        dm.closeAll();
    });
}

}  // namespace melta
