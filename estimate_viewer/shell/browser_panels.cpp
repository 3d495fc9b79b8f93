/*
 * Checks the browser engine's prerequisites, builds its profile and filters a panel's navigation.
 * BrowserLoader records the first failed check as a Dutch message for the user and returns before
 * creating the profile, so it ends either with an error or with a profile. PanelPage lets
 * sub-frames and qrc pages through, asks its rule about every other main-frame address and hands
 * refused ones to its opener.
 */
#include "browser_panels.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace ramiqo {
namespace {

QString HelperProcessPath()
{
    // A non-empty environment variable takes precedence over Qt's library-executables folder.
    const QString overridden = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!overridden.isEmpty()) return overridden;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

}  // namespace

BrowserLoader::BrowserLoader(const QString& cacheFolder, QObject* parent) : QObject(parent)
{
    const QFileInfo helper(HelperProcessPath());
    if (!helper.isFile() || !helper.isExecutable()) {
        errorMessage_ = QStringLiteral("De ingebouwde browser kan niet worden gestart: het browserprogramma %1 "
                                       "ontbreekt.")
                            .arg(QDir::toNativeSeparators(helper.filePath()));
        return;
    }
    if (!QDir().mkpath(cacheFolder)) {
        errorMessage_ = QStringLiteral("De ingebouwde browser kan niet worden gestart: de map %1 kan niet worden "
                                       "aangemaakt.")
                            .arg(QDir::toNativeSeparators(cacheFolder));
        return;
    }
    profile_ = new QWebEngineProfile(QStringLiteral("RamiqoCache"), this);
    profile_->setPersistentStoragePath(cacheFolder);
    profile_->setCachePath(cacheFolder);
    // The detail document declares no character set; it is written as UTF-8.
    profile_->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
}

BrowserLoader::~BrowserLoader() = default;

PanelPage::PanelPage(QWebEngineProfile* profile, Rule staysInside, Opener openOutside, QObject* parent)
    : QWebEnginePage(profile, parent), staysInside_(std::move(staysInside)), openOutside_(std::move(openOutside))
{
}

bool PanelPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside a page (adverts, embedded players) are the page's own business.
    if (!isMainFrame) return true;
    // The program's own pages, shown when the vendor's site does not answer.
    if (url.scheme() == QLatin1String("qrc")) return true;
    // The rule sees the whole address string, query included, so substring rules also match inside
    // queries.
    if (staysInside_(url.toString())) return true;
    // Without an opener a refused address is simply dropped, and the page keeps what it shows.
    if (openOutside_) openOutside_(url);
    return false;
}

}  // namespace ramiqo
