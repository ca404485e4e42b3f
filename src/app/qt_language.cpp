/*
 * Sets Qt's default locale first and swaps the translator second, so that widgets told of a
 * language change by the translator already find the new locale. A translation that fails to load
 * leaves none installed, with the locale still switched.
 */
#include "app/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace velior {
namespace {

QLocale LocaleOf(Language language)
{
    switch (language) {
        case Language::UKRAINIAN:
            return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
        case Language::ENGLISH:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        case Language::RUSSIAN:
            break;
    }
    return QLocale(QLocale::Russian, QLocale::Russia);
}

}  // namespace

void FollowLanguageInQt(Language language)
{
    QLocale::setDefault(LocaleOf(language));
    // One translator, the application's, loaded again for each language chosen.
    static QPointer<QTranslator> qtTexts;
    // The application owns the translator and deletes it; the pointer then turns null, and a later
    // application gets a new one.
    if (qtTexts.isNull()) qtTexts = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(qtTexts);
    const QString name = QStringLiteral("qtbase_") + QString::fromLatin1(LanguageCode(language).data(), 2);
    if (qtTexts->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
}

}  // namespace velior
