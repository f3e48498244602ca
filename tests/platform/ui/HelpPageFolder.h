#pragma once
// A help folder holding the empty page of one topic of "melta.hlp"; the pages the service
// opens are kept in `opened` instead of being shown. The service is put back when it goes.

#include "platform/ui/HelpService.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

namespace melta::test {

class HelpPageFolder {
public:
    explicit HelpPageFolder(int topic) {
        QDir(dir_.path()).mkpath(QStringLiteral("melta"));
        QFile file(dir_.filePath(QStringLiteral("melta/%1.html").arg(topic)));
        written = file.open(QIODevice::WriteOnly);
        file.close();
        page = file.fileName();
        ui::HelpService::setHelpFolder(dir_.path());
        ui::HelpService::setHelpFile(QStringLiteral("melta.hlp"));
        ui::HelpService::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    ~HelpPageFolder() {
        ui::HelpService::setOpener(nullptr);
        ui::HelpService::setHelpFolder({});
    }
    HelpPageFolder(const HelpPageFolder&) = delete;
    HelpPageFolder& operator=(const HelpPageFolder&) = delete;

    bool written = false;  // the page could be written
    QString page;
    QList<QUrl> opened;

private:
    QTemporaryDir dir_;
};

}  // namespace melta::test
