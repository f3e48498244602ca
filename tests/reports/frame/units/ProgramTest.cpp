#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

// The program itself: a key it does not know, or none, runs nothing and says so (in its
// message box, and on the standard error stream for a start from a terminal), wherever it
// was started from.
TEST(Program, UnknownOrMissingKeyIsSaid) {
    QTemporaryDir elsewhere;
    const std::pair<QStringList, QString> cases[] = {
        {{}, QStringLiteral("В командной строке нет ключа отчета.")},
        {{QStringLiteral("avesn"), QStringLiteral("3")},
         QStringLiteral("Неизвестный ключ отчета \"avesn\".")}};
    for (const auto& [args, said] : cases) {
        QProcess blank;
        blank.setWorkingDirectory(elsewhere.path());
        blank.setReadChannel(QProcess::StandardError);
        blank.start(QStringLiteral(BLANK_PATH), args);
        QByteArray err;
        while (!QString::fromUtf8(err).contains(said) && blank.waitForReadyRead(20000)) {
            err += blank.readAllStandardError();
        }
        EXPECT_TRUE(QString::fromUtf8(err).contains(said)) << err.toStdString();
        blank.kill();
        blank.waitForFinished(20000);
    }
}
