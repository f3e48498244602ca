/*
 * Reads files whole and compares output with a kept copy, leaving a differing output on disk for
 * inspection.
 */
#include "KeptFile.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta::test {

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file ending in CR LF yields one empty last line.
QStringList OemLines(const QString& path) {
    return text::fromOem(ReadWhole(path)).split(QStringLiteral("\r\n"));
}

void ExpectGolden(const QByteArray& actual, const QString& keptPath) {
    const QFileInfo kept(keptPath);
    const std::string name = kept.fileName().toStdString();
    // Checked first, because a missing kept file also reads as empty and would otherwise match an
    // empty output.
    ASSERT_FALSE(actual.isEmpty()) << "no output for " << name;
    if (actual == ReadWhole(keptPath)) {
        return;
    }
    const QString out = QDir::tempPath() + QLatin1Char('/') + kept.dir().dirName() +
                        QLatin1Char('-') + kept.fileName();
    QFile file(out);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(actual);
    }
    // A non-fatal failure, so the calling test goes on.
    ADD_FAILURE() << name << " differs; the output is in " << out.toStdString();
}

}  // namespace melta::test
