#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace melta::ui {
namespace {

// The kinds of the file dialog's "Тип" column, which the Qt translations leave in English.
class FileKindTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        static const std::pair<const char*, const char*> texts[] = {
            {"Folder", "Папка"}, {"File", "Файл"}, {"Drive", "Диск"}, {"%1 File", "Файл %1"}};
        for (const auto& [english, russian] : texts) {
            if (qstrcmp(source, english) == 0) {
                return QString::fromUtf8(russian);
            }
        }
        return {};
    }
};

}  // namespace

bool loadQtTranslations(QCoreApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Qt's own dialogs (file and print) name months and days in Russian; the system's texts
    // format their numbers and dates explicitly and do not follow it.
    QLocale::setDefault(russian);
    app.installTranslator(new FileKindTexts(&app));
    bool any = false;
    for (const char* name : {"qtbase", "qt"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(russian, QString::fromLatin1(name), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    return any;
}

void useRussianDates() {
    if (qEnvironmentVariableIsEmpty("LC_ALL")) {
        qputenv("LC_TIME", "ru_RU.UTF-8");
    }
}

}  // namespace melta::ui
