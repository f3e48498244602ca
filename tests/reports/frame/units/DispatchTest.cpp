/*
 * Checks the way from the command line to a report entry. The main block joins the arguments,
 * splits off the key and an optional number, and either passes both to the runner it was given or
 * shows one message and returns a non-zero exit code. The tests give it a runner that only
 * records, so no report is built; the last one calls the real entry directly. Messages go through
 * a process-wide handler, which is swapped for the time of a call and then restored.
 */
#include "platform/ui/MessageBox.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportProgramStart.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace melta;

namespace {

struct Call {
    QString key;
    int number;
};

// Runs the main block with a runner that only records; messages are recorded too.
struct Dispatch {
    std::vector<Call> calls;
    QStringList messages;
    // Starts at -1, so a run that returned nothing would not look like success.
    int exitCode = -1;

    // The whole run takes place in the constructor, after which the fields hold its outcome. The
    // handler points to this object and is put back before the constructor ends.
    explicit Dispatch(const QStringList& arguments) {
        ui::MessageHandler previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
        exitCode = ReportProgramStart(arguments, [this](const ReportKeyInfo& key, int number) {
            calls.push_back({key.key, number});
        });
        ui::setMessageHandler(previous);
    }
};

}  // namespace

TEST(Dispatch, EachKeyRunsItsOwnEntryOnce) {
    ASSERT_EQ(ReportKeys().size(), 27u);
    for (const ReportKeyInfo& info : ReportKeys()) {
        Dispatch d({info.key, QStringLiteral("5")});
        ASSERT_EQ(d.calls.size(), 1u) << info.key.toStdString();
        EXPECT_EQ(d.calls[0].key, info.key);
        // Each key is given a 5; one that takes no number ignores it and passes 0.
        EXPECT_EQ(d.calls[0].number, info.takesNumber ? 5 : 0) << info.key.toStdString();
        EXPECT_EQ(d.exitCode, 0);
    }
}

// A key that matches nothing runs nothing and says so.
TEST(Dispatch, KeysThatMatchNothingRunNothingAndSaySo) {
    const QString start =
        QStringLiteral("Программа отчетов запускается из программы \"Мелта\" пунктом меню отчета.");
    struct Case {
        QStringList args;
        QString message;
    };
    // Keys are compared whole and by letter case: avesn and AvEsn are unknown, and AVESN1 is not
    // taken as AVESN with the number 1. A lone blank counts as no key at all.
    const Case cases[] = {
        {{QStringLiteral("avesn"), QStringLiteral("1")},
         QStringLiteral("Неизвестный ключ отчета \"avesn\". ") + start},
        {{QStringLiteral("AvEsn")}, QStringLiteral("Неизвестный ключ отчета \"AvEsn\". ") + start},
        {{QStringLiteral("AVESN1")},
         QStringLiteral("Неизвестный ключ отчета \"AVESN1\". ") + start},
        {{}, QStringLiteral("В командной строке нет ключа отчета. ") + start},
        {{QStringLiteral(" ")}, QStringLiteral("В командной строке нет ключа отчета. ") + start},
    };
    for (const Case& c : cases) {
        Dispatch d(c.args);
        EXPECT_TRUE(d.calls.empty()) << c.args.join(' ').toStdString();
        EXPECT_EQ(d.exitCode, kUnknownKeyExit);
        EXPECT_EQ(d.messages, QStringList{c.message});
    }
}

TEST(Dispatch, NumberIsTakenFromRunsOfBlanks) {
    struct Case {
        QStringList args;
        QString key;
        int number;
    };
    // Key and number may share one argument or come in two, parted by several blanks or a tab.
    // KARTESNVM must not be cut to KARTESN. AVESN takes no number, so abc is no error and gives 0.
    const Case cases[] = {
        {{QStringLiteral("KARTESN  17")}, QStringLiteral("KARTESN"), 17},
        {{QStringLiteral("KARTESN "), QStringLiteral("17")}, QStringLiteral("KARTESN"), 17},
        {{QStringLiteral("KARTESNVM"), QStringLiteral("17")}, QStringLiteral("KARTESNVM"), 17},
        {{QStringLiteral("SZV4P\t 3")}, QStringLiteral("SZV4P"), 3},
        {{QStringLiteral("AVESN"), QStringLiteral("abc")}, QStringLiteral("AVESN"), 0},
    };
    for (const Case& c : cases) {
        Dispatch d(c.args);
        ASSERT_EQ(d.calls.size(), 1u) << c.args.join('|').toStdString();
        EXPECT_EQ(d.calls[0].key, c.key);
        EXPECT_EQ(d.calls[0].number, c.number);
    }
}

TEST(Dispatch, MissingOrBrokenNumberEndsWithMessageAndNonZeroExit) {
    // The number is missing, has a letter behind it, has a fraction, or exceeds the largest 32-bit
    // integer, 2147483647. Each ends in the same message, and nothing runs with a guessed record.
    for (const QStringList& args :
         {QStringList{QStringLiteral("SZV4P")}, QStringList{QStringLiteral("ANKEDIT"), "12x"},
          QStringList{QStringLiteral("KARTESN"), "1.5"},
          QStringList{QStringLiteral("KARTESNVM"), "99999999999"}}) {
        Dispatch d(args);
        EXPECT_TRUE(d.calls.empty()) << args.join(' ').toStdString();
        EXPECT_EQ(d.exitCode, kBadNumberExit);
        // Fatal on a mismatch, since the next line reads the first message.
        ASSERT_EQ(d.messages.size(), 1);
        EXPECT_TRUE(d.messages[0].contains(QStringLiteral("нет номера записи")));
    }
}

TEST(Dispatch, EntryNotBuiltYetSaysSo) {
    QStringList messages;
    ui::MessageHandler previous = ui::setMessageHandler([&](const ui::Message& m) {
        messages << m.text;
        return ui::Ok;
    });
    RunReportEntry(*FindReportKey(QStringLiteral("AVPF")), 0);
    // Restored before the checks, because a failed ASSERT leaves the function at once and the
    // handler refers to the local list.
    ui::setMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Форма \"Расчет авансовых платежей в ПФР\" в этой "
                                          "версии программы еще не построена."));
}
