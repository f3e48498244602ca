#pragma once
// Pictures of the prepared forms for looking at them: written only when MELTA_FORM_PICTURES
// names a folder (QT_QPA_PLATFORM=offscreen MELTA_FORM_PICTURES=/tmp/forms test_app_ndfl).

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QString>

inline void saveFormPictures(const melta::report::PreparedReport& report, const QString& stem) {
    const QString folder = qEnvironmentVariable("MELTA_FORM_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (int i = 0; i < report.pageCount(); ++i)
        melta::report::PageRenderer::toImage(report.pages[i], 96)
            .save(QStringLiteral("%1/%2_%3.png").arg(folder, stem).arg(i + 1));
}
