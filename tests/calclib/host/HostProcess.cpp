/*
 * Gives a test a process of its own: the parent lays out a temporary folder, starts a copy of the
 * running executable there with a filter for the current test, and judges it by its exit and its
 * printed summary. An environment variable set only for the child tells the two apart and stops
 * the child from starting a further one. ModalAnswers works on a timer, so it can answer windows
 * while the test body is blocked inside a library call.
 */
#include "HostProcess.h"

#include "core/Collate.h"
#include "demo/DemoFolder.h"
#include "support/Application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

namespace melta::test {
namespace {

// Only its presence is tested, not its value.
const char* const kChildVariable = "MELTA_CALCLIB_CHILD";

QString executablePath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// A hard link where the file system allows one, else a copy.
void linkInto(const QString& file, const QString& folder) {
    const QString target = folder + QLatin1Char('/') + QFileInfo(file).fileName();
    // A symbolic link would not do: /proc/self/exe would resolve it to the build folder, and the
    // child would take that as its program folder.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        QFile::setPermissions(target, QFile::permissions(file));
    }
}

// Gives Suite.Name, the form --gtest_filter expects. It needs a running test, as there is no
// current test info outside one.
QString currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
           QString::fromLatin1(info->name());
}

}  // namespace

bool InProgramFolder() {
    return qEnvironmentVariableIsSet(kChildVariable);
}

QString ProgramFolder() {
    return QFileInfo(executablePath()).absolutePath();
}

void RunInProgramFolder(const PrepareFolder& prepare) {
    const QString exe = executablePath();
    const QString bin = QFileInfo(exe).absolutePath();
    // Beside the build's programs, so the hard links stay on one file system.
    QDir().mkpath(bin + QStringLiteral("/../calclib_hosts"));
    // Removed with its contents when this function returns, also after a failed assertion. The
    // child is declared later and so destroyed first, which ends a child that timed out before its
    // folder goes.
    QTemporaryDir dir(bin + QStringLiteral("/../calclib_hosts/XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    CollateInit();  // the order of the sample's indexes, as the library's engine has it
    demo::buildDemoFolder(dir.path());
    if (prepare) {
        prepare(dir.path());
    }
    linkInto(exe, dir.path());
    linkInto(bin + QStringLiteral("/libMl04_Dll.so"), dir.path());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Started from elsewhere: the program folder is the executable's, not the current one.
    child.setWorkingDirectory(bin);
    child.start(dir.path() + QLatin1Char('/') + QFileInfo(exe).fileName(),
                {QStringLiteral("--gtest_filter=") + currentTestName()});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test also exits with 0, so the summary line is what proves that the
    // one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

ModalAnswers::ModalAnswers(std::function<void(QWidget*)> handle)
    : handle_(std::move(handle)), timer_(new QTimer) {
    application();
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
    // The ticks are delivered by the modal window's own event loop, which is why a window can be
    // answered while the code that opened it still waits.
    timer_->start(20);
}

ModalAnswers::~ModalAnswers() {
    delete timer_;
}

void ModalAnswers::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The text is taken before the click, which ends the box.
        messages_ << box->text();
        if (!box->buttons().isEmpty()) {
            box->buttons().first()->click();
        } else {
            box->reject();
        }
        return;
    }
    // Called again on each tick while the window stays up, so the handler must bear repeated
    // calls. Without a handler such a window stays open until something else closes it.
    if (handle_) {
        handle_(modal);
    }
}

}  // namespace melta::test
