#pragma once
// Files of the end-to-end tests read whole and compared with the files kept beside a test.
// A differing output is left in the temporary folder as "<kept file's folder>-<its name>"
// for a look; a file that cannot be read reads as empty.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace melta::test {

QByteArray ReadWhole(const QString& path);
// The file's lines, code page 866, CR LF ends.
QStringList OemLines(const QString& path);

// actual against the kept file at keptPath, byte for byte; an empty actual fails as missing.
void ExpectGolden(const QByteArray& actual, const QString& keptPath);

}  // namespace melta::test
