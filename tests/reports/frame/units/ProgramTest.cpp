#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

// The program itself: a key it does not know ends it at once, with exit code 0 and no
// window, wherever it was started from.
TEST(Program, UnknownOrMissingKeyEndsAtOnce) {
    QTemporaryDir elsewhere;
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("avesn"), "3"}}) {
        QProcess blank;
        blank.setWorkingDirectory(elsewhere.path());
        blank.start(QStringLiteral(BLANK_PATH), args);
        ASSERT_TRUE(blank.waitForFinished(20000)) << args.join(' ').toStdString();
        EXPECT_EQ(blank.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(blank.exitCode(), 0);
    }
}
