// Any bytes handed to the template reader either load or are refused with a message; a loaded
// template prepares or is refused the same way. Nothing else may happen. The first byte
// chooses between raw XML and edits of the test form, so that deep paths are reached too.
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "tests/platform/report/FormFixture.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray input(const std::uint8_t* data, std::size_t size) {
    static const QByteArray form = melta::report::fixture::formXml();
    const QByteArray raw(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        return raw;
    }
    // Edits: pairs of (position, byte) over the form.
    QByteArray xml = form;
    for (qsizetype i = 0; i + 2 < raw.size(); i += 3) {
        const int at = (quint8(raw[i]) << 8 | quint8(raw[i + 1])) % xml.size();
        xml[at] = raw[i + 2];
    }
    return xml;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace melta::report;
    if (size < 1) {
        return 0;
    }
    Variables vars;
    Report report(&vars);
    QString error;
    if (!report.tmpl().loadXml(input(data, size), &error)) {
        if (error.isEmpty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    for (TemplatePage& page : report.tmpl().pages) {
        for (Band& band : page.bands) {
            band.recordCount = qMin(band.recordCount, 20);
        }
    }
    fixture::FormData formData;
    formData.attach(report);
    if (!report.prepare(&error) && error.isEmpty()) {
        std::abort();
    }
    return 0;
}
