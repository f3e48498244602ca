// Every "Помощь", F1 and help button of a message opens a Russian page: the contexts the
// sources open are read from the sources themselves, by help file (melta_44's windows and
// the core's under "melta", the report programs' under "Ml_otch"), and each has its page
// among the pages built beside the programs.
#include "platform/ui/HelpService.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace melta::ui;

namespace {

// Reads each .cpp file below the folders as text and collects the number captured by the patterns.
// Being a set, the result holds a context once however many windows open it.
QSet<int> contextsOpenedIn(const QStringList& folders) {
    // Each pattern has one group, the number. A call that passes a named constant does not match
    // the call patterns, so the constants are matched where they are defined: "constexpr int
    // kHelpMain = 120;" gives 120. A new way of opening help needs a pattern here, or its contexts
    // go unchecked.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("HelpService::show\\((\\d+)\\)")),
        QRegularExpression(QStringLiteral("\\bhelp\\((\\d+)\\)")),
        QRegularExpression(QStringLiteral("constexpr int k\\w*Help\\w* = (\\d+);")),
        QRegularExpression(QStringLiteral("constexpr int kHelp\\w* = (\\d+);")),
        QRegularExpression(QStringLiteral("context = (\\d+);")),
        QRegularExpression(QStringLiteral("ui::Help, (\\d+)\\)")),
        QRegularExpression(QStringLiteral("ui::Ok, (\\d+)\\)"))};
    QSet<int> contexts;
    for (const QString& folder : folders) {
        QDirIterator it(QStringLiteral(MELTA_SOURCE_DIR "/") + folder, {QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpression& p : patterns) {
                for (auto m = p.globalMatch(text); m.hasNext();) {
                    contexts << m.next().captured(1).toInt();
                }
            }
        }
    }
    return contexts;
}

}  // namespace

TEST(HelpPages, EveryContextAWindowOpensHasItsRussianPage) {
    struct Case {
        const char* helpFile;
        QStringList folders;
    };
    const Case cases[] = {
        {"melta.hlp", {QStringLiteral("app"), QStringLiteral("core")}},
        {"Ml_otch.hlp", {QStringLiteral("reports"), QStringLiteral("calclib")}},
    };
    // pagePath() is asked only after both the folder and the file are set, because they are
    // settings shared by the whole process; the last line puts the folder back to empty for other
    // tests.
    HelpService::setHelpFolder(QStringLiteral(MELTA_HELP_DIR));
    for (const Case& c : cases) {
        HelpService::setHelpFile(QString::fromLatin1(c.helpFile));
        QSet<int> contexts = contextsOpenedIn(c.folders);
        // Context 0 must have a page too, whether or not a source opens it.
        contexts << 0;
        // Guards the scan itself: if the patterns stopped matching, the set would be just {0} and
        // the loop below would prove almost nothing.
        EXPECT_GT(contexts.size(), 5) << c.helpFile;
        for (int context : contexts) {
            QFile page(HelpService::pagePath(context));
            ASSERT_TRUE(page.open(QIODevice::ReadOnly))
                << c.helpFile << " " << context << ": " << page.fileName().toStdString();
            const QString html = QString::fromUtf8(page.readAll());
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"ru\">"))) << context;
            // The Cyrillic letter must come before any tag inside the heading: "<h1>1. Ввод"
            // passes, "<h1>Input" does not.
            static const QRegularExpression cyrillicTitle(QStringLiteral("<h1>[^<]*[А-Яа-я]"));
            EXPECT_TRUE(cyrillicTitle.match(html).hasMatch()) << c.helpFile << " " << context;
        }
    }
    HelpService::setHelpFolder(QString());
}
