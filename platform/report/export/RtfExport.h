#pragma once
// Rich text: every page a section of its own size and orientation, every memo a paragraph in
// a frame at its place on the page (position and size in twips, 15 per report unit) with its
// font, alignment, colour, fill and frame sides; frames, rectangles and straight lines as
// empty framed paragraphs with borders. Text outside ASCII is written as \uN escapes.

#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class RtfExport : public ExportFilter {
public:
    QString description() const override { return QStringLiteral("Файл Rich Text (*.rtf)"); }
    QString mask() const override { return QStringLiteral("*.rtf"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    static QByteArray toRtf(const PreparedReport& report, const QVector<int>& pages);
    // The text of an RTF text in the escapes this filter writes.
    static QString escape(const QString& text);
};

}  // namespace melta::report
