#pragma once
// A band of a template page: a horizontal strip printed once, per page or per record, holding
// objects whose positions are relative to the band's top. The preparation decides where on
// the page a band lands; the band only says what it is and when it prints.

#include "platform/report/ReportObject.h"

#include <QString>
#include <QVector>

namespace melta::report {

enum class BandKind : std::uint8_t {
    ReportTitle,
    PageHeader,
    PageFooter,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    GroupHeader,
    GroupFooter,
    ReportSummary,
    Child
};

// The XML name of a kind ("masterData") and back; false when the name is unknown.
QString bandKindName(BandKind kind);
bool bandKindFromName(const QString& name, BandKind* kind);

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;
    QString dataSet;            // data bands: the name of the data set they walk
    int recordCount = -1;       // data bands without a data set: print this many times (-1: once)
    QString condition;          // group header: a new group begins when this value changes
    QString child;              // the name of a child band printed right after this one
    QString script;             // statements run before the band prints
    bool startNewPage = false;  // begin a new page before the band (unless the page is empty)
    bool stretch = false;       // grow to hold stretched objects
    bool repeatOnEveryPage = false;  // headers: print again at the top of each new page
    bool printOnFirstPage = true;    // page header and footer
    bool printOnLastPage = true;     // page footer
    QVector<ReportObject> objects;
};

}  // namespace melta::report
