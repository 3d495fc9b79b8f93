#include "common/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace common {

QTranslator* InstallToolkitTranslations(const QLocale& locale)
{
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    // qtbase carries the dialogs and buttons; the file named "qt" only points to it.
    auto* translator = new QTranslator(app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace common
