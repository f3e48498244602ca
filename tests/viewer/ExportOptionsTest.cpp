/*
 * Checks how page numbers typed by the user become the page list of an export filter, first
 * through the static parser, then through the real modal dialog. ask() blocks until the dialog
 * closes, so the dialog's steps are queued on a zero timer and run inside its event loop.
 */
#include "ViewerFixture.h"

#include "platform/report/export/RtfExport.h"
#include "viewer/ExportOptionsDialog.h"
#include "viewer/ViewerMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace melta::viewer;

TEST(ExportOptions, PageLists) {
    struct Case {
        QString text;
        std::optional<QVector<int>> expected;
    };
    // Lists are checked against five pages. " 3 - 5 ,1" gives 1, 3, 4, 5: blanks are dropped,
    // ranges expanded, results sorted and repeats merged. One bad part refuses the whole list.
    const Case cases[] = {
        {"1", QVector<int>{1}},
        {" 3 - 5 ,1", QVector<int>{1, 3, 4, 5}},
        {"2,2,1-2", QVector<int>{1, 2}},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"6", std::nullopt},
        {"4-2", std::nullopt},
        {"1-2-3", std::nullopt},
        {"a", std::nullopt},
        {"1,", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportOptionsDialog::parsePageList(c.text, 5), c.expected)
            << c.text.toStdString();
    }
}

TEST(ExportOptions, ChosenNumbersCountShownPagesOnly) {
    QStringList messages;
    setMessageSink([&](const QString& text) { messages.append(text); });
    melta::report::PreparedReport report = melta::viewer::fixture::preparedForm();
    ASSERT_EQ(report.pageCount(), 3);
    report.setPageVisible(0, false);
    melta::report::RtfExport filter;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ExportOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChildren<QRadioButton*>()[1]->setChecked(true);
        auto* numbers = dialog->findChild<QLineEdit*>();
        numbers->setText("3");  // only two pages are shown
        dialog->accept();
        numbers->setText("2");
        dialog->accept();
    });
    ASSERT_TRUE(ExportOptionsDialog::ask(filter, report));
    // The 2 counts shown pages: with the first of three hidden, it means the report's third page.
    EXPECT_EQ(filter.pages, QVector<int>{2});
    EXPECT_EQ(messages, QStringList{"Неверно указаны номера страниц."});

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ExportOptionsDialog::ask(filter, report));
    EXPECT_EQ(filter.pages, QVector<int>{2});
    // The sink refers to the local list, so it must go before the test returns.
    setMessageSink({});
}
