#pragma once
// The main window over a sample folder opened for work, for the working reports' items: the
// modal dialogs of a run are answered as told, the text viewer is closed at once and counted,
// and the messages are kept.

#include "app/DataPreparation.h"
#include "app/TFormMain.h"
#include "app/reports/TFormYslExp1C.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "core/forms/TFormYslov.h"
#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"

#include "support/Application.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace melta::test {

// What the modal dialogs of a run are answered.
struct ReportAnswers {
    bool conditionsOk = true;
    int choice = 0;  // of the dialog's person items: marked cards
    int firstMonth = 1, lastMonth = 12;
    int sum1C = 0;                                     // the postings dialog's "Проводки"
    std::function<void(TFormYslExp1C&)> exportDialog;  // before "ОК"
    bool importOk = true;
    QStringList seen;
};

class ReportsWindow : public MainWindowFixture {
protected:
    // Marks the cards of these surnames only; with main false they become other workers.
    void markOnly(const QStringList& surnames, bool main = true) {
        for (cards().first(); !cards().eof(); cards().skip()) {
            const bool chosen = surnames.contains(cards().asString(u"SURNAME").trimmed());
            cards().edit();
            cards().setInteger(u"INSERT", chosen ? 1 : 0);
            if (chosen)
                cards().setBool(u"L_MAIN", main);
            cards().post();
        }
        cards().first();
    }
    void answer() override {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* form = qobject_cast<TFormYslov*>(modal)) {
            answers.seen << QStringLiteral("conditions");
            if (!answers.conditionsOk) {
                form->reject();
                return;
            }
            form->setChoice(answers.choice);
            form->SpinEditMes1->setValue(answers.firstMonth);
            form->SpinEditMes2->setValue(answers.lastMonth);
            form->ButtonOKClick();
        } else if (auto* exp = qobject_cast<TFormYslExp1C*>(modal)) {
            answers.seen << QStringLiteral("export");
            if (!answers.conditionsOk) {
                exp->reject();
                return;
            }
            ui::setItemIndex(exp->RadioGroupFilSpis, answers.choice);
            ui::setItemIndex(exp->RadioGroupSum, answers.sum1C);
            exp->SpinEditMes1->setValue(answers.firstMonth);
            exp->SpinEditMes2->setValue(answers.lastMonth);
            if (answers.exportDialog)
                answers.exportDialog(*exp);
            exp->ButtonOKClick();
        } else if (auto* import = qobject_cast<TFormImport1C*>(modal)) {
            answers.seen << QStringLiteral("import");
            answers.importOk ? import->accept() : import->reject();
        } else if (auto* viewer = qobject_cast<TFormTwoTxtStr*>(modal)) {
            answers.seen << QStringLiteral("viewer");
            viewer->reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            answers.seen << other->objectName();
            other->reject();
        }
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ReportAnswers answers;
};

// The kept file of this folder's golden/ (code page 866, as written).
inline QByteArray golden(const QString& name) {
    QFile f(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/reports/golden/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace melta::test
