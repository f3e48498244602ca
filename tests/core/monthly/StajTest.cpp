// The PFR year summary: where a new experience period begins, the editor's date check, and
// the window's "Добавить" and "Удалить" on a card of the test's own.
#include "core/KDokMod.h"
#include "core/forms/StajRules.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormRecStaj.h"
#include "core/forms/TFormSumPF.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/TableModel.h"
#include "tests/core/monthly/MonthlyFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

using namespace melta;
using namespace melta::test;

// The day after the last end is the next begin: 30.06.2004 gives 01.07.2004, while no period or an
// empty end gives 1 January. An end of 31.12.2004 gives 01.01.2005, which is past the proposed end
// of 31.12.2004, so the caller has to look at yearOver before using the pair.
TEST(StajRules, WhereANewPeriodBegins) {
    const struct {
        bool hasLast;
        QDate lastEnd, begin;
        bool yearOver;
    } cases[] = {
        {false, {}, {2004, 1, 1}, false},
        {true, {}, {2004, 1, 1}, false},  // an empty end
        {true, {2004, 6, 30}, {2004, 7, 1}, false},
        {true, {2004, 12, 31}, {2005, 1, 1}, true},
    };
    for (const auto& c : cases) {
        const StajBegin b = NextStajBegin(c.hasLast, c.lastEnd, 2004);
        EXPECT_EQ(b.begin, c.begin) << c.lastEnd.toString().toStdString();
        EXPECT_EQ(b.end, QDate(2004, 12, 31));
        EXPECT_EQ(b.yearOver, c.yearOver) << c.lastEnd.toString().toStdString();
    }
}

// The two bounds are not alike: an empty latest lifts the upper limit alone, but an empty earliest
// switches off the whole check, so even an end before its start passes. The texts are compared in
// full, and the editor puts its question right after them.
TEST(StajRules, DateCheckOfTheEditor) {
    const QDate jan1(2004, 1, 1), dec31(2004, 12, 31);
    const QString start = "Ошибка в дате начала.", end = "Ошибка в дате окончания.";
    const struct {
        QDate begin, end, earliest, latest;
        QString fault;
    } cases[] = {
        {{2003, 12, 31}, {2004, 5, 1}, jan1, dec31, start},
        {{2004, 6, 1}, {2004, 5, 1}, jan1, dec31, end},  // end before start, inside the year
        {{2004, 6, 1}, {2005, 1, 1}, jan1, dec31, end},
        {{2004, 6, 1}, {2005, 1, 1}, jan1, {}, ""},  // no latest end
        {{2004, 1, 1}, {2004, 12, 31}, jan1, dec31, ""},
        {{2003, 1, 1}, {2002, 1, 1}, {}, dec31, ""},  // no earliest start: nothing checked
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StajDateError(c.begin, c.end, c.earliest, c.latest), c.fault)
            << c.begin.toString().toStdString() << " " << c.end.toString().toStdString();
    }
}

namespace {

// Members are built in the order declared: f opens the settings first, because books takes
// sPathProg and dereferences ProgIni. They go in reverse, so books is gone before f resets those
// globals. The card is added last and stays current for the window each case then builds.
struct SumPF {
    SumPF() : books(sPathProg, *ProgIni) { f.addCard({}); }
    MonthlyFolder f;
    TDModSprav books;
    // The card's periods as "dd.MM.yyyy-dd.MM.yyyy".
    QStringList periods(TFormSumPF& form) {
        QStringList out;
        xbase::Table& t = f.module().ApTStaj.table();
        // This walks the module's shared table, so the position is kept here and put back at the
        // end; otherwise the window would find the table at its end. The loop does not compare
        // cards: it returns whatever rows the table's present scope lets through.
        const std::uint32_t at = t.recNo();
        for (t.first(); !t.eof(); t.skip()) {
            out << t.asString(u"D_BEGIN") + "-" + t.asString(u"D_END");
        }
        t.goTo(at);
        (void)form;
        return out;
    }
};

}  // namespace

TEST(TFormSumPF, AddProposesTheRestOfTheYear) {
    SumPF s;
    TFormSumPF form(s.f.module(), s.books);
    EXPECT_EQ(form.modelStaj()->rowCount(), 0);
    // The action is queued before the click because the click does not return until the dialog
    // closes; the zero timer fires inside the dialog's own event loop.
    whenModal<TFormRecStaj>([](TFormRecStaj& d) {
        EXPECT_EQ(d.EditBegin->date(), QDate(2004, 1, 1));
        EXPECT_EQ(d.EditEnd->date(), QDate(2004, 12, 31));
        EXPECT_TRUE(d.EditYears->isHidden());
        EXPECT_TRUE(d.EditDolj->isHidden());
        d.EditEnd->setDate(QDate(2004, 6, 30));
        d.EditEnd->setModified(true);
        d.BitBtnExitClick();
    });
    form.ButtonAddStajClick();
    EXPECT_EQ(s.periods(form), QStringList{"01.01.2004-30.06.2004"});
    whenModal<TFormRecStaj>([](TFormRecStaj& d) {
        EXPECT_EQ(d.EditBegin->date(), QDate(2004, 7, 1));
        d.BitBtnExitClick();
    });
    form.ButtonAddStajClick();
    EXPECT_EQ(s.periods(form), (QStringList{"01.01.2004-30.06.2004", "01.07.2004-31.12.2004"}));
    EXPECT_EQ(form.modelStaj()->rowCount(), 2);
    // The year is covered: nothing is added.
    Answers answers;
    // No dialog action is queued here: the second period ends on 31.12.2004, so the next begin
    // would be 01.01.2005 and the message has to come instead of the editor.
    form.ButtonAddStajClick();
    EXPECT_EQ(answers.texts, QStringList{"Год закончен."});
    EXPECT_EQ(s.periods(form).size(), 2);
}

TEST(TFormSumPF, EditorRefusesDatesOutsideTheYear) {
    SumPF s;
    TFormSumPF form(s.f.module(), s.books);
    Answers answers(ui::Yes);
    whenModal<TFormRecStaj>([&answers](TFormRecStaj& d) {
        d.EditBegin->setDate(QDate(2003, 12, 31));
        d.EditBegin->setModified(true);
        d.BitBtnExitClick();  // Yes: go on editing
        EXPECT_TRUE(d.isVisible());
        answers.answer(ui::No);
        d.BitBtnExitClick();  // No: the change is dropped
        EXPECT_FALSE(d.isVisible());
    });
    form.ButtonAddStajClick();
    EXPECT_EQ(answers.texts, (QStringList{"Ошибка в дате начала. Продолжить редактирование?",
                                          "Ошибка в дате начала. Продолжить редактирование?"}));
    // Answering No drops the typed 31.12.2003 but not the new row, which stays with the dates
    // proposed when the editor opened.
    EXPECT_EQ(s.periods(form), QStringList{"01.01.2004-31.12.2004"});
}

// The first press has no row to act on and must leave the list empty. The second one, after a
// period is added with its proposed dates, shows that the same button does delete when there is a
// row.
TEST(TFormSumPF, DeleteOnAnEmptyListDoesNothing) {
    SumPF s;
    TFormSumPF form(s.f.module(), s.books);
    form.ButtonDelClick();
    EXPECT_EQ(form.modelStaj()->rowCount(), 0);
    whenModal<TFormRecStaj>([](TFormRecStaj& d) { d.BitBtnExitClick(); });
    form.ButtonAddStajClick();
    ASSERT_EQ(form.modelStaj()->rowCount(), 1);
    form.ButtonDelClick();
    EXPECT_EQ(form.modelStaj()->rowCount(), 0);
    EXPECT_TRUE(s.periods(form).isEmpty());
}

TEST(TFormAskFile, NamesTheFileAndShowsIt) {
    MonthlyFolder f;
    // The temporary QFile closes at the end of the statement and leaves an empty file. Its name is
    // in capitals while the form is given small letters, so the form must find it on a
    // case-sensitive disk too.
    QFile(f.path() + "/PROT.TXT").open(QIODevice::WriteOnly);
    QString shown;
    TFormAskFile::setTextViewer([&shown](const QString& path, QWidget*) { shown = path; });
    {
        TFormAskFile form("prot.txt", false);
        EXPECT_EQ(form.LabelFile->text(), "Файл PROT.TXT записан. ");
        form.ButtonViewClick();
        EXPECT_TRUE(shown.endsWith("PROT.TXT")) << shown.toStdString();
    }
    Answers answers;
    TFormAskFile missing("none.txt", false);
    missing.ButtonViewClick();
    EXPECT_EQ(answers.texts, QStringList{"Отсутствует файл none.txt"});
    // The viewer is static and its lambda refers to the local variable shown, so it must be
    // cleared before this case ends or a later form would write through a dead reference.
    TFormAskFile::setTextViewer({});
}
