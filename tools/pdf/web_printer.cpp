#include "pdf/web_printer.h"

#include "pdf/band_sheets.h"
#include "pdf/pdf_overlay.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ramiqo::pdf {

namespace {

constexpr int kDocumentLoadTimeoutMs = 60000;
constexpr int kBandLoadTimeoutMs = 30000;
constexpr int kScriptTimeoutMs = 10000;
constexpr int kPrintTimeoutMs = 300000;
// Scripts started by the load event (timers of zero delay) get this long to finish.
constexpr int kScriptSettleMs = 50;
// Band pages printed per browser load; keeps the number of frames in one page bounded.
constexpr int kBandPagesPerBatch = 250;

const QString kBundledLibrary = QStringLiteral(":/scriptlib/jquery.min.js");

// Runs the event loop until done() holds or the time is up; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Stage times on standard error when RAMIQO_PDF_VERBOSE is set, for tuning.
void Trace(const char* stage)
{
    static const bool verbose = qEnvironmentVariableIsSet("RAMIQO_PDF_VERBOSE");
    static QElapsedTimer clock;
    if (!verbose)
        return;
    if (!clock.isValid())
        clock.start();
    std::fprintf(stderr, "ramiqo-pdf %7lld ms  %s\n", static_cast<long long>(clock.elapsed()), stage);
}

bool IsScriptLibraryUrl(const QUrl& url)
{
    static const QRegularExpression name(QStringLiteral("^jquery([-.]?[0-9][0-9.]*)?(\\.slim)?(\\.min)?\\.js$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(url.fileName()).hasMatch();
}

// The document asks for the script library from the network; we give it the bundled copy
// instead, so the result does not depend on the network and nothing waits for it.
class ScriptLibraryBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme().startsWith(u"http") && IsScriptLibraryUrl(url))
            info.block(true);
    }
};

// The bundled library, wrapped so that it starts on first use of "jQuery" or "$". It cannot
// start at document creation: it needs the document element, which does not exist yet. A
// copy that does arrive from elsewhere replaces it through the setter.
// Band pages load once per printed page. A resource that already failed for the first
// copy (an image on a host that does not answer) would fail again for every page, each
// time after a network wait, so it is not asked for again.
class KnownFailureBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void Add(const QUrl& url) { failed_.insert(url.adjusted(QUrl::RemoveFragment)); }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (failed_.contains(info.requestUrl().adjusted(QUrl::RemoveFragment)))
            info.block(true);
    }

private:
    QSet<QUrl> failed_;
};

QString BundledLibraryScript()
{
    QFile file(kBundledLibrary);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString library = QString::fromUtf8(file.readAll());
    return QStringLiteral(
               "(function(){\n"
               "  var names = ['jQuery', '$'];\n"
               "  var clear = function(){ names.forEach(function(n){ delete window[n]; }); };\n"
               "  var start = function(){ clear(); (function(){\n")
        + library
        + QStringLiteral(
               "\n}).call(window); };\n"
               "  names.forEach(function(name){\n"
               "    Object.defineProperty(window, name, { configurable: true,\n"
               "      get: function(){ start(); return window[name]; },\n"
               "      set: function(value){ clear(); window[name] = value; } });\n"
               "  });\n"
               "})();\n");
}

bool ReferencesScriptLibrary(const QUrl& document)
{
    if (!document.isLocalFile())
        return false;
    QFile file(document.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The reference sits in the head; no need to read a large document whole.
    const QString head = QString::fromLatin1(file.read(64 * 1024));
    static const QRegularExpression reference(
        QStringLiteral("<script[^>]*src\\s*=\\s*[\"']?[^\"'>]*jquery[^\"'>]*\\.js"),
        QRegularExpression::CaseInsensitiveOption);
    return reference.match(head).hasMatch();
}

// A band page without scripts looks the same on every page, so one printed copy serves
// them all. Anything that is not a readable local file is treated as scripted.
bool VariesPerPage(const QUrl& band)
{
    if (band.isEmpty())
        return false;
    if (!band.isLocalFile())
        return true;
    QFile file(band.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return true;
    static const QRegularExpression scripted(QStringLiteral("<script|\\son[a-z]+\\s*=|javascript:"),
                                             QRegularExpression::CaseInsensitiveOption);
    return scripted.match(QString::fromLatin1(file.readAll())).hasMatch();
}

class BrowserPage {
public:
    explicit BrowserPage(QWebEngineProfile* profile)
        : page_(std::make_unique<QWebEnginePage>(profile))
    {
        QWebEngineSettings* settings = page_->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        QObject::connect(page_.get(), &QWebEnginePage::loadFinished, page_.get(), [this](bool ok) {
            loaded_ = true;
            loadOk_ = ok;
        });
    }

    QWebEnginePage& page() { return *page_; }

    void Load(const QUrl& url)
    {
        loaded_ = false;
        loadOk_ = false;
        page_->load(url);
    }

    // Waits for the load to end. A load that does not end in time is stopped; the page is
    // then printed as far as it got. Returns whether the browser reported success.
    bool WaitLoaded(int timeoutMs)
    {
        if (!WaitUntil([this] { return loaded_; }, timeoutMs)) {
            page_->triggerAction(QWebEnginePage::Stop);
            WaitUntil([this] { return loaded_; }, 2000);
            return false;
        }
        return loadOk_;
    }

    QVariant Evaluate(const QString& script)
    {
        // A busy page may answer after we stopped waiting; the answer must then land in
        // something that still exists rather than in this call's finished frame.
        auto answer = std::make_shared<std::optional<QVariant>>();
        page_->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
        WaitUntil([&] { return answer->has_value(); }, kScriptTimeoutMs);
        return answer->value_or(QVariant());
    }

    // Lets the work the page's scripts queued at load time (ready handlers) finish.
    void SettleScripts()
    {
        const QString ready = QStringLiteral(
            "document.readyState === 'complete' && (!window.jQuery || window.jQuery.isReady === true)");
        WaitUntil([&] { return Evaluate(ready).toBool(); }, kScriptTimeoutMs);
        Pause(kScriptSettleMs);
    }

    // Addresses of the images on the page that did not load.
    QStringList FailedImages()
    {
        return Evaluate(QStringLiteral(
                            "Array.prototype.filter.call(document.images, function(i){"
                            " return i.complete && i.naturalWidth === 0 && i.src; })"
                            ".map(function(i){ return i.src; })"))
            .toStringList();
    }

    // Natural height in CSS pixels of the page laid out at the given width.
    double MeasureHeight(double widthPx)
    {
        const QString script = QStringLiteral(
            "(function(){var d=document.documentElement; if(!d) return 0;"
            " d.style.width='%1px'; return d.getBoundingClientRect().height;})()")
                                   .arg(widthPx, 0, 'f', 1);
        return Evaluate(script).toDouble();
    }

    // Readies the loaded document for paper of the given printable size in CSS pixels. A
    // document wider than the paper is scaled down as a whole, so that no column falls
    // off the right edge of the page. Returns the number of pages the document is
    // expected to print to (0 when unknown), so that the bands, which show it, can be
    // made while the document prints; the caller checks it against the result.
    int FitToPaper(double widthPx, double heightPx)
    {
        const QString script = QStringLiteral(R"js(
(function(w, h){
  var d = document.documentElement, b = document.body;
  if (!d || !b) return 0;
  // Print layout costs time for every table cell, also for the cells the document's
  // scripts hid (its empty columns). Hidden cells take no part in the table, so they can
  // go, unless a style rule picks elements by their place among their siblings or could
  // show a cell again over its own style.
  var positional = /:(nth-|first-|last-|only-|empty)|[+~]/;
  var safe = true;
  var check = function(rules){
    for (var i = 0; safe && i < rules.length; ++i) {
      var r = rules[i];
      if (r.selectorText !== undefined) {
        if (positional.test(r.selectorText) || r.style.getPropertyPriority('display')) safe = false;
      } else if (r.cssRules) check(r.cssRules);
      else if (r.styleSheet) { try { check(r.styleSheet.cssRules); } catch (e) { safe = false; } }
    }
  };
  for (var s = 0; safe && s < document.styleSheets.length; ++s) {
    try { check(document.styleSheets[s].cssRules); } catch (e) { safe = false; }
  }
  if (safe) {
    var hidden = [];
    document.querySelectorAll('td[style], th[style]').forEach(function(c){
      if (c.style.display === 'none') hidden.push(c);
    });
    hidden.forEach(function(c){ c.remove(); });
  }

  var old = d.style.width, z = 1;
  d.style.width = w + 'px';
  var left = b.getBoundingClientRect().left, right = parseFloat(getComputedStyle(b).marginRight) || 0;
  var need = b.scrollWidth + left + right;
  if (need > w + 1) { z = w / need; d.style.zoom = z; d.style.width = (w / z) + 'px'; }

  // Pages as print layout makes them: a table row that would cross the end of a page
  // moves to the next one, below a repeat of its table's head (not repeated when taller
  // than a quarter of the page).
  var page = h / z, pages = 1, top = 0, slack = 0.5;
  var rows = document.querySelectorAll('tr');
  for (var i = 0; i < rows.length; ++i) {
    var row = rows[i];
    if (row.parentElement && row.parentElement.closest('thead, tfoot, tr')) continue;
    var box = row.getBoundingClientRect();
    if (box.height <= 0) continue;
    while (box.top >= top + page) { ++pages; top += page; }
    if (box.bottom > top + page + slack && box.height <= page) {
      ++pages;
      var table = row.closest('table'), head = table && table.tHead;
      var repeat = head ? head.getBoundingClientRect().height : 0;
      top = box.top - (repeat <= page / 4 ? repeat : 0);
    }
  }
  var end = Math.max(d.scrollHeight, d.getBoundingClientRect().height);
  while (end > top + page + slack) { ++pages; top += page; }
  d.style.width = old;
  return pages;
})(%1, %2))js")
                                   .arg(widthPx, 0, 'f', 2)
                                   .arg(heightPx, 0, 'f', 2);
        return std::max(0, Evaluate(script).toInt());
    }

    // Printing runs in the page's own browser process; the caller may do other work
    // meanwhile and collect the result with WaitPrinted.
    void StartPrint(const QPageLayout& layout)
    {
        print_ = std::make_shared<std::optional<QByteArray>>();
        page_->printToPdf([job = print_](const QByteArray& result) { *job = result; }, layout);
    }

    std::optional<QByteArray> WaitPrinted()
    {
        const auto job = print_;
        if (!job || !WaitUntil([&] { return job->has_value(); }, kPrintTimeoutMs) || (*job)->isEmpty())
            return std::nullopt;
        return **job;
    }

private:
    std::unique_ptr<QWebEnginePage> page_;
    bool loaded_ = false;
    bool loadOk_ = false;
    std::shared_ptr<std::optional<QByteArray>> print_;
};

QUrl UrlOf(const QString& argument)
{
    return QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile);
}

QPageLayout::Orientation PageOrientation(Orientation orientation)
{
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout BodyLayout(const RenderOptions& options, const SheetLayout& sheets)
{
    return QPageLayout(QPageSize(QPageSize::A4), PageOrientation(options.orientation),
                       sheets.BodyMarginsMm(), QPageLayout::Millimeter);
}

QPageLayout BandLayout(const RenderOptions& options)
{
    return QPageLayout(QPageSize(QPageSize::A4), PageOrientation(options.orientation),
                       QMarginsF(), QPageLayout::Millimeter);
}

QString Missing(const QString& what, const QString& argument)
{
    return QStringLiteral("%1 is niet te lezen: %2").arg(what, argument);
}

std::optional<QString> CheckReadable(const QString& what, const QString& argument)
{
    const QUrl url = UrlOf(argument);
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || !info.isReadable())
        return Missing(what, argument);
    return std::nullopt;
}

class Renderer {
public:
    explicit Renderer(const RenderOptions& options) : options_(options) {}

    ~Renderer()
    {
        // Pages must go before the profile they belong to.
        pages_.clear();
    }

    RenderResult Run()
    {
        for (const auto& [what, argument] : {std::pair{QStringLiteral("Het document"), options_.input},
                                             std::pair{QStringLiteral("De koptekst"), options_.headerHtml},
                                             std::pair{QStringLiteral("De voettekst"), options_.footerHtml}}) {
            if (argument.isEmpty())
                continue;
            if (auto problem = CheckReadable(what, argument))
                return {std::nullopt, *problem};
        }
        if (!scratch_.isValid())
            return {std::nullopt, QStringLiteral("Geen tijdelijke map beschikbaar voor het renderen.")};

        const QUrl document = UrlOf(options_.input);
        const QUrl header = options_.headerHtml.isEmpty() ? QUrl() : UrlOf(options_.headerHtml);
        const QUrl footer = options_.footerHtml.isEmpty() ? QUrl() : UrlOf(options_.footerHtml);
        facts_ = {QString(), document.toString(QUrl::PreferLocalFile), QDateTime::currentDateTime()};

        // The document and one copy of each band load side by side; the bands are loaded
        // first only to learn their height.
        BrowserPage& body = NewPage();
        PrepareScriptLibrary(body, document);
        body.Load(document);
        Trace("start document load");
        BrowserPage* headerProbe = header.isEmpty() ? nullptr : &NewPage();
        BrowserPage* footerProbe = footer.isEmpty() ? nullptr : &NewPage();
        const QString probeQuery = BandQuery(1, 1, facts_);
        for (auto [probe, url] : {std::pair{headerProbe, header}, std::pair{footerProbe, footer}}) {
            if (probe) {
                QUrl withQuery = url;
                withQuery.setQuery(probeQuery);
                probe->Load(withQuery);
            }
        }

        const bool bodyLoaded = body.WaitLoaded(kDocumentLoadTimeoutMs);
        Trace("document loaded");
        if (!bodyLoaded && options_.loadErrors == LoadErrorHandling::Abort)
            return {std::nullopt, QStringLiteral("Het document kon niet geladen worden: %1").arg(options_.input)};
        body.SettleScripts();
        Trace("scripts settled");
        facts_.title = body.page().title();

        const SheetLayout probeLayout = MakeSheetLayout(options_.orientation, 0, 0);
        const double bandWidthPx = MmToCssPx(probeLayout.BandWidthMm());
        double headerPx = 0;
        double footerPx = 0;
        if (headerProbe) {
            headerProbe->WaitLoaded(kBandLoadTimeoutMs);
            headerPx = std::max(1.0, headerProbe->MeasureHeight(bandWidthPx));
            for (const QString& url : headerProbe->FailedImages())
                bandFailures_.Add(QUrl(url));
        }
        if (footerProbe) {
            footerProbe->WaitLoaded(kBandLoadTimeoutMs);
            footerPx = std::max(1.0, footerProbe->MeasureHeight(bandWidthPx));
            for (const QString& url : footerProbe->FailedImages())
                bandFailures_.Add(QUrl(url));
        }
        const SheetLayout sheets = MakeSheetLayout(options_.orientation, headerPx, footerPx);

        const QMarginsF bodyMargins = sheets.BodyMarginsMm();
        const int expectedPages =
            body.FitToPaper(MmToCssPx(sheets.paperMm.width() - bodyMargins.left() - bodyMargins.right()),
                            MmToCssPx(sheets.paperMm.height() - bodyMargins.top() - bodyMargins.bottom()));
        body.StartPrint(BodyLayout(options_, sheets));
        Trace("document printing");
        if (!headerProbe && !footerProbe) {
            std::optional<QByteArray> printed = body.WaitPrinted();
            if (!printed)
                return {std::nullopt, QStringLiteral("Het document kon niet naar PDF omgezet worden.")};
            return {printed, {}};
        }

        try {
            const QString failed = QStringLiteral("Kop- en voettekst konden niet naar PDF omgezet worden.");
            const bool headerVaries = VariesPerPage(header);
            const bool footerVaries = VariesPerPage(footer);
            const QUrl perPageHeader = headerVaries ? header : QUrl();
            const QUrl perPageFooter = footerVaries ? footer : QUrl();
            const QUrl onceHeader = headerVaries ? QUrl() : header;
            const QUrl onceFooter = footerVaries ? QUrl() : footer;
            const bool perPage = !perPageHeader.isEmpty() || !perPageFooter.isEmpty();
            const bool once = !onceHeader.isEmpty() || !onceFooter.isEmpty();

            // The document prints in its own browser process; the bands need nothing from it
            // but its page count, so they are made meanwhile for the count we expect.
            std::unique_ptr<BrowserPage> everyPageJob;
            if (once) {
                everyPageJob = StartBands(sheets, onceHeader, onceFooter, 1, 1, std::max(1, expectedPages));
                if (!everyPageJob)
                    return {std::nullopt, failed};
                PrintWhenLoaded(*everyPageJob);
            }
            std::optional<std::vector<QByteArray>> batches;
            if (perPage && expectedPages > 0)
                batches = PrintBandRun(sheets, perPageHeader, perPageFooter, expectedPages, 1);

            std::optional<QByteArray> printed = body.WaitPrinted();
            Trace("document printed");
            // The loaded document takes much of the browser's memory; let it go before any
            // further band pages load.
            pages_.clear();
            if (!printed)
                return {std::nullopt, QStringLiteral("Het document kon niet naar PDF omgezet worden.")};
            const int pageCount = CountPdfPages(*printed);
            Trace(qPrintable(QStringLiteral("%1 pages, %2 expected").arg(pageCount).arg(expectedPages)));

            if (perPage && (!batches || expectedPages != pageCount)) {
                // Both processor cores are free now that the document is printed.
                batches = PrintBandRun(sheets, perPageHeader, perPageFooter, pageCount, 2);
                if (!batches)
                    return {std::nullopt, failed};
            }
            QByteArray everyPage;
            if (everyPageJob) {
                auto printedOnce = CollectBands(*everyPageJob, 1);
                if (!printedOnce)
                    return {std::nullopt, failed};
                everyPage = std::move(*printedOnce);
            }
            QByteArray merged = LayBandsOverPages(*printed, batches.value_or(std::vector<QByteArray>()), everyPage);
            Trace("bands laid over the pages");
            return {std::move(merged), {}};
        } catch (const std::exception& error) {
            return {std::nullopt, QStringLiteral("Samenvoegen van kop- en voettekst mislukt: %1")
                                      .arg(QString::fromLocal8Bit(error.what()))};
        }
    }

private:
    BrowserPage& NewPage()
    {
        pages_.push_back(std::make_unique<BrowserPage>(&profile_));
        return *pages_.back();
    }

    void PrepareScriptLibrary(BrowserPage& page, const QUrl& document)
    {
        if (!ReferencesScriptLibrary(document))
            return;
        const QString library = BundledLibraryScript();
        if (library.isEmpty())
            return;
        QWebEngineScript script;
        script.setName(QStringLiteral("bundled-script-library"));
        script.setSourceCode(library);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        page.page().scripts().insert(script);
        page.page().setUrlRequestInterceptor(&blocker_);
    }

    // Starts loading the band sheets of pages first to last; null when the sheets cannot
    // be written.
    std::unique_ptr<BrowserPage> StartBands(const SheetLayout& sheets, const QUrl& header, const QUrl& footer,
                                            int first, int last, int pageCount)
    {
        const QString path = scratch_.filePath(QStringLiteral("bands-%1.html").arg(++bandFiles_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        if (file.write(BandSheetsHtml(sheets, header, footer, first, last, pageCount, facts_).toUtf8()) < 0
            || !file.flush())
            return nullptr;
        file.close();

        auto page = std::make_unique<BrowserPage>(&profile_);
        // Painted over the document's pages: anything but the bands themselves must let
        // the document show through.
        page->page().setBackgroundColor(QColor(Qt::transparent));
        page->page().setUrlRequestInterceptor(&bandFailures_);
        page->Load(QUrl::fromLocalFile(path));
        return page;
    }

    void PrintWhenLoaded(BrowserPage& page)
    {
        page.WaitLoaded(kBandLoadTimeoutMs);
        Trace("bands loaded");
        page.SettleScripts();
        page.StartPrint(BandLayout(options_));
    }

    // The printed sheets, provided they are one for each page.
    std::optional<QByteArray> CollectBands(BrowserPage& page, int sheetCount)
    {
        std::optional<QByteArray> printed = page.WaitPrinted();
        Trace("bands printed");
        if (printed && CountPdfPages(*printed) != sheetCount)
            return std::nullopt;
        return printed;
    }

    // The bands of every page of a document of pageCount pages, in batches of which up to
    // `parallel` load and print side by side, each in a browser process of its own.
    std::optional<std::vector<QByteArray>> PrintBandRun(const SheetLayout& sheets, const QUrl& header,
                                                        const QUrl& footer, int pageCount, int parallel)
    {
        const int size = std::min(kBandPagesPerBatch, (pageCount + parallel - 1) / parallel);
        std::vector<QByteArray> batches;
        for (int first = 1; first <= pageCount;) {
            std::vector<std::pair<int, std::unique_ptr<BrowserPage>>> group;
            for (int started = 0; started < parallel && first <= pageCount; ++started, first += size) {
                const int last = std::min(pageCount, first + size - 1);
                auto page = StartBands(sheets, header, footer, first, last, pageCount);
                if (!page)
                    return std::nullopt;
                group.emplace_back(last - first + 1, std::move(page));
            }
            for (auto& [sheetCount, page] : group)
                PrintWhenLoaded(*page);
            for (auto& [sheetCount, page] : group) {
                auto printed = CollectBands(*page, sheetCount);
                if (!printed)
                    return std::nullopt;
                batches.push_back(std::move(*printed));
            }
        }
        return batches;
    }

    RenderOptions options_;
    QWebEngineProfile profile_;  // off the record: nothing is stored in the user's folders
    ScriptLibraryBlocker blocker_;
    KnownFailureBlocker bandFailures_;
    std::vector<std::unique_ptr<BrowserPage>> pages_;
    QTemporaryDir scratch_;
    int bandFiles_ = 0;
    DocumentFacts facts_;
};

}  // namespace

RenderResult RenderDocument(const RenderOptions& options)
{
    Renderer renderer(options);
    return renderer.Run();
}

}  // namespace ramiqo::pdf
