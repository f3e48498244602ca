#pragma once
// The main window over a sample folder opened for work, for the NDFL forms' items: the modal
// dialogs of a run are answered as told, and what the own preview is handed is kept.

#include "app/DataPreparation.h"
#include "app/TFormMain.h"
#include "app/ndfl/GniFormat.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/SpisDModule.h"
#include "core/StampClock.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormPeriod.h"
#include "core/forms/TFormYslov.h"
#include "demo/DemoFolder.h"
#include "platform/report/PreparedReport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include "FormPictures.h"
#include "support/Application.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace melta::test {

// The last report handed to the own preview.
inline report::PreparedReport& shownReport() {
    static report::PreparedReport report;
    return report;
}
inline int& shownCount() {
    static int count = 0;
    return count;
}
inline void capturePreview(report::PreparedReport& r) {
    shownReport() = r;
    ++shownCount();
    saveFormPictures(r, r.pageCount() > 0 && !r.pages[0].objects.isEmpty()
                            ? QStringLiteral("form%1").arg(shownCount())
                            : QStringLiteral("empty%1").arg(shownCount()));
}

// What the modal dialogs of a run are answered.
struct Answers {
    bool conditionsOk = true;
    int choice = 0;  // marked cards
    bool folderOk = true;
    QStringList seen;
};

class NdflWindow : public MainWindowFixture {
protected:
    void prepare() override {
        SetStampClock([] { return QDateTime(QDate(2005, 2, 11), QTime(12, 34, 56)); });
        SetPreviewShower(&capturePreview);
        shownCount() = 0;
        shownReport().clear();
    }
    void release() override {
        SetPreviewShower(nullptr);
        SetStampClock({});
    }
    // The card of that surname becomes the current one.
    void goTo(const QString& surname) {
        for (cards().first(); !cards().eof(); cards().skip())
            if (cards().asString(u"SURNAME").trimmed() == surname)
                return;
        ADD_FAILURE() << surname.toStdString();
    }
    void mark(const QList<int>& recNos) {
        for (int r : recNos) {
            cards().goTo(std::uint32_t(r));
            cards().edit();
            cards().setInteger(u"INSERT", 1);
            cards().post();
        }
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
            form->ButtonOKClick();
        } else if (auto* period = qobject_cast<TFormPeriod*>(modal)) {
            answers.seen << QStringLiteral("period");
            period->ButtonOKClick();
        } else if (auto* path = qobject_cast<TFormPathFile*>(modal)) {
            answers.seen << QStringLiteral("folder");
            answers.folderOk ? path->accept() : path->reject();
        } else if (auto* ask = qobject_cast<TFormAskFile*>(modal)) {
            answers.seen << QStringLiteral("written");
            ask->accept();
        }
    }
    // The texts of the prepared pages, in order.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& page : shownReport().pages)
            for (const auto& object : page.objects)
                texts << object.text;
        return texts;
    }

    Answers answers;
};

}  // namespace melta::test
