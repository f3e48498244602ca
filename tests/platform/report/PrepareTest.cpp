/*
 * Runs templates through Report::prepare() and checks the pages that come out: text, order, page
 * breaks, totals, events and errors. The Prepared helper joins a template to the sample data; a
 * test may then add its own variables, handlers or data sets, calls prepare() and reads the result
 * by object name or as a list of memo texts. What a run depends on must be in place before
 * prepare(), which walks the bands and calls the handlers, in two passes when the page total is
 * needed.
 */
#include "FormFixture.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <gtest/gtest.h>

using namespace melta::report;
using melta::report::fixture::FormData;
using melta::report::fixture::formXml;

namespace {

QStringList texts(const PreparedPage& page) {
    QStringList out;
    for (const ReportObject& o : page.objects) {
        if (o.kind == ObjectKind::Memo) {
            out << o.text;
        }
    }
    return out;
}

QStringList allTexts(const PreparedReport& r) {
    QStringList out;
    for (const PreparedPage& p : r.pages) {
        out << texts(p);
    }
    return out;
}

// A template of one page with the given bands inside <page>.
QByteArray page(const char* bands, int height = 300) {
    // The margins take 20 from the height, so the default of 300 leaves 280 units for bands. The
    // bands go in unescaped and have to be valid XML themselves.
    return QByteArray(R"(<report><page width="300" height=")") + QByteArray::number(height) +
           R"(" left="10" top="10" right="10" bottom="10">)" + bands + "</page></report>";
}

// Holds a report with the variables and sample data it points to. The variables come before the
// report because it is built from their address, and the object should not be copied, as the
// pointers inside would still lead to the original.
struct Prepared {
    Variables vars;
    Report report{&vars};
    FormData data;
    QString error;
    bool ok = false;

    explicit Prepared(const QByteArray& xml) {
        // A constructor cannot use ASSERT, so a template that fails to load is noted here and the
        // test goes on.
        EXPECT_TRUE(report.tmpl().loadXml(xml, &error)) << error.toStdString();
        data.attach(report);
    }
    bool prepare() {
        ok = report.prepare(&error);
        return ok;
    }
};

TEST(Prepare, TheFormPrintsEveryBandInOrderAndTotalsTwoPasses) {
    Prepared p(formXml());
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    const PreparedReport& r = p.report.prepared();
    // Each person takes 82 units (20 for the row, 14 + 2 * 16 + 16 for the items) and the bands of
    // the first sheet come to 756, against 440 on a page above the footer.
    ASSERT_EQ(r.pageCount(), 3);  // the list takes two pages, the second sheet one
    const QStringList all = allTexts(r);
    EXPECT_TRUE(all.contains(QStringLiteral("Ведомость за I квартал 2004 г.")));
    EXPECT_EQ(all.count(QStringLiteral("Фамилия")), 2);  // page header on both list pages
    EXPECT_EQ(all.count(QStringLiteral("Список работников")), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Отдел: Бухгалтерия")));
    EXPECT_TRUE(all.contains(QStringLiteral("Отдел: Цех")));
    // value() answers with the first object of that name, here the first department: 1200.5 + 800
    // + 15000.25.
    EXPECT_EQ(r.value(QStringLiteral("DeptSum")), QStringLiteral("17 000.75"));
    const QVector<ObjectRef> deptSums = r.findAll(QStringLiteral("deptsum"));
    ASSERT_EQ(deptSums.size(), 2);
    // 3000 + 4100.75 + 999.99, so the group sum starts from zero for the second department.
    EXPECT_EQ(r.object(deptSums[1])->text, QStringLiteral("8 100.74"));
    EXPECT_EQ(r.value(QStringLiteral("AllSum")), QStringLiteral("25 101,49"));
    EXPECT_TRUE(all.contains(QStringLiteral("Страница 1 из 3")));
    EXPECT_TRUE(all.contains(QStringLiteral("Страница 2 из 3")));
    // The count includes the page of the second sheet, which is not yet laid out when this summary
    // is printed, so a single pass could not know it.
    EXPECT_EQ(r.value(QStringLiteral("Pages")), QStringLiteral("Страниц: 3"));
    EXPECT_TRUE(all.contains(QStringLiteral("Бухгалтер ____________ Смирнова О. П.")));
    EXPECT_EQ(r.value(QStringLiteral("Second")), QStringLiteral("Лист 2: I квартал 2004 г."));
    // Line numbers, detail rows and the per-person detail sum (items 1 and 2 of person 3).
    EXPECT_TRUE(all.contains(QStringLiteral("6")));
    EXPECT_EQ(all.count(QStringLiteral("позиция 1")), 6);
    EXPECT_TRUE(all.contains(QStringLiteral("7")));  // 3 + 4 for the third person
    // The second sheet is landscape; the list pages are not.
    EXPECT_EQ(r.pages[2].orientation, Orientation::Landscape);
    EXPECT_EQ(r.pages[0].orientation, Orientation::Portrait);
}

TEST(Prepare, NoBandCrossesThePageFooter) {
    Prepared p(formXml());
    ASSERT_TRUE(p.prepare());
    for (const PreparedPage& page : p.report.prepared().pages) {
        // Object positions are measured from the page edge: 500 - 20 - 20 = 460 on the list pages,
        // where the last 20 is the height of the footer band.
        const double footerTop = page.size.height() - page.margins.bottom() - 20;
        for (const ReportObject& o : page.objects) {
            if (o.name != QLatin1String("PageNo")) {
                EXPECT_LE(o.rect.bottom(), footerTop + 0.01) << o.text.toStdString();
            }
        }
    }
}

TEST(Prepare, VariablesInAnyCaseAndTypedBracketsPrintAsTheyStand) {
    Prepared p(page(R"(<band kind="reportTitle" height="60">
        <memo name="A" width="100" height="20">[PERIOD]</memo>
        <memo name="B" y="20" width="100" height="20">[note]</memo>
        <memo name="Typed" y="40" width="100" height="20">[Anything]</memo></band>)"));
    p.report.variables().set(QStringLiteral("NOTE"), QStringLiteral("[x]"));
    // A value typed into a cell goes in as literal text.
    ASSERT_TRUE(p.report.tmpl().setMemoText(QStringLiteral("typed"), QStringLiteral("[y] + 1")));
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    const PreparedReport& r = p.report.prepared();
    EXPECT_EQ(r.value(QStringLiteral("a")), QStringLiteral("I квартал 2004 г."));
    EXPECT_EQ(r.value(QStringLiteral("b")), QStringLiteral("[x]"));
    EXPECT_EQ(r.value(QStringLiteral("TYPED")), QStringLiteral("[y] + 1"));
}

TEST(Prepare, UnsetVariableIsAnErrorButEmptyIsNot) {
    Prepared p(page(
        R"(<band kind="reportTitle" height="20"><memo width="100" height="20">[Missing]</memo></band>)"));
    // One object goes through three preparations, a failed one first, so the failure must leave no
    // pages and nothing that spoils the next run.
    EXPECT_FALSE(p.prepare());
    EXPECT_TRUE(p.error.contains(QStringLiteral("Missing"))) << p.error.toStdString();
    EXPECT_EQ(p.report.pageCount(), 0);
    p.report.variables().set(QStringLiteral("missing"), QString());
    EXPECT_TRUE(p.prepare());
    // An event can answer a name no variable holds.
    p.report.variables().unset(QStringLiteral("Missing"));
    p.report.onGetValue = [](const QString& name, QVariant* v) {
        *v = name.toUpper();
        return true;
    };
    ASSERT_TRUE(p.prepare());
    EXPECT_EQ(p.report.prepared().pages[0].objects[0].text, QStringLiteral("MISSING"));
}

TEST(Prepare, ScriptsCountRowsAndBreakPagesOverTwoPasses) {
    // A counter raised before each row and started afresh by the begin-document event of each
    // pass, a new page when the last row would leave no room for the summary, and a page count
    // that needs the second pass.
    Prepared p(page(R"(
      <band kind="masterData" name="Row" height="40" dataSet="People">
        <script>NomDok := NomDok + 1;
          if (FREESPACE &lt; Row.Height + Summary.Height) and (6 - [LINE#] &lt;= 0) then NewPage</script>
        <memo name="Row" width="100" height="20">№ [NomDok] из [TOTALPAGES]</memo>
      </band>
      <band kind="reportSummary" name="Summary" height="40">
        <memo name="Sum" width="100" height="20">конец</memo></band>)",
                    280));
    // Set at the start of each pass; otherwise the second pass would go on from 16 and number the
    // rows up to 22.
    p.report.onBeginDoc = [&] { p.report.variables().set(QStringLiteral("NomDok"), 10); };
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    const PreparedReport& r = p.report.prepared();
    // 260 units hold 6 rows of 40, but not the last row with the summary.
    ASSERT_EQ(r.pageCount(), 2);
    // Five rows use 200 of 260 units. At the sixth, 60 are free and 40 + 40 are needed, so the
    // script asks for a new page; the earlier rows fail the test on LINE#. Row.Height has to mean
    // the band's 40: with the memo's 20 the condition 60 < 60 would be false.
    EXPECT_EQ(r.pages[0].objects.size(), 5);
    EXPECT_EQ(r.pages[1].objects.size(), 2);
    EXPECT_EQ(r.pages[1].objects[0].text, QStringLiteral("№ 16 из 2"));
    EXPECT_EQ(r.value(QStringLiteral("row")), QStringLiteral("№ 11 из 2"));
    // 16 is 10 plus one for each of six rows, so moving the last row to a new page must not run
    // its script a second time.
    EXPECT_EQ(p.report.variables().value(QStringLiteral("nomdok")).toInt(), 16);
}

TEST(Prepare, WhatTheFirstPassGathersPrintsInTheFinalPass) {
    // A total gathered by a handler in the first pass only, printed by the final pass.
    Prepared p(page(R"(<band kind="masterData" name="Row" height="20" count="3">
        <script>if not FINALPASS then Total := Total + 5</script>
        <memo width="100" height="20">[LINE#] из [TOTALPAGES]</memo></band>
      <band kind="reportSummary" height="20"><memo name="Sum" width="100" height="20">[Total]</memo></band>)"));
    p.report.variables().set(QStringLiteral("Total"), 0);
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    // Three rows of 5 from one pass; adding in both passes would give 30. The variable has to keep
    // its value from one pass to the next.
    EXPECT_EQ(p.report.prepared().value(QStringLiteral("Sum")), QStringLiteral("15"));
}

TEST(Prepare, EventsSeeEveryBandAndMayChangeObjects) {
    Prepared p(formXml());
    QStringList bands;
    int pagesBegun = 0;
    int docs = 0;
    p.report.onBeginDoc = [&] { ++docs; };
    p.report.onBeginPage = [&](int) { ++pagesBegun; };
    p.report.onBeginBand = [&](const Band& b) {
        if (p.report.isFinalPass()) {
            bands << b.name;
        }
    };
    int amounts = 0;
    p.report.onBeforePrint = [&](ReportObject& o, const Band&) {
        if (o.name == QLatin1String("Amount") && p.report.isFinalPass()) {
            ++amounts;  // once per printed row, also for the row that moved to a new page
        }
        // What the print flow does: no highlight reaches the paper.
        if (o.fill != kNoColor && o.fill != 0) {
            o.fill = kNoColor;
        }
        // An object hidden here is left out of the prepared page altogether, which the check with
        // find() below relies on.
        if (o.name == QLatin1String("Note")) {
            o.visible = false;
        }
    };
    ASSERT_TRUE(p.prepare());
    EXPECT_EQ(docs, 2);
    EXPECT_EQ(pagesBegun, 6);
    for (const char* name :
         {"Title", "PageHead", "Head", "DeptHead", "Row", "ItemHead", "ItemRow", "ItemTotal",
          "DeptTotal", "Total", "Summary", "Signature", "Foot", "Title2"}) {
        EXPECT_TRUE(bands.contains(QLatin1String(name))) << name;
    }
    EXPECT_EQ(bands.count(QStringLiteral("Row")), 6);
    EXPECT_EQ(amounts, 6);
    const PreparedReport& r = p.report.prepared();
    EXPECT_FALSE(r.find(QStringLiteral("Note")).isValid());
    for (const PreparedPage& page : r.pages) {
        for (const ReportObject& o : page.objects) {
            EXPECT_TRUE(o.fill == kNoColor) << o.text.toStdString();
        }
    }
}

TEST(Prepare, EmptyDataSetPrintsTitleAndSummaryOnly) {
    Prepared p(formXml());
    p.data.peopleSet.setRecordCount(0);
    ASSERT_TRUE(p.prepare());
    const QStringList all = allTexts(p.report.prepared());
    EXPECT_FALSE(all.contains(QStringLiteral("Список работников")));
    EXPECT_FALSE(all.contains(QStringLiteral("Всего:")));
    // One page for each sheet: with no rows the header and footer of the list are left out, while
    // title and summary still print.
    EXPECT_TRUE(all.contains(QStringLiteral("Страниц: 2")));
}

TEST(Prepare, CallbacksDriveAUserDataSet) {
    Prepared p(page(R"(<band kind="masterData" height="20" dataSet="Months">
        <memo name="M" width="100" height="20">[iMes]</memo></band>)"));
    UserDataSet months;
    int mes = 0;
    // The walk starts with onFirst, so mes is set there and not just at its declaration. The end
    // is tested before a row is printed, which gives 3, 4 and 5.
    months.onFirst = [&] { mes = 3; };
    months.onNext = [&] { ++mes; };
    months.onCheckEof = [&] { return mes > 5; };
    p.report.addDataSet(QStringLiteral("months"), &months);
    p.report.onGetValue = [&](const QString& name, QVariant* v) {
        *v = mes;
        return name == QLatin1String("iMes");
    };
    ASSERT_TRUE(p.prepare());
    EXPECT_EQ(texts(p.report.prepared().pages[0]),
              (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
}

TEST(Prepare, HiddenTemplatePagesAreLeftOutAndRepeatedPreparationIsTheSame) {
    Prepared p(formXml());
    ASSERT_TRUE(p.prepare());
    // A copy, since the next prepare() changes the report that prepared() refers to.
    const PreparedReport first = p.report.prepared();
    ASSERT_TRUE(p.prepare());
    EXPECT_TRUE(first == p.report.prepared());
    p.report.tmpl().setPageVisible(0, false);
    ASSERT_TRUE(p.prepare());
    EXPECT_EQ(p.report.pageCount(), 1);
    EXPECT_EQ(p.report.prepared().value(QStringLiteral("Second")),
              QStringLiteral("Лист 2: I квартал 2004 г."));
}

TEST(Prepare, ObjectsAreChangedAfterPreparation) {
    Prepared p(formXml());
    ASSERT_TRUE(p.prepare());
    PreparedReport& r = p.report.prepared();
    // Text set after preparation is not evaluated, so the brackets stay. Lookup by name ignores
    // letter case here as well.
    EXPECT_TRUE(r.setText(QStringLiteral("amount"), QStringLiteral("[5]")));
    EXPECT_TRUE(r.setFill(QStringLiteral("AMOUNT"), kNoColor));
    const ReportObject* o = r.object(r.find(QStringLiteral("Amount")));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, QStringLiteral("[5]"));
    EXPECT_EQ(o->fill, kNoColor);
    EXPECT_FALSE(r.setText(QStringLiteral("NoSuch"), QString()));
}

TEST(Prepare, LineRestartsPerMasterRowAndCurrentRunsOnWithArrayElements) {
    // Three sections of two month rows each; the rows read array variables by row number.
    Prepared p(page(R"(<band kind="masterData" name="Razdel" height="20" count="3">
        <memo width="100" height="20">Раздел [LINE#]</memo></band>
      <band kind="detailData" name="Months" height="20" count="2">
        <memo width="100" height="20">[LINE#]/[CURRENT#]: [VsegoMes[CURRENT#]]</memo></band>)",
                    400));
    for (int i = 1; i <= 6; ++i) {
        // An indexed name in an expression is read from one variable per element: VsegoMes[3] is
        // Arr_VsegoMes_3, here 300. Six are needed, because CURRENT# runs from 1 to 6 across the
        // three sections.
        p.report.variables().set(QStringLiteral("Arr_VsegoMes_%1").arg(i), i * 100);
    }
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    EXPECT_EQ(texts(p.report.prepared().pages[0]).join(QLatin1Char('|')),
              QStringLiteral("Раздел 1|1/1: 100|2/2: 200|Раздел 2|1/3: 300|2/4: 400|"
                             "Раздел 3|1/5: 500|2/6: 600"));
}

TEST(Prepare, HeadersRepeatAndPageBandsSkipFirstOrLastPageAsAsked) {
    Prepared p(page(R"(
      <band kind="pageHeader" height="20" onFirstPage="false"><memo width="9" height="9">ph</memo></band>
      <band kind="masterHeader" height="20" repeat="true"><memo width="9" height="9">mh</memo></band>
      <band kind="masterData" height="50" count="6"><memo width="9" height="9">[LINE#]</memo></band>
      <band kind="reportSummary" height="20"><memo width="9" height="9">sum</memo></band>
      <band kind="pageFooter" height="20" onLastPage="false"><memo width="9" height="9">pf [PAGE#]</memo></band>)",
                    300));
    // On the first page 20 + 4 * 50 = 220 units are used, and a fifth row would end at 270, past
    // the 260 left above the footer.
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    QStringList pages;
    for (const PreparedPage& page : p.report.prepared().pages) {
        pages << texts(page).join(QLatin1Char(' '));
    }
    // 260 units a page less the footer: the header and four rows, then the header again.
    EXPECT_EQ(pages,
              (QStringList{QStringLiteral("mh 1 2 3 4 pf 1"), QStringLiteral("ph mh 5 6 sum")}));
}

TEST(Prepare, NestedGroupsCloseInnerFirstWithTheirOwnSums) {
    Prepared p(page(R"(
      <band kind="groupHeader" height="10" condition="Rows.&quot;A&quot;"><memo width="9" height="9">A=[Rows."A"]</memo></band>
      <band kind="groupHeader" height="10" condition="Rows.&quot;B&quot;"><memo width="9" height="9">B=[Rows."B"]</memo></band>
      <band kind="masterData" height="10" dataSet="Rows"><memo width="9" height="9">[Rows."N"]</memo></band>
      <band kind="groupFooter" height="10"><memo width="9" height="9">/B [SUM(Rows."N")]</memo></band>
      <band kind="groupFooter" height="10"><memo width="9" height="9">/A [SUM(Rows."N")]</memo></band>)",
                    600));
    // The columns are A and B. The third row changes B alone and closes the inner group with 1 + 2
    // = 3. The fourth changes A while B stays 2, and still both groups close: the inner with 3,
    // the outer with 1 + 2 + 3 = 6.
    const char* rows[][2] = {{"x", "1"}, {"x", "1"}, {"x", "2"}, {"y", "2"}};
    UserDataSet set(4);
    set.onValue = [&](const QString& f) -> QVariant {
        if (f == QLatin1String("N")) {
            return set.recNo() + 1;
        }
        return QString::fromLatin1(rows[set.recNo()][f == QLatin1String("A") ? 0 : 1]);
    };
    p.report.addDataSet(QStringLiteral("Rows"), &set);
    ASSERT_TRUE(p.prepare()) << p.error.toStdString();
    EXPECT_EQ(texts(p.report.prepared().pages[0]).join(QLatin1Char(' ')),
              QStringLiteral("A=x B=1 1 2 /B 3 B=2 3 /B 3 /A 6 A=y B=2 4 /B 4 /A 4"));
}

TEST(Prepare, StretchedMemoGrowsItsBand) {
    Prepared p(page(R"(<band kind="masterData" height="20" stretch="true" count="2">
        <memo name="Long" width="60" height="20" stretch="true">[Text]</memo></band>)"));
    p.report.variables().set(QStringLiteral("Text"),
                             QStringLiteral("один два три четыре пять шесть семь восемь"));
    ASSERT_TRUE(p.prepare());
    const auto& objects = p.report.prepared().pages[0].objects;
    ASSERT_EQ(objects.size(), 2);
    EXPECT_GT(objects[0].rect.height(), 40);
    // The second row must start where the first one really ended, at its grown height and not at
    // the 20 of the template.
    EXPECT_NEAR(objects[1].rect.top(), objects[0].rect.bottom(), 0.01);
}

TEST(Prepare, TemplateFaultsEndThePreparationWithAMessage) {
    // In turn: a data set that is not registered, a broken expression, an unfinished script, a SUM
    // over a band that does not exist, and children that name each other in a ring, which would
    // print without end if followed blindly. The templates load without complaint and fail in
    // prepare().
    const char* faults[] = {
        R"(<band kind="masterData" height="20" dataSet="Nothing"><memo width="9" height="9">x</memo></band>)",
        R"(<band kind="reportTitle" height="20"><memo width="9" height="9">[1 +]</memo></band>)",
        R"(<band kind="reportTitle" height="20"><script>x := </script></band>)",
        R"(<band kind="reportTitle" height="20"><memo width="9" height="9">[SUM(1, 'NoBand')]</memo></band>)",
        R"(<band kind="reportTitle" height="5" child="A"/><band kind="child" name="A" height="5" child="B"/>
           <band kind="child" name="B" height="5" child="A"/>)",
    };
    for (const char* f : faults) {
        Prepared p(page(f));
        EXPECT_FALSE(p.prepare()) << f;
        EXPECT_TRUE(p.error.startsWith(QStringLiteral("Ошибка при подготовке отчета"))) << f;
    }
}

TEST(Prepare, ABandTallerThanThePageDoesNotLoop) {
    Prepared p(page(
        R"(<band kind="masterData" height="500" count="3"><memo width="9" height="9">x</memo></band>)"));
    ASSERT_TRUE(p.prepare());
    // A page holds 280 units, so a row of 500 fits nowhere. It is printed on an empty page
    // regardless and the next row takes a new one, giving three pages.
    EXPECT_EQ(p.report.pageCount(), 3);
}

}  // namespace
