/*
 * Copies a shown report's variables, object texts and page count into plain maps that can be
 * checked after the preview has closed, and optionally saves its pages as pictures.
 */
#include "ShownValues.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QImage>

namespace melta::test {

void ShownValues::read(report::Report& report, const QStringList& names) {
    const report::PreparedReport& prepared = report.prepared();
    variables.clear();
    memos.clear();
    for (const QString& n : names) {
        variables.insert(n, report.variables().text(n));
        // A name with no object on the pages has a negative page and is left out, so absent
        // differs from blank.
        if (prepared.find(n).page >= 0) {
            memos.insert(n, prepared.value(n));
        }
    }
    pages = prepared.pageCount();
    KeepPagePictures(prepared, report.tmpl().name);
}

void KeepPagePictures(const report::PreparedReport& prepared, const QString& name) {
    const QString folder = qEnvironmentVariable("MELTA_FORM_PNG");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    int shown = 0;
    for (int page : prepared.visiblePages()) {
        // Numbers count visible pages only, so hidden ones leave no gap; the first is _01.
        const QString file = QStringLiteral("%1_%2.png").arg(name).arg(++shown, 2, 10, QChar(u'0'));
        report::PageRenderer::toImage(prepared.pages[page], 96).save(QDir(folder).filePath(file));
    }
}

}  // namespace melta::test
