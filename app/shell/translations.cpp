// Loading Qt's Japanese catalogues and choosing Qt's own dialogs.
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ruziv::shell {

QStringList InstallQtTranslations()
{
    // The desktop's native dialogs would speak the desktop's language: Qt's own dialogs are
    // used, and they speak Japanese through the catalogues below whatever LANG says.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QStringList loaded;
    for (const char *catalogue : {"qtbase"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(japanese, QLatin1String(catalogue), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            loaded << QLatin1String(catalogue) + QStringLiteral("_ja");
        else
            delete translator;
    }
    return loaded;
}

} // namespace ruziv::shell
