// Pictures of the condition dialog and the text viewer for the documentation. Runs only when
// MELTA_SCREENSHOTS names a folder; docs/screenshots/README.md says how they are made.

#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "core/forms/TFormYslov.h"
#include "platform/ui/Translations.h"

#include "support/Application.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// An unset variable gives an empty string, which the test takes as the sign to skip.
QString screenshotFolder() {
    return qEnvironmentVariable("MELTA_SCREENSHOTS");
}

void save(QWidget& w, const QString& name) {
    w.show();
    // Lets pending layout and paint events run, so the grab shows the finished window.
    QApplication::processEvents();
    // Saving fails if the folder does not exist or cannot be written. ASSERT_TRUE needs a void
    // function, so the failure is recorded and not returned.
    ASSERT_TRUE(w.grab().save(QDir(screenshotFolder()).filePath(name)));
}

}  // namespace

TEST(Screenshots, ConditionDialogAndTextViewer) {
    // Leaves before the application or a global is touched, so an ordinary run is unaffected.
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "MELTA_SCREENSHOTS not set";
    auto& app = melta::test::application();
    ui::loadQtTranslations(app);
    QTemporaryDir dir;
    ProgIni = std::make_unique<ini::IniFile>(dir.filePath(QStringLiteral("MELTA.INI")));
    // A fixed date keeps the picture the same from run to run.
    dDateSost = QDateTime(QDate(2005, 1, 20), QTime(9, 0));
    ui::ListLookupSource persons{{QStringLiteral("Фамилия"), QStringLiteral("Имя"),
                                  QStringLiteral("Отчество"), QStringLiteral("Таб. №")}};
    persons.addRow({1,
                    QStringLiteral("ЖУКОВСКАЯ"),
                    {QStringLiteral("ЖУКОВСКАЯ"), QStringLiteral("ЮЛИЯ"),
                     QStringLiteral("ЭДУАРДОВНА"), QStringLiteral("12")}});
    persons.setCurrentRow(0);
    ui::ListLookupSource shops{{QStringLiteral("Отдел")}};
    shops.addRow({1, QStringLiteral("5"), {QStringLiteral("Цех №5")}});
    TFormYslov form({&persons, &shops});
    form.showGroups(true, true, true);
    form.fillFromSettings();
    // Must follow fillFromSettings, which selects choice 3 when the settings are empty and would
    // undo this one.
    form.setChoice(1);
    save(form, QStringLiteral("condition-dialog.png"));

    const QString protocol = dir.filePath(QStringLiteral("LastOtch.txt"));
    // The callback writes the text line by line. The file has to be complete before the viewer
    // below is built on its path.
    MakeTxtFile(
        [] {
            WriteLnOem(QStringLiteral("            Протокол проверки данных за 2004 год"));
            WriteLnOem(QString());
            WriteLnOem(QStringLiteral("ЖУКОВСКАЯ ЮЛИЯ ЭДУАРДОВНА, таб. № 12"));
            WriteLnOem(QStringLiteral(">>>Ошибка в ИНН"));
            WriteLnOem(QStringLiteral(">>>Ошибка в номере страхового свидетельства: 14"));
            WriteLnOem(QStringLiteral("ЩЕРБАКОВ ЁЖИК ФЁДОРОВИЧ, таб. № 31"));
            WriteLnOem(QStringLiteral(">>>Ошибка в типе улицы"));
            WriteLnOem(QString());
            WriteLnOem(QStringLiteral("Проверено карточек: 2, с ошибками: 2"));
            return true;
        },
        protocol);
    TFormTwoTxtStr viewer(protocol);
    // A maximised window would not take the size set next, so the window state is cleared first.
    viewer.setWindowState(Qt::WindowNoState);
    viewer.resize(760, 420);
    save(viewer, QStringLiteral("text-viewer.png"));
    // The settings object is global and would otherwise outlive the temporary folder that holds
    // its file.
    ProgIni.reset();
}
