/*
 * Text conversion, splitting and number checks here depend on their arguments alone, while
 * protocol writing and error reporting go through two variables shared by the whole program.
 * SetProtocolFile has to run before the one-argument WriteLnOem can succeed, and that overload
 * passes its line to the one taking a device. Both taxpayer-number checks rest on one weighted
 * sum, and Split3 applies one cutting step twice. File search, copying and process start are
 * handed to the platform layer.
 */
#include "core/LibZE.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

namespace melta {
namespace {

// Borrowed pointer: the owner must set it back to null before destroying the device, or the next
// protocol line goes through a dangling pointer.
QIODevice* gProtocol = nullptr;
ErrorBox gErrorBox;

// Digit i (0-based) of the text, or -1 when it is not a decimal digit.
int digitAt(const QString& text, int i) {
    const char16_t c = text[i].unicode();
    // Only ASCII 0 to 9 count; the index is not checked, so callers test the length first.
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// The check digit of the first weights.size() digits; -1 when one of them is not a digit.
template <size_t N>
int checkDigit(const QString& text, const std::array<int, N>& weights) {
    int sum = 0;
    for (size_t i = 0; i < N; ++i) {
        const int d = digitAt(text, static_cast<int>(i));
        if (d < 0) {
            return -1;
        }
        sum += d * weights[i];
    }
    // A remainder of 10 becomes 0, so the result stays one digit. With kWeights10, 123456789 sums
    // to 279, 279 % 11 is 4, and 1234567894 passes.
    return sum % 11 % 10;
}

constexpr std::array<int, 9> kWeights10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::array<int, 10> kWeights11 = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::array<int, 11> kWeights12 = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

// Part of `text` before its first blank, or first comma when it has no blank, and the rest.
std::pair<QString, std::optional<QString>> cutOnce(const QString& text) {
    // A blank wins even over an earlier comma: "а,б в" is cut into "а,б" and "в". No separator
    // gives nullopt, which differs from an empty rest.
    qsizetype at = text.indexOf(QLatin1Char(' '));
    if (at < 0) {
        at = text.indexOf(QLatin1Char(','));
    }
    if (at < 0) {
        return {text, std::nullopt};
    }
    return {text.left(at), text.mid(at + 1).trimmed()};
}

}  // namespace

QByteArray AnsiToOemStr(const QString& text) {
    return text::toOem(text);
}

QString OemToAnsiStr(const QByteArray& bytes) {
    return text::fromOem(bytes);
}

bool ConvertTextFile(const QString& source, const QString& target, bool dosToWin) {
    QFile in(sys::resolvePath(source));
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll returns what it got before a failure, so only this check keeps a partly read text
    // from replacing the target.
    if (in.error() != QFileDevice::NoError) {
        return false;
    }
    // Closed before the commit, since source and target may be one file.
    in.close();
    const text::CodePage from = dosToWin ? text::CodePage::Oem866 : text::CodePage::Ansi1251;
    const text::CodePage to = dosToWin ? text::CodePage::Ansi1251 : text::CodePage::Oem866;
    QList<QByteArray> lines = bytes.split('\n');
    // A final line feed leaves an empty last piece, which would add a blank line. An empty source
    // thus gives an empty target.
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    QByteArray out;
    out.reserve(bytes.size() + lines.size());
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        out += text::encode(text::decode(line, from), to);
        out += "\r\n";
    }
    // Writes to a temporary file that replaces the target only at commit.
    QSaveFile file(sys::resolvePath(target));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ReplaceChar(const QString& text, QChar from, QChar to) {
    QString result = text;
    result.replace(from, to);
    return result;
}

QString CurrToStr2(Money amount) {
    return amount.toString(2);
}

QString LeadDigits(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && digitAt(text, static_cast<int>(n)) >= 0) {
        ++n;
    }
    return text.left(n);
}

std::array<QString, 3> Split3(const QString& text) {
    std::array<QString, 3> parts;
    auto [first, rest] = cutOnce(text.trimmed());
    // Only two cuts are made, so further words stay in the last part: "А Б В Г" gives "А", "Б", "В
    // Г".
    parts[0] = first;
    if (rest) {
        auto [second, third] = cutOnce(*rest);
        parts[1] = second;
        parts[2] = third.value_or(QString());
    }
    return parts;
}

QString DelLastSlash(const QString& path) {
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))) {
        return path.left(path.size() - 1);
    }
    return path;
}

bool IsINN10(const QString& inn) {
    if (inn.size() != 10) {
        return false;
    }
    const int check = checkDigit(inn, kWeights10);
    // Without the check >= 0 test, a non-digit among the first nine and another in last place
    // would both give -1 and match.
    return check >= 0 && check == digitAt(inn, 9);
}

bool IsINN12(const QString& inn) {
    if (inn.size() != 12) {
        return false;
    }
    const int d11 = checkDigit(inn, kWeights11);
    if (d11 < 0) {
        return false;
    }
    // The second check digit covers the computed first one, not the typed one; the final
    // comparison catches a wrong character in either place. 1234567890 gives 4, then 12345678904
    // gives 7: 123456789047.
    const QString first11 = inn.left(10) + QString::number(d11);
    const int d12 = checkDigit(first11, kWeights12);
    return first11 + QString::number(d12) == inn;
}

bool IsINN(const QString& inn) {
    if (inn.size() == 10) {
        return IsINN10(inn);
    }
    if (inn.size() == 12) {
        return IsINN12(inn);
    }
    return false;
}

void SetProtocolFile(QIODevice* file) {
    gProtocol = file;
}

QIODevice* ProtocolFile() {
    return gProtocol;
}

bool WriteLnOem(QIODevice& file, const QString& line) {
    if (!file.isOpen() || !file.isWritable()) {
        return false;
    }
    const QByteArray bytes = text::toOem(line) + "\r\n";
    return file.write(bytes) == bytes.size();
}

bool WriteLnOem(const QString& line) {
    return gProtocol != nullptr && WriteLnOem(*gProtocol, line);
}

void FindFilesRec(const QString& folder, const QString& mask, QStringList& found) {
    sys::findFilesRec(folder, mask, found);
}

bool CopyFileOver(const QString& source, const QString& target) {
    return sys::copyFileOver(source, target);
}

void SetErrorBox(ErrorBox box) {
    gErrorBox = std::move(box);
}

bool RunProgWait(const QString& program, const QStringList& arguments, const QString& currentFolder,
                 sys::ProcessStatus* status) {
    sys::ProcessStatus result;
    const bool started = sys::runProgramWait(program, arguments, currentFolder, &result);
    if (!started) {
        const QString text = QStringLiteral("Ошибка вызова DOS сеанса");
        if (gErrorBox) {
            gErrorBox(text);
        } else {
            qWarning().noquote() << text << program << result.error;
        }
    }
    // Filled after a failed start too, so the caller can read the error; the returned bool tells
    // only whether the program started, not how it ended.
    if (status != nullptr) {
        *status = result;
    }
    return started;
}

}  // namespace melta
