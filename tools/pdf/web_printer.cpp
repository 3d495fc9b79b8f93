#include "pdf/web_printer.h"

#include "pdf/band_sheets.h"
#include "pdf/pdf_overlay.h"
#include "pdf/print_scripts.h"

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
#include <QSizeF>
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
// A long document prints as two parts in two browser processes at once. Below these
// sizes the second process costs more than it saves.
constexpr int kSplitMinimumPages = 8;
constexpr qint64 kSplitMinimumBytes = 512 * 1024;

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

    // The second part of the document prints from markup with scripts off; scripts of our
    // own then run in a world apart from the page's.
    QVariant Evaluate(const QString& script, quint32 world = QWebEngineScript::MainWorld)
    {
        // A busy page may answer after we stopped waiting; the answer must then land in
        // something that still exists rather than in this call's finished frame.
        auto answer = std::make_shared<std::optional<QVariant>>();
        page_->runJavaScript(script, world, [answer](const QVariant& value) { *answer = value; });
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
        const QSizeF printable(MmToCssPx(sheets.paperMm.width() - bodyMargins.left() - bodyMargins.right()),
                               MmToCssPx(sheets.paperMm.height() - bodyMargins.top() - bodyMargins.bottom()));
        const QVariantMap fit = body.Evaluate(FitToPaperScript(printable.width(), printable.height(),
                                                               WorthSplitting(document), kSplitMinimumPages))
                                    .toMap();
        const int expectedPages = std::max(0, fit.value(QStringLiteral("pages")).toInt());
        const QVariantMap plan = fit.value(QStringLiteral("plan")).toMap();
        Trace("document fitted to the paper");
        if (fit.contains(QStringLiteral("why")))
            Trace(qPrintable(QStringLiteral("printed whole: %1").arg(fit.value(QStringLiteral("why")).toString())));
        const QPageLayout bodyLayout = BodyLayout(options_, sheets);
        if (!headerProbe && !footerProbe) {
            const DocumentPrint job = StartDocumentPrint(body, plan, bodyLayout);
            std::optional<QByteArray> printed = FinishDocumentPrint(body, job, bodyLayout);
            Trace("document printed");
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

            // The bands need nothing from the document but its page count, so they are made
            // while it prints, for the count we expect. They start loading first.
            std::unique_ptr<BrowserPage> everyPageJob;
            if (once) {
                everyPageJob = StartBands(sheets, onceHeader, onceFooter, 1, 1, std::max(1, expectedPages));
                if (!everyPageJob)
                    return {std::nullopt, failed};
            }
            std::optional<BandRun> run;
            if (perPage && expectedPages > 0)
                run.emplace(sheets, perPageHeader, perPageFooter, expectedPages, 1);
            const bool runStarted = run && StartBandGroup(*run);

            const DocumentPrint job = StartDocumentPrint(body, plan, bodyLayout);
            if (everyPageJob)
                PrintWhenLoaded(*everyPageJob);
            std::optional<std::vector<QByteArray>> batches;
            if (runStarted)
                batches = FinishBandRun(*run);

            std::optional<QByteArray> printed = FinishDocumentPrint(body, job, bodyLayout);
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
                BandRun again(sheets, perPageHeader, perPageFooter, pageCount, 2);
                batches = StartBandGroup(again) ? FinishBandRun(again) : std::nullopt;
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

    // Closes a page, which ends its browser process.
    void DropPage(BrowserPage* page)
    {
        std::erase_if(pages_, [page](const auto& own) { return own.get() == page; });
    }

    bool WorthSplitting(const QUrl& document) const
    {
        // For comparing and testing: 0 never splits, 1 splits also a small document.
        const QString asked = qEnvironmentVariable("RAMIQO_PDF_SPLIT");
        if (asked == u"0" || !document.isLocalFile())
            return false;
        return asked == u"1" || QFileInfo(document.toLocalFile()).size() >= kSplitMinimumBytes;
    }

    struct DocumentPrint {
        bool split = false;             // the document's own page prints the head part
        BrowserPage* tail = nullptr;    // prints the tail part; null when it cannot
        int headPages = 0;              // the pages each part should print to
        int tailPages = 0;
    };

    // Starts printing the document. A long one-table document prints as two parts at once:
    // its own page keeps the pages before the plan's cut, and a second page, in a browser
    // process of its own, loads the pages from the cut on as markup. Print layout costs
    // time for every row, so each part takes about half as long as the whole.
    DocumentPrint StartDocumentPrint(BrowserPage& body, const QVariantMap& plan, const QPageLayout& layout)
    {
        BrowserPage* tail = plan.isEmpty() ? nullptr : LoadTailPart(body, plan);
        if (tail) {
            const QVariant head = body.Evaluate(HeadPartScript(plan));
            if (head.typeId() == QMetaType::QVariantMap) {
                body.StartPrint(layout);
                Trace(qPrintable(QStringLiteral("cut before page %1").arg(plan.value(QStringLiteral("page")).toInt())));
                const int headPages = plan.value(QStringLiteral("page")).toInt() - 1;
                const int tailPages = plan.value(QStringLiteral("pages")).toInt() - headPages;
                if (StartTailPrint(*tail, plan, layout))
                    return {true, tail, headPages, tailPages};
                DropPage(tail);
                return {true, nullptr, headPages, tailPages};
            }
            Trace(qPrintable(QStringLiteral("printed whole: head part %1").arg(head.toString())));
            DropPage(tail);
        }
        body.StartPrint(layout);
        return {};
    }

    // A page loading the plan's tail part, or null when it cannot be written.
    BrowserPage* LoadTailPart(BrowserPage& body, const QVariantMap& plan)
    {
        const QString markup = body.Evaluate(TailMarkupScript(plan)).toString();
        // Resources that failed for the document would fail again, each after a wait.
        for (const QString& url : body.FailedImages())
            documentFailures_.Add(QUrl(url));
        const QString path = scratch_.filePath(QStringLiteral("tail-part.html"));
        QFile file(path);
        if (markup.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(markup.toUtf8()) < 0 || !file.flush())
            return nullptr;
        file.close();
        BrowserPage& page = NewPage();
        page.page().settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        page.page().setUrlRequestInterceptor(&documentFailures_);
        page.Load(QUrl::fromLocalFile(path));
        return &page;
    }

    // Starts printing the loaded tail part, provided it lays out as its pages of the whole.
    bool StartTailPrint(BrowserPage& page, const QVariantMap& plan, const QPageLayout& layout)
    {
        page.WaitLoaded(kDocumentLoadTimeoutMs);
        // Scripts are off in the part; the check runs apart from the page's own.
        const QVariant fits = page.Evaluate(LoadedTailScript(plan), QWebEngineScript::ApplicationWorld);
        if (fits.typeId() != QMetaType::QVariantMap) {
            Trace(qPrintable(QStringLiteral("printed whole: tail part %1").arg(fits.toString())));
            return false;
        }
        page.StartPrint(layout);
        return true;
    }

    // The printed document: both parts joined when it printed as two, else the whole.
    std::optional<QByteArray> FinishDocumentPrint(BrowserPage& body, const DocumentPrint& job,
                                                  const QPageLayout& layout)
    {
        std::optional<QByteArray> printed = body.WaitPrinted();
        if (!job.split)
            return printed;
        std::optional<QByteArray> rest = job.tail ? job.tail->WaitPrinted() : std::nullopt;
        Trace("parts printed");
        if (job.tail)
            DropPage(job.tail);
        // Parts that came out longer than planned broke their pages elsewhere than the
        // whole would: the head's last page would stand half empty.
        if (printed && rest) {
            try {
                if (CountPdfPages(*printed) == job.headPages && CountPdfPages(*rest) == job.tailPages)
                    return JoinPdfs(*printed, *rest);
            } catch (const std::exception&) {
            }
        }
        // Whatever went wrong with the parts, the whole document still prints.
        Trace("printed whole: the parts came out otherwise");
        body.Evaluate(WholeAgainScript());
        body.StartPrint(layout);
        return body.WaitPrinted();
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
    struct BandRun {
        BandRun(const SheetLayout& sheetLayout, const QUrl& headerPage, const QUrl& footerPage, int pages, int side)
            : sheets(sheetLayout), header(headerPage), footer(footerPage), pageCount(pages), parallel(side),
              size(std::min(kBandPagesPerBatch, (pages + side - 1) / side))
        {
        }
        SheetLayout sheets;
        QUrl header;
        QUrl footer;
        int pageCount;
        int parallel;
        int size;
        int next = 1;  // first page of the next group
        std::vector<std::pair<int, std::unique_ptr<BrowserPage>>> group;  // sheet count, page
        std::vector<QByteArray> batches;
    };

    // Starts loading the next group of batches; false when the sheets cannot be written.
    bool StartBandGroup(BandRun& run)
    {
        for (int started = 0; started < run.parallel && run.next <= run.pageCount; ++started, run.next += run.size) {
            const int last = std::min(run.pageCount, run.next + run.size - 1);
            auto page = StartBands(run.sheets, run.header, run.footer, run.next, last, run.pageCount);
            if (!page)
                return false;
            run.group.emplace_back(last - run.next + 1, std::move(page));
        }
        return true;
    }

    // Prints the started group and every group after it.
    std::optional<std::vector<QByteArray>> FinishBandRun(BandRun& run)
    {
        while (!run.group.empty()) {
            for (auto& [sheetCount, page] : run.group)
                PrintWhenLoaded(*page);
            for (auto& [sheetCount, page] : run.group) {
                auto printed = CollectBands(*page, sheetCount);
                if (!printed)
                    return std::nullopt;
                run.batches.push_back(std::move(*printed));
            }
            run.group.clear();
            if (!StartBandGroup(run))
                return std::nullopt;
        }
        return std::move(run.batches);
    }

    RenderOptions options_;
    QWebEngineProfile profile_;  // off the record: nothing is stored in the user's folders
    ScriptLibraryBlocker blocker_;
    KnownFailureBlocker bandFailures_;
    KnownFailureBlocker documentFailures_;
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
