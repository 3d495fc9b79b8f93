#pragma once
// The two embedded browsers: the information panel (detail documents and the
// vendor's information pages) and the banner panel.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

namespace ramiqo {

// Sets up the browser engine's profile before any window exists. The engine
// itself comes up with the first page; what can be checked beforehand is the
// helper process and the profile folder.
class BrowserLoader : public QObject {
    Q_OBJECT
public:
    explicit BrowserLoader(const QString& cacheFolder, QObject* parent = nullptr);
    ~BrowserLoader() override;

    bool InitializationError() const { return !errorMessage_.isEmpty(); }
    QString ErrorMessage() const { return errorMessage_; }
    bool Initialized() const { return profile_ != nullptr; }
    QWebEngineProfile* Profile() const { return profile_; }

private:
    QString errorMessage_;
    QWebEngineProfile* profile_ = nullptr;
};

// A page that applies a link rule to every navigation of its main frame: an
// address the rule sends outside is handed to openOutside and the page keeps
// what it shows.
class PanelPage : public QWebEnginePage {
    Q_OBJECT
public:
    using Rule = std::function<bool(const QString& address)>;
    using Opener = std::function<void(const QUrl&)>;

    PanelPage(QWebEngineProfile* profile, Rule staysInside, Opener openOutside, QObject* parent = nullptr);

    // Public so the decision can be checked without a network.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    Rule staysInside_;
    Opener openOutside_;
};

}  // namespace ramiqo
