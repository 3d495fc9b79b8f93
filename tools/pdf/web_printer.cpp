#include "pdf/web_printer.h"

#include "pdf/band_sheets.h"
#include "pdf/pdf_overlay.h"
#include "pdf/print_scripts.h"
#include "pdf/row_ranges.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ramiqo::pdf {

namespace {

constexpr int kDocumentLoadTimeoutMs = 300000;
constexpr int kBandLoadTimeoutMs = 120000;
constexpr int kScriptTimeoutMs = 10000;
// The document's own start-up scripts (its column script walks every row) must have run
// before its layout is measured; on a busy machine that can take a while. The wait ends
// as soon as the page says it is ready.
constexpr int kSettleTimeoutMs = 120000;
// Laying out a long document on screen and walking its rows takes a while.
constexpr int kLayoutTimeoutMs = 600000;
// Printing a piece of a few dozen pages takes seconds, but minutes on a machine that is
// busy with other work; this only catches a browser process that stopped answering. A
// renderer that hangs as a whole is noticed by its caller, which hears no more from it.
constexpr int kPieceTimeoutMs = 900000;
// Scripts started by the document's ready handlers (timers of zero delay) get this long.
constexpr int kScriptSettleMs = 50;
// Pages printed at a time. A piece of the document is laid out for print, printed and
// its bands laid over it on its own, so memory stays the same whatever the page count;
// smaller pieces report progress more often and leave less work for the end (the last
// piece's bands, which nothing else overlaps), at a small cost each: 20 pages printed a
// 150-page publication about a seventh faster than 60 did.
constexpr int kPiecePages = 20;

const QString kReadySignal = QStringLiteral("ramiqo-pdf: ready");
const QString kBandsFailed = QStringLiteral("Kop- en voettekst konden niet naar PDF omgezet worden.");

// Stage times on standard error when RAMIQO_PDF_VERBOSE is set, for tuning.
void Trace(const QString& stage)
{
    static const bool verbose = qEnvironmentVariableIsSet("RAMIQO_PDF_VERBOSE");
    static QElapsedTimer clock;
    if (!verbose)
        return;
    if (!clock.isValid())
        clock.start();
    std::fprintf(stderr, "ramiqo-pdf %7lld ms  %s\n", static_cast<long long>(clock.elapsed()), qPrintable(stage));
}

// Rows of the main table loaded at a time, at most, for a document whose rows can be loaded
// a run at a time: the browser's memory then stays the same whatever the document's
// length. A browser process laying out this many rows of the project table (about 40
// pages) and printing them takes up to about 600 MB, and two of them work at once.
constexpr int kRangeRows = 1500;
// Two runs print at once, so that both cores have work: a document of twice this many
// rows or more is split in runs, an even number of them of equal length; a shorter one
// loads whole.
constexpr int kMinRangeRows = 400;
// Rows loaded before where a run is expected to start, at least: its true start lies
// within the last page of the run before it.
constexpr int kMinOverlapRows = 100;

int RangeRows(int rowCount)
{
    // For tests of the seams between runs of rows.
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("RAMIQO_PDF_RANGE_ROWS", &ok);
    if (ok && asked > 0)
        return asked;
    if (rowCount < 2 * kMinRangeRows)
        return rowCount;
    const int pairs = (rowCount + 2 * kRangeRows - 1) / (2 * kRangeRows);
    return (rowCount + 2 * pairs - 1) / (2 * pairs);
}

int PiecePages()
{
    // For tests of the seams between pieces: any size from one page on.
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("RAMIQO_PDF_PIECE_PAGES", &ok);
    return ok && asked > 0 ? asked : kPiecePages;
}

// Runs `loop` until something quits it, the time is up or a stop is asked for.
void RunUntilQuitOrDeadline(QEventLoop& loop, const StopRequest* stop, int timeoutMs)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QMetaObject::Connection stopped;
    if (stop)
        stopped = QObject::connect(stop, &StopRequest::Requested, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec();
    QObject::disconnect(stopped);
}

// One wait of the event loop for something a signal or callback tells, given up when
// the time is up or the caller asked to stop. Held by shared pointer: a callback may come
// after the wait was given up and must then find it still there.
class Wait {
public:
    enum class End { Done, TimedOut, Stopped };

    explicit Wait(const StopRequest* stop) : stop_(stop) {}

    void Finish()
    {
        done_ = true;
        loop_.quit();
    }

    End Run(int timeoutMs)
    {
        if (done_)
            return End::Done;
        if (stop_ && stop_->IsRequested())
            return End::Stopped;
        RunUntilQuitOrDeadline(loop_, stop_, timeoutMs);
        if (done_)
            return End::Done;
        return stop_ && stop_->IsRequested() ? End::Stopped : End::TimedOut;
    }

    bool IsDone() const { return done_; }

private:
    const StopRequest* stop_;
    QEventLoop loop_;
    bool done_ = false;
};

// Wakes the loop that drives several browser pages at once whenever one of them has
// finished a step, so that it can hand out the next ones. Unlike a Wait it serves many
// times; a notice that comes while nobody waits is kept for the next Run.
class Wakeup {
public:
    explicit Wakeup(const StopRequest* stop) : stop_(stop) {}

    void Notify()
    {
        pending_ = true;
        loop_.quit();
    }

    Wait::End Run(int timeoutMs)
    {
        if (stop_ && stop_->IsRequested())
            return Wait::End::Stopped;
        if (!pending_)
            RunUntilQuitOrDeadline(loop_, stop_, timeoutMs);
        if (stop_ && stop_->IsRequested())
            return Wait::End::Stopped;
        const bool woken = std::exchange(pending_, false);
        return woken ? Wait::End::Done : Wait::End::TimedOut;
    }

private:
    const StopRequest* stop_;
    QEventLoop loop_;
    bool pending_ = false;
};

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

QString DataUrl(const QByteArray& image)
{
    const char* type = image.startsWith("\x89PNG") ? "image/png"
        : image.startsWith("\xFF\xD8")              ? "image/jpeg"
        : image.startsWith("GIF8")                  ? "image/gif"
        : image.trimmed().startsWith("<")           ? "image/svg+xml"
                                                    : "application/octet-stream";
    return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(type), QString::fromLatin1(image.toBase64()));
}

// A browser page that passes on its console messages, the way the scripts we run in it
// say that something happened.
class ConsolePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<void(const QString&)> onMessage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        // A copy: the handler may replace itself.
        if (const auto handler = onMessage)
            handler(message);
    }
};

class BrowserPage {
public:
    BrowserPage(QWebEngineProfile* profile, const StopRequest* stop)
        : page_(std::make_unique<ConsolePage>(profile)), stop_(stop)
    {
        QWebEngineSettings* settings = page_->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        QObject::connect(page_.get(), &QWebEnginePage::loadFinished, page_.get(), [this](bool ok) {
            loadOk_ = ok;
            if (loaded_)
                loaded_->Finish();
            if (auto then = std::exchange(onLoaded_, nullptr))
                then(ok);
        });
    }

    // Called whenever a print of this page has ended (see StartPrint), for a caller that
    // drives several pages at once.
    std::function<void()> onPrinted;

    QWebEnginePage& page() { return *page_; }

    void Load(const QUrl& url)
    {
        loaded_ = std::make_shared<Wait>(stop_);
        loadOk_ = false;
        page_->load(url);
    }

    // Runs a script before the page's own scripts, in the page and in its frames.
    void AddEarlyScript(const QString& name, const QString& source)
    {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(true);
        page_->scripts().insert(script);
    }

    // Waits for the load to end. A load that does not end in time is stopped; the page is
    // then printed as far as it got. False when the browser reported failure or a stop
    // was asked.
    Wait::End WaitLoaded(int timeoutMs)
    {
        const auto wait = loaded_;
        const Wait::End end = wait ? wait->Run(timeoutMs) : Wait::End::Done;
        if (end == Wait::End::TimedOut) {
            page_->triggerAction(QWebEnginePage::Stop);
            wait->Run(2000);
        }
        return end;
    }
    bool LoadOk() const { return loadOk_; }

    QVariant Evaluate(const QString& script, int timeoutMs = kScriptTimeoutMs)
    {
        auto wait = std::make_shared<Wait>(stop_);
        auto answer = std::make_shared<QVariant>();
        page_->runJavaScript(script, QWebEngineScript::MainWorld, [wait, answer](const QVariant& value) {
            *answer = value;
            wait->Finish();
        });
        wait->Run(timeoutMs);
        return *answer;
    }

    // Lets the work the page's scripts queued at load time (ready handlers) finish; the
    // page says so on its console.
    void SettleScripts()
    {
        auto wait = std::make_shared<Wait>(stop_);
        page_->onMessage = [wait](const QString& message) {
            if (message == kReadySignal)
                wait->Finish();
        };
        page_->runJavaScript(ScriptCall(QStringLiteral("ready"), {kReadySignal, kScriptSettleMs}));
        wait->Run(kSettleTimeoutMs);
        page_->onMessage = nullptr;
    }

    // Addresses of the images on the page that did not load.
    QStringList FailedImages()
    {
        return Evaluate(QStringLiteral(
                            "Array.prototype.map.call(document.images, function(i){"
                            " if (i.hasAttribute('data-ramiqo-failed')) return i.getAttribute('data-ramiqo-failed');"
                            " return i.complete && i.naturalWidth === 0 && i.src && i.src.indexOf('data:') !== 0 ? i.src : '';"
                            " }).filter(function(s){ return s; })"))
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
        print_ = std::make_shared<Wait>(stop_);
        printed_ = std::make_shared<QByteArray>();
        page_->printToPdf(
            [this, wait = print_, result = printed_](const QByteArray& pdf) {
                *result = pdf;
                wait->Finish();
                if (onPrinted)
                    onPrinted();
            },
            layout);
    }

    bool HasPrinted() const { return print_ && print_->IsDone(); }

    // Steps that end by calling `then` instead of being waited for, so that a caller can
    // drive several pages at once (see Renderer::PrintInRanges). The page must outlive
    // them.
    void LoadThen(const QUrl& url, std::function<void(bool ok)> then)
    {
        loaded_.reset();
        onLoaded_ = std::move(then);
        page_->load(url);
    }

    void EvaluateThen(const QString& script, std::function<void(const QVariant&)> then)
    {
        page_->runJavaScript(script, QWebEngineScript::MainWorld, std::move(then));
    }

    // As SettleScripts: `then` once the page says its start-up work is done, or when the
    // time is up.
    void SettleThen(std::function<void()> then)
    {
        auto told = std::make_shared<bool>(false);
        auto tell = [this, told, then = std::move(then)] {
            if (std::exchange(*told, true))
                return;
            page_->onMessage = nullptr;
            then();
        };
        page_->onMessage = [tell](const QString& message) {
            if (message == kReadySignal)
                tell();
        };
        QTimer::singleShot(kSettleTimeoutMs, page_.get(), tell);
        page_->runJavaScript(ScriptCall(QStringLiteral("ready"), {kReadySignal, kScriptSettleMs}));
    }

    void PrintThen(const QPageLayout& layout, std::function<void(const QByteArray&)> then)
    {
        page_->printToPdf(std::move(then), layout);
    }

    // Prints once the load started by Load has ended, without waiting for it here.
    void PrintWhenLoaded(const QPageLayout& layout)
    {
        QObject::connect(page_.get(), &QWebEnginePage::loadFinished, page_.get(),
                         [this, layout] { StartPrint(layout); }, Qt::SingleShotConnection);
    }

    std::optional<QByteArray> WaitPrinted(int timeoutMs)
    {
        if (!print_ && loaded_ && WaitLoaded(kBandLoadTimeoutMs) == Wait::End::Stopped)
            return std::nullopt;
        const auto wait = print_;
        if (!wait || wait->Run(timeoutMs) != Wait::End::Done || printed_->isEmpty())
            return std::nullopt;
        return *printed_;
    }

private:
    std::unique_ptr<ConsolePage> page_;
    const StopRequest* stop_;
    std::shared_ptr<Wait> loaded_;
    bool loadOk_ = false;
    std::shared_ptr<Wait> print_;
    std::shared_ptr<QByteArray> printed_;
    std::function<void(bool)> onLoaded_;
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

std::optional<QString> CheckReadable(const QString& what, const QString& argument)
{
    const QUrl url = UrlOf(argument);
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("%1 is niet te lezen: %2").arg(what, argument);
    return std::nullopt;
}

// A run of whole pages of the document that prints on its own: the main table's body
// rows firstRow up to endRow (-1: to the table's end), planned as `pages` pages.
struct Piece {
    int firstPage = 1;
    int pages = 0;
    int firstRow = 0;
    int endRow = -1;
};

// Cuts the planned pages into pieces of about `size` pages, each starting where a page
// opens with a row of the main table; the first piece starts at row firstRow. Without
// such rows the document is one piece.
std::vector<Piece> PlanPieces(const QVariantList& starts, int size, int firstRow = 0)
{
    std::vector<Piece> pieces{Piece{1, 0, firstRow, -1}};
    for (int page = 1; page <= starts.size(); ++page) {
        const int row = starts[page - 1].toInt();
        if (page > 1 && row > 0 && pieces.back().pages >= size) {
            pieces.back().endRow = row;
            pieces.push_back(Piece{page, 0, row, -1});
        }
        ++pieces.back().pages;
    }
    return pieces;
}

class Renderer {
public:
    Renderer(const RenderOptions& options, const RenderEvents& events) : options_(options), events_(events) {}

    ~Renderer()
    {
        // Pages must go before the profile they belong to.
        body_.reset();
    }

    RenderResult Run()
    {
        for (const auto& [what, argument] : {std::pair{QStringLiteral("Het document"), options_.input},
                                             std::pair{QStringLiteral("De koptekst"), options_.headerHtml},
                                             std::pair{QStringLiteral("De voettekst"), options_.footerHtml}}) {
            if (argument.isEmpty())
                continue;
            if (auto problem = CheckReadable(what, argument))
                return Failed(*problem);
        }
        if (!scratch_.isValid())
            return Failed(QStringLiteral("Geen tijdelijke map beschikbaar voor het renderen."));

        const QUrl document = UrlOf(options_.input);
        document_ = document;
        header_ = options_.headerHtml.isEmpty() ? QUrl() : UrlOf(options_.headerHtml);
        footer_ = options_.footerHtml.isEmpty() ? QUrl() : UrlOf(options_.footerHtml);
        facts_ = {QString(), document.toString(QUrl::PreferLocalFile), QDateTime::currentDateTime()};

        // A long table with one row to a line is loaded a run of rows at a time; first
        // only sample rows, which give the columns the widths the whole table gives them.
        std::optional<RowLayout> rows;
        if (document.isLocalFile()) {
            Trace(QStringLiteral("reading where the rows are"));
            rows = ReadRowLayoutInBackground(document.toLocalFile());
            if (IsStopped())
                return Stopped();
            Trace(QStringLiteral("%1 rows").arg(rows ? rows->RowCount() : 0));
            rangeRows_ = rows ? RangeRows(rows->RowCount()) : kRangeRows;
            if (rows && rows->RowCount() <= rangeRows_)
                rows.reset();
        }
        QUrl first = document;
        if (rows) {
            first = QUrl::fromLocalFile(scratch_.filePath(QStringLiteral("samples.html")));
            if (!WriteFile(first.toLocalFile(), SampleDocument(*rows)))
                return Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
        }

        // The document and one copy of each band load side by side; the bands are loaded
        // first only to learn their height.
        body_ = std::make_unique<BrowserPage>(&profile_, events_.stop);
        PrepareScriptLibrary(*body_, document);
        body_->Load(first);
        Trace(QStringLiteral("start document load"));
        // The probes get a query like the bands', so that their scripts fill them in as
        // they will be filled in on the pages.
        std::unique_ptr<BrowserPage> headerProbe = header_.isEmpty() ? nullptr : NewBandPage(WithProbeQuery(header_));
        std::unique_ptr<BrowserPage> footerProbe = footer_.isEmpty() ? nullptr : NewBandPage(WithProbeQuery(footer_));
        // The first runs of rows need not wait for the samples to load.
        if (rows)
            StartRuns(*rows);

        if (auto failed = LoadBody())
            return *failed;
        facts_.title = body_->page().title();

        const double bandWidthPx = MmToCssPx(MakeSheetLayout(options_.orientation, 0, 0).BandWidthMm());
        double headerPx = 0.0;
        double footerPx = 0.0;
        for (auto [probe, height] : {std::pair{headerProbe.get(), &headerPx}, std::pair{footerProbe.get(), &footerPx}}) {
            if (!probe)
                continue;
            if (probe->WaitLoaded(kBandLoadTimeoutMs) == Wait::End::Stopped)
                return Stopped();
            *height = std::max(1.0, probe->MeasureHeight(bandWidthPx));
            for (const QString& url : probe->FailedImages())
                bandFailures_.Add(QUrl(url));
        }
        headerProbe.reset();
        footerProbe.reset();
        sheets_ = MakeSheetLayout(options_.orientation, headerPx, footerPx);

        const QMarginsF bodyMargins = sheets_.BodyMarginsMm();
        printable_ = QSizeF(MmToCssPx(sheets_.paperMm.width() - bodyMargins.left() - bodyMargins.right()),
                            MmToCssPx(sheets_.paperMm.height() - bodyMargins.top() - bodyMargins.bottom()));
        QVariantMap fitted = Prepare(QVariant());
        Trace(QStringLiteral("fitted: %1").arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(fitted)).toJson(QJsonDocument::Compact))));
        if (IsStopped())
            return Stopped();
        if (rows) {
            if (fitted.value(QStringLiteral("widths")).toList().isEmpty()) {
                // The samples' table cannot be given fixed columns; the runs of rows could
                // then lay out each in its own way, so the document loads whole.
                Trace(QStringLiteral("no fixed columns: the document loads whole"));
                lanes_.clear();
                rows.reset();
                body_->Load(document);
                if (auto failed = LoadBody())
                    return *failed;
                fitted = Prepare(QVariant());
            } else {
                try {
                    return PrintInRanges(fitted);
                } catch (const std::exception& error) {
                    return Failed(QStringLiteral("Samenvoegen van kop- en voettekst mislukt: %1")
                                      .arg(QString::fromLocal8Bit(error.what())));
                }
            }
        }
        const QVariantMap plan = body_->Evaluate(ScriptCall(QStringLiteral("plan_pages"), {}), kLayoutTimeoutMs).toMap();
        if (IsStopped())
            return Stopped();
        const QVariantList starts = plan.value(QStringLiteral("starts")).toList();
        expectedPages_ = std::max<int>(1, static_cast<int>(starts.size()));
        const std::vector<Piece> pieces = PlanPieces(starts, PiecePages());
        Trace(QStringLiteral("document fitted to the paper: %1 pages in %2 pieces").arg(expectedPages_).arg(pieces.size()));
        Report(0);

        try {
            return PrintPieces(pieces);
        } catch (const std::exception& error) {
            return Failed(QStringLiteral("Samenvoegen van kop- en voettekst mislukt: %1")
                              .arg(QString::fromLocal8Bit(error.what())));
        }
    }

    // The scratch files go also when the renderer itself is left behind.
    void RemoveScratch() { scratch_.remove(); }

private:
    // Waits for the load of the body page to end and for its scripts to settle. A failed
    // load of the document itself ends the rendering when the options say so.
    std::optional<RenderResult> LoadBody()
    {
        const Wait::End loaded = body_->WaitLoaded(kDocumentLoadTimeoutMs);
        if (loaded == Wait::End::Stopped)
            return Stopped();
        if (loaded == Wait::End::Done && !body_->LoadOk() && options_.loadErrors == LoadErrorHandling::Abort)
            return Failed(QStringLiteral("Het document kon niet geladen worden: %1").arg(options_.input));
        Trace(QStringLiteral("document loaded"));
        body_->SettleScripts();
        Trace(QStringLiteral("scripts settled"));
        if (IsStopped())
            return Stopped();
        return std::nullopt;
    }

    // Fixes the columns and the scale of the loaded document for the paper (see
    // prepare.js); `fixed` as an earlier call answered, or null to measure them.
    QVariantMap Prepare(const QVariant& fixed)
    {
        return body_->Evaluate(ScriptCall(QStringLiteral("prepare"), {printable_.width(), printable_.height(), fixed}),
                               kLayoutTimeoutMs)
            .toMap();
    }

    RenderResult Failed(const QString& message) { return {std::nullopt, message, false}; }
    RenderResult Stopped() { return {std::nullopt, QStringLiteral("Het renderen is afgebroken."), true}; }
    bool IsStopped() const { return events_.stop && events_.stop->IsRequested(); }

    // Progress counts pages; when the bands are made after all pages are printed, the
    // pages count twice, printed and with their bands.
    void Report(int pagesDone)
    {
        if (!events_.progress)
            return;
        // Never back, also when the bands must be made again.
        reportedDone_ = std::max(reportedDone_, progressBase_ + pagesDone);
        events_.progress(reportedDone_, std::max(reportedDone_, progressTotal_ > 0 ? progressTotal_ : expectedPages_));
    }
    void Report() { Report(printedPages_ + bandedPages_); }

    // Which band pages vary per page and must be printed for every page, and the one
    // printed copy of those that do not.
    std::optional<RenderResult> PrepareBands()
    {
        const bool headerVaries = VariesPerPage(header_);
        const bool footerVaries = VariesPerPage(footer_);
        perPageHeader_ = headerVaries ? header_ : QUrl();
        perPageFooter_ = footerVaries ? footer_ : QUrl();
        const QUrl onceHeader = headerVaries ? QUrl() : header_;
        const QUrl onceFooter = footerVaries ? QUrl() : footer_;
        if (!onceHeader.isEmpty() || !onceFooter.isEmpty()) {
            auto once = StartBands(onceHeader, onceFooter, 1, 1, expectedPages_);
            std::optional<QByteArray> printed = once ? once->WaitPrinted(kPieceTimeoutMs) : std::nullopt;
            if (IsStopped())
                return Stopped();
            if (!printed || CountPdfPages(*printed) != 1)
                return Failed(kBandsFailed);
            everyPage_ = std::move(*printed);
        }
        return std::nullopt;
    }

    // A run of the main table's rows, loaded in one browser page. The row it starts
    // printing at is known only once the run before it is planned (the last page of that
    // run, which later rows could still fill, opens this one); the run is loaded before
    // that, from a few pages before where it is expected to start, so that loading never
    // waits for planning.
    struct RowRun {
        int id = 0;
        int loadStart = 0;  // rows loaded: loadStart up to loadEnd (exclusive)
        int loadEnd = 0;
        int start = -1;  // first row printed; -1 while unknown
        int taken = 0;   // rows printed
        int firstPage = 1;
        int pages = 0;
        bool planned = false;
        std::vector<Piece> pieces;
        size_t firstPiece = 0;  // index of its first piece in printed_
    };

    // A piece of a run on its way: printed, then given its bands.
    struct PrintedPiece {
        int firstPage = 1;  // as planned
        int plannedPages = 0;
        int pages = 0;  // as printed
        QString body;   // the printed pages; empty until printed
        QString finished;  // with their bands; empty until then
        bool banding = false;
    };

    // A browser page that prints runs of rows, one after the other, next to another such
    // page. Every step runs in the page's own browser process and ends with a wake-up.
    struct Lane {
        enum class Step { Idle, Loading, Readying, Ready, Planning, Printing };
        std::unique_ptr<BrowserPage> page;
        Step step = Step::Idle;
        bool busy = false;
        int runId = 0;
        size_t run = 0;
        size_t nextPiece = 0;  // of the run's pieces
        size_t printing = 0;   // index in printed_ of the piece being printed
        QString file;
        bool loadOk = false;
        QVariant answer;
        QByteArray printed;
    };

    // Bands printing for a piece.
    struct BandJob {
        size_t piece = 0;
        std::unique_ptr<BrowserPage> page;
    };

    // Prints the document a run of rows at a time, two runs at once in two browser pages
    // (each in a browser process of its own, so both cores have work), each run's whole
    // pages in pieces. The bands follow each piece once the page count is known, two at
    // a time. `fixed` holds the columns and the scale the sample rows gave; the first
    // runs were started by StartRuns.
    RenderResult PrintInRanges(const QVariantMap& fixed)
    {
        if (auto failed = PrepareBands())
            return *failed;
        // The samples' browser memory goes; the runs are loading meanwhile (StartRuns).
        body_.reset();
        prepareCall_ = ScriptCall(QStringLiteral("prepare"), {printable_.width(), printable_.height(), fixed});
        bodyLayout_ = BodyLayout(options_, sheets_);
        perPage_ = !perPageHeader_.isEmpty() || !perPageFooter_.isEmpty();

        for (;;) {
            bool moved = true;
            while (moved && !failure_) {
                moved = false;
                for (Lane& lane : lanes_)
                    moved = Advance(lane) || moved;
                moved = AdvanceBands() || moved;
            }
            if (failure_)
                return *failure_;
            if (AllPrinted())
                break;
            const Wait::End end = wakeup_->Run(kPieceTimeoutMs);
            if (end == Wait::End::Stopped)
                return Stopped();
            if (end == Wait::End::TimedOut)
                return Failed(QStringLiteral("Het document kon niet naar PDF omgezet worden."));
        }
        // The document's browser memory goes before the bands take theirs.
        for (Lane& lane : lanes_)
            lane.page.reset();
        Trace(QStringLiteral("all pieces printed"));

        QStringList finished;
        if (countsAsPlanned_) {
            for (const PrintedPiece& piece : printed_)
                finished << piece.finished;
        } else {
            // Pieces already finished carry page numbers of the planned count; all pages
            // get their bands again with the count the print gave.
            std::vector<QString> bodyFiles;
            std::vector<int> counts;
            for (const PrintedPiece& piece : printed_) {
                bodyFiles.push_back(piece.body);
                counts.push_back(piece.pages);
            }
            expectedPages_ = printedPages_;
            progressBase_ = printedPages_;
            progressTotal_ = 2 * printedPages_;
            Trace(QStringLiteral("%1 pages, %2 planned: bands again").arg(printedPages_).arg(plannedPages_));
            if (!RedoBands(finished, bodyFiles, counts, perPage_))
                return IsStopped() ? Stopped() : Failed(kBandsFailed);
        }
        return Joined(finished);
    }

    // Starts loading the first two runs of rows, one in each of two browser pages.
    void StartRuns(const RowLayout& rows)
    {
        rows_ = &rows;
        wakeup_ = std::make_shared<Wakeup>(events_.stop);
        lanes_.resize(2);
        for (Lane& lane : lanes_) {
            lane.page = NewDocumentPage();
            StartNextRun(lane);
        }
    }

    std::unique_ptr<BrowserPage> NewDocumentPage()
    {
        auto page = std::make_unique<BrowserPage>(&profile_, events_.stop);
        PrepareScriptLibrary(*page, document_);
        return page;
    }

    // The lane's step has ended: the loop hands out its next one.
    void StepDone(Lane& lane)
    {
        lane.busy = false;
        wakeup_->Notify();
    }

    // Hands the lane its next step once its last one has ended; false when there is
    // nothing to do for it now.
    bool Advance(Lane& lane)
    {
        if (lane.busy)
            return false;
        if (lane.step != Lane::Step::Idle && (lane.run >= runs_.size() || runs_[lane.run].id != lane.runId)) {
            // Its run was given up (an earlier run took its rows).
            lane.step = Lane::Step::Idle;
            return true;
        }
        switch (lane.step) {
        case Lane::Step::Idle:
            return StartNextRun(lane);
        case Lane::Step::Loading:
            if (!lane.loadOk && options_.loadErrors == LoadErrorHandling::Abort) {
                failure_ = Failed(QStringLiteral("Het document kon niet geladen worden: %1").arg(options_.input));
                return true;
            }
            // The browser has read it.
            QFile::remove(lane.file);
            Trace(QStringLiteral("rows %1-%2 loaded").arg(runs_[lane.run].loadStart + 1).arg(runs_[lane.run].loadEnd));
            lane.step = Lane::Step::Readying;
            lane.busy = true;
            lane.page->SettleThen([this, &lane] {
                Trace(QStringLiteral("rows %1-%2: scripts settled").arg(runs_[lane.run].loadStart + 1).arg(runs_[lane.run].loadEnd));
                lane.page->EvaluateThen(prepareCall_, [this, &lane](const QVariant&) { StepDone(lane); });
            });
            return true;
        case Lane::Step::Readying:
            Trace(QStringLiteral("rows %1-%2 fitted").arg(runs_[lane.run].loadStart + 1).arg(runs_[lane.run].loadEnd));
            lane.step = Lane::Step::Ready;
            return true;
        case Lane::Step::Ready:
            return PlanRun(lane);
        case Lane::Step::Planning:
            TakePlan(lane);
            return true;
        case Lane::Step::Printing:
            PrintNextPiece(lane);
            return true;
        }
        return false;
    }

    int RowCount() const { return rows_->RowCount(); }

    // Rows loaded before where a run is expected to start: its true start lies within the
    // last page of the run before it.
    int Overlap() const
    {
        // For tests of a run that must load again from its true start.
        bool ok = false;
        const int asked = qEnvironmentVariableIntValue("RAMIQO_PDF_OVERLAP_ROWS", &ok);
        return ok && asked >= 0 ? asked : std::max(kMinOverlapRows, 2 * mostRowsOnAPage_);
    }

    bool StartNextRun(Lane& lane)
    {
        if (!runs_.empty() && runs_.back().loadEnd >= RowCount())
            return false;
        RowRun run;
        run.id = ++runIds_;
        if (runs_.empty()) {
            run.start = 0;
        } else if (const RowRun& before = runs_.back(); before.planned) {
            run.start = before.start + before.taken;
        }
        const int expected = run.start >= 0 ? run.start : runs_.back().loadEnd;
        run.loadStart = run.start >= 0 ? run.start : std::max(runs_.back().loadStart + 1, expected - Overlap());
        run.loadEnd = std::min(RowCount(), expected + rangeRows_);
        // Each run leaves its last page to the next, so the runs fall a little short of
        // their length; the last of them takes a short remainder along rather than leave
        // it to a run of its own, which would print alone and hold up the bands.
        if (RowCount() - run.loadEnd < rangeRows_ / 4)
            run.loadEnd = RowCount();
        runs_.push_back(run);
        lane.run = runs_.size() - 1;
        lane.runId = run.id;
        LoadRun(lane);
        return true;
    }

    void LoadRun(Lane& lane)
    {
        const RowRun& run = runs_[lane.run];
        lane.file = scratch_.filePath(QStringLiteral("rows-%1.html").arg(++rangeFiles_));
        if (!WriteFile(lane.file, RowRangeDocument(*rows_, run.loadStart, run.loadEnd))) {
            failure_ = Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            return;
        }
        Trace(QStringLiteral("loading rows %1-%2").arg(run.loadStart + 1).arg(run.loadEnd));
        lane.step = Lane::Step::Loading;
        lane.busy = true;
        lane.loadOk = false;
        lane.page->LoadThen(QUrl::fromLocalFile(lane.file), [this, &lane](bool ok) {
            lane.loadOk = ok;
            StepDone(lane);
        });
    }

    // Plans the pages of the lane's run once the run before it has told where it starts.
    bool PlanRun(Lane& lane)
    {
        RowRun& run = runs_[lane.run];
        if (run.start < 0) {
            const RowRun& before = runs_[lane.run - 1];
            if (!before.planned)
                return false;
            run.start = before.start + before.taken;
        }
        if (run.start < run.loadStart || run.start >= run.loadEnd) {
            // It starts elsewhere than its rows were loaded for: loaded again.
            run.loadStart = run.start;
            run.loadEnd = std::min(RowCount(), std::max(run.loadEnd, run.start + rangeRows_));
            LoadRun(lane);
            return true;
        }
        lane.step = Lane::Step::Planning;
        lane.busy = true;
        const QString show = ScriptCall(QStringLiteral("show_pages"),
                                        {run.start - run.loadStart, -1, run.start == 0, run.loadEnd == RowCount()});
        lane.page->EvaluateThen(show, [this, &lane](const QVariant&) {
            lane.page->EvaluateThen(ScriptCall(QStringLiteral("plan_pages"), {}), [this, &lane](const QVariant& plan) {
                lane.answer = plan;
                StepDone(lane);
            });
        });
        return true;
    }

    void TakePlan(Lane& lane)
    {
        RowRun& run = runs_[lane.run];
        QVariantList starts = lane.answer.toMap().value(QStringLiteral("starts")).toList();
        const int first = run.start - run.loadStart;
        const bool closes = run.loadEnd == RowCount();
        // Rows of this run printed now: all at the end of the table, else those before
        // the row that opens the run's last page.
        int taken = run.loadEnd - run.start;
        if (!closes) {
            taken = 0;
            for (qsizetype page = starts.size(); page >= 2 && taken == 0; --page) {
                const int row = starts[page - 1].toInt();
                if (row > first) {
                    taken = row - first;
                    starts = starts.mid(0, page - 1);
                }
            }
            if (taken == 0) {
                // Not even two pages: the run takes more rows, and the runs after it
                // start again from where it will end.
                run.loadEnd = std::min(RowCount(), run.loadEnd + rangeRows_);
                runs_.resize(lane.run + 1);
                LoadRun(lane);
                return;
            }
        }
        for (qsizetype page = 1; page < starts.size(); ++page) {
            const int before = starts[page - 1].toInt();
            const int opening = starts[page].toInt();
            if (before >= 0 && opening > before)
                mostRowsOnAPage_ = std::max(mostRowsOnAPage_, opening - before);
        }
        run.taken = taken;
        run.planned = true;
        run.pages = static_cast<int>(starts.size());
        run.firstPage = lane.run == 0 ? 1 : runs_[lane.run - 1].firstPage + runs_[lane.run - 1].pages;
        run.pieces = PlanPieces(starts, PiecePages(), first);
        if (!closes)
            run.pieces.back().endRow = first + taken;
        run.firstPiece = printed_.size();
        for (const Piece& piece : run.pieces) {
            PrintedPiece planned;
            planned.firstPage = run.firstPage + piece.firstPage - 1;
            planned.plannedPages = piece.pages;
            printed_.push_back(planned);
        }
        plannedPages_ = run.firstPage + run.pages - 1;
        if (closes) {
            // A run loaded beyond the end is not needed.
            runs_.resize(lane.run + 1);
            expectedPages_ = plannedPages_;
            totalKnown_ = true;
            progressTotal_ = 2 * expectedPages_;
        } else {
            // Until the end is reached the page count is a guess from the rows so far.
            const qint64 rowsSoFar = run.start + taken;
            progressTotal_ = static_cast<int>(2 * ((static_cast<qint64>(plannedPages_) * RowCount() + rowsSoFar - 1) / rowsSoFar));
        }
        Trace(QStringLiteral("rows %1-%2 of %3 fitted: pages %4-%5 in %6 pieces")
                  .arg(run.start + 1).arg(run.start + taken).arg(RowCount()).arg(run.firstPage).arg(plannedPages_)
                  .arg(run.pieces.size()));
        Report();
        lane.step = Lane::Step::Printing;
        lane.nextPiece = 0;
        lane.printed.clear();
        lane.printing = printed_.size();
        PrintNextPiece(lane);
    }

    // Starts the lane's next piece, then keeps the one it just printed.
    void PrintNextPiece(Lane& lane)
    {
        const RowRun& run = runs_[lane.run];
        const size_t done = lane.printing;
        QByteArray printed = std::exchange(lane.printed, QByteArray());
        if (lane.nextPiece < run.pieces.size()) {
            const Piece& piece = run.pieces[lane.nextPiece];
            lane.printing = run.firstPiece + lane.nextPiece++;
            lane.busy = true;
            const QString show = ScriptCall(QStringLiteral("show_pages"),
                                            {piece.firstRow, piece.endRow, run.start == 0, run.loadEnd == RowCount()});
            lane.page->EvaluateThen(show, [this, &lane](const QVariant&) {
                lane.page->PrintThen(bodyLayout_, [this, &lane](const QByteArray& pdf) {
                    lane.printed = pdf;
                    StepDone(lane);
                });
            });
        } else {
            lane.step = Lane::Step::Idle;
        }
        if (done < printed_.size())
            KeepPrinted(done, printed);
    }

    void KeepPrinted(size_t index, const QByteArray& pdf)
    {
        if (pdf.isEmpty()) {
            failure_ = Failed(QStringLiteral("Het document kon niet naar PDF omgezet worden."));
            return;
        }
        PrintedPiece& piece = printed_[index];
        piece.pages = CountPdfPages(pdf);
        piece.body = scratch_.filePath(QStringLiteral("body-%1.pdf").arg(index + 1));
        if (!WriteFile(piece.body, pdf)) {
            failure_ = Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            return;
        }
        Trace(QStringLiteral("pages %1-%2 printed (%3 planned)")
                  .arg(piece.firstPage).arg(piece.firstPage + piece.pages - 1).arg(piece.plannedPages));
        countsAsPlanned_ = countsAsPlanned_ && piece.pages == piece.plannedPages;
        printedPages_ += piece.pages;
        Report();
    }

    // Gives printed pieces their bands once the page count is known: collects the bands
    // printed and starts the next, two at a time. False when nothing changed.
    bool AdvanceBands()
    {
        bool moved = false;
        for (auto job = bandJobs_.begin(); job != bandJobs_.end();) {
            if (!job->page->HasPrinted()) {
                ++job;
                continue;
            }
            const std::optional<QByteArray> bands = job->page->WaitPrinted(0);
            const size_t index = job->piece;
            job = bandJobs_.erase(job);
            moved = true;
            if (!countsAsPlanned_)
                continue;  // all bands are made again
            if (!bands || CountPdfPages(*bands) != printed_[index].pages) {
                failure_ = Failed(kBandsFailed);
                return true;
            }
            Finish(index, {*bands});
        }
        if (!totalKnown_ || !countsAsPlanned_)
            return moved;
        constexpr size_t kBandsAtATime = 2;
        for (size_t index = 0; index < printed_.size() && bandJobs_.size() < kBandsAtATime && !failure_; ++index) {
            PrintedPiece& piece = printed_[index];
            if (piece.body.isEmpty() || piece.banding)
                continue;
            piece.banding = true;
            moved = true;
            if (!perPage_) {
                Finish(index, {});
                continue;
            }
            BandJob job{index, StartBands(perPageHeader_, perPageFooter_, piece.firstPage,
                                          piece.firstPage + piece.pages - 1, expectedPages_)};
            if (!job.page) {
                failure_ = Failed(kBandsFailed);
                return true;
            }
            job.page->onPrinted = [wakeup = wakeup_] { wakeup->Notify(); };
            bandJobs_.push_back(std::move(job));
        }
        return moved;
    }

    // Lays the bands over the printed piece.
    void Finish(size_t index, const std::vector<QByteArray>& bands)
    {
        PrintedPiece& piece = printed_[index];
        QFile file(piece.body);
        if (!file.open(QIODevice::ReadOnly)) {
            failure_ = Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            return;
        }
        const QByteArray body = file.readAll();
        const QByteArray merged = bands.empty() && everyPage_.isEmpty() ? body : LayBandsOverPages(body, bands, everyPage_);
        piece.finished = scratch_.filePath(QStringLiteral("piece-%1.pdf").arg(index + 1));
        if (!WriteFile(piece.finished, merged)) {
            failure_ = Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            return;
        }
        bandedPages_ += piece.pages;
        Report();
    }

    // Every run printed and, unless the bands must be made again, every piece finished.
    bool AllPrinted() const
    {
        if (!totalKnown_)
            return false;
        for (const Lane& lane : lanes_)
            if (lane.busy || lane.step != Lane::Step::Idle)
                return false;
        if (!bandJobs_.empty())
            return false;
        if (!countsAsPlanned_)
            return std::all_of(printed_.begin(), printed_.end(),
                               [](const PrintedPiece& piece) { return !piece.body.isEmpty(); });
        return std::all_of(printed_.begin(), printed_.end(),
                           [](const PrintedPiece& piece) { return !piece.finished.isEmpty(); });
    }

    // Prints the pieces one after the other, each with its bands laid over it, and joins
    // them. The bands of a piece load and print in a browser process of their own while
    // the document's process prints the next piece.
    RenderResult PrintPieces(const std::vector<Piece>& pieces)
    {
        if (auto failed = PrepareBands())
            return *failed;

        const QPageLayout bodyLayout = BodyLayout(options_, sheets_);
        std::vector<QString> bodyFiles;
        std::vector<int> counts;
        QStringList finished;
        int pagesDone = 0;
        bool countsAsPlanned = true;
        // The piece whose bands are printing, waiting to be laid over its pages.
        struct Pending {
            std::unique_ptr<BrowserPage> bands;
            QByteArray body;
            int firstPage = 0;
            int pages = 0;
        };
        std::optional<Pending> pending;
        const auto finishPending = [&]() -> std::optional<RenderResult> {
            if (!pending)
                return std::nullopt;
            QByteArray merged = pending->body;
            if (pending->bands) {
                std::optional<QByteArray> bands = pending->bands->WaitPrinted(kPieceTimeoutMs);
                pending->bands.reset();
                if (IsStopped())
                    return Stopped();
                if (!bands || CountPdfPages(*bands) != pending->pages)
                    return Failed(kBandsFailed);
                merged = LayBandsOverPages(pending->body, {*bands}, everyPage_);
            } else if (!everyPage_.isEmpty()) {
                merged = LayBandsOverPages(pending->body, {}, everyPage_);
            }
            const QString path = scratch_.filePath(QStringLiteral("piece-%1.pdf").arg(finished.size() + 1));
            if (!WriteFile(path, merged))
                return Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            finished << path;
            pagesDone += pending->pages;
            Report(pagesDone);
            pending.reset();
            return std::nullopt;
        };

        const bool perPage = !perPageHeader_.isEmpty() || !perPageFooter_.isEmpty();
        int firstPage = 1;
        for (const Piece& piece : pieces) {
            if (pieces.size() > 1)
                body_->Evaluate(ScriptCall(QStringLiteral("show_pages"), {piece.firstRow, piece.endRow}),
                                kLayoutTimeoutMs);
            body_->StartPrint(bodyLayout);
            std::optional<QByteArray> printed = body_->WaitPrinted(kPieceTimeoutMs);
            if (IsStopped())
                return Stopped();
            if (!printed)
                return Failed(QStringLiteral("Het document kon niet naar PDF omgezet worden."));
            const int count = CountPdfPages(*printed);
            Trace(QStringLiteral("pages %1-%2 printed (%3 planned)").arg(firstPage).arg(firstPage + count - 1).arg(piece.pages));
            countsAsPlanned = countsAsPlanned && count == piece.pages;
            counts.push_back(count);
            if (auto failed = finishPending())
                return *failed;
            // Kept in case the bands must be made again for another page count.
            const QString bodyPath = scratch_.filePath(QStringLiteral("body-%1.pdf").arg(counts.size()));
            if (!WriteFile(bodyPath, *printed))
                return Failed(QStringLiteral("Geen ruimte voor de tijdelijke bestanden van het renderen."));
            bodyFiles.push_back(bodyPath);
            if (countsAsPlanned) {
                pending = Pending{nullptr, *printed, firstPage, count};
                if (perPage && !(pending->bands = StartBands(perPageHeader_, perPageFooter_, firstPage,
                                                             firstPage + count - 1, expectedPages_)))
                    return Failed(kBandsFailed);
            }
            firstPage += count;
        }
        if (auto failed = finishPending())
            return *failed;
        body_.reset();

        if (!countsAsPlanned) {
            // Pieces already finished carry page numbers of the planned count; all pages
            // get their bands again with the count the print gave.
            Trace(QStringLiteral("%1 pages, %2 planned: bands again").arg(firstPage - 1).arg(expectedPages_));
            expectedPages_ = firstPage - 1;
            if (!RedoBands(finished, bodyFiles, counts, perPage))
                return IsStopped() ? Stopped() : Failed(kBandsFailed);
        }
        return Joined(finished);
    }

    // Lays bands for the real page count over the bodies of all pieces. Two pieces' bands
    // print at a time, in browser processes of their own, so both cores have work.
    bool RedoBands(QStringList& finished, const std::vector<QString>& bodyFiles, const std::vector<int>& counts,
                   bool perPage)
    {
        constexpr size_t kBandsAtATime = 2;
        finished.clear();
        struct Printing {
            size_t piece = 0;
            std::unique_ptr<BrowserPage> bands;
        };
        std::deque<Printing> printing;
        int pagesDone = 0;
        const auto finishOldest = [&]() -> bool {
            Printing oldest = std::move(printing.front());
            printing.pop_front();
            QFile file(bodyFiles[oldest.piece]);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray body = file.readAll();
            const int count = counts[oldest.piece];
            QByteArray merged = body;
            if (oldest.bands) {
                std::optional<QByteArray> printed = oldest.bands->WaitPrinted(kPieceTimeoutMs);
                oldest.bands.reset();
                if (!printed || CountPdfPages(*printed) != count)
                    return false;
                merged = LayBandsOverPages(body, {*printed}, everyPage_);
            } else if (!everyPage_.isEmpty()) {
                merged = LayBandsOverPages(body, {}, everyPage_);
            }
            const QString path = scratch_.filePath(QStringLiteral("again-%1.pdf").arg(oldest.piece + 1));
            if (!WriteFile(path, merged))
                return false;
            finished << path;
            pagesDone += count;
            Report(pagesDone);
            return !IsStopped();
        };
        int firstPage = 1;
        for (size_t i = 0; i < bodyFiles.size(); ++i) {
            const int count = counts[i];
            Printing next{i, nullptr};
            if (perPage && !(next.bands = StartBands(perPageHeader_, perPageFooter_, firstPage, firstPage + count - 1,
                                                     expectedPages_)))
                return false;
            printing.push_back(std::move(next));
            firstPage += count;
            if (printing.size() >= kBandsAtATime && !finishOldest())
                return false;
        }
        while (!printing.empty())
            if (!finishOldest())
                return false;
        return true;
    }

    static bool WriteFile(const QString& path, const QByteArray& data)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
    }

    // Reading a long document takes seconds; meanwhile the event loop keeps running, so
    // the renderer keeps answering and can be stopped.
    std::optional<RowLayout> ReadRowLayoutInBackground(const QString& path)
    {
        std::optional<RowLayout> layout;
        std::atomic_bool abandon = false;
        std::unique_ptr<QThread> worker(QThread::create([&] { layout = ReadRowLayout(path, &abandon); }));
        auto wait = std::make_shared<Wait>(events_.stop);
        QObject::connect(worker.get(), &QThread::finished, worker.get(), [wait] { wait->Finish(); });
        worker->start();
        if (wait->Run(kDocumentLoadTimeoutMs) != Wait::End::Done)
            abandon = true;
        worker->wait();
        return abandon ? std::nullopt : std::move(layout);
    }

    // The printed pieces as one document, the last step of every print.
    RenderResult Joined(const QStringList& finished)
    {
        QByteArray joined = JoinInBackground(finished);
        if (IsStopped())
            return Stopped();
        Trace(QStringLiteral("pieces joined"));
        return {std::move(joined), {}, false};
    }

    // Joining thousands of pages takes a while; the event loop keeps running meanwhile, so
    // the renderer keeps answering and can be stopped.
    QByteArray JoinInBackground(const QStringList& files)
    {
        QByteArray joined;
        std::exception_ptr failure;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                joined = JoinPdfFiles(files);
            } catch (...) {
                failure = std::current_exception();
            }
        }));
        auto wait = std::make_shared<Wait>(nullptr);
        QObject::connect(worker.get(), &QThread::finished, worker.get(), [wait] { wait->Finish(); });
        worker->start();
        wait->Run(kPieceTimeoutMs * 10);
        worker->wait();
        if (failure)
            std::rethrow_exception(failure);
        return joined;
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

    // The script that gives the header and footer pages the logo the user chose, and our
    // own where an image cannot be loaded.
    QString ImagesScript()
    {
        if (imagesScript_.isEmpty()) {
            QFile own(QStringLiteral(":/pdf/logo/ramiqo-logo.png"));
            const QString fallback = own.open(QIODevice::ReadOnly) ? DataUrl(own.readAll()) : QString();
            QVariant chosen;  // null: the pages' own images
            if (options_.logo == u"none") {
                chosen = QString();
            } else if (!options_.logo.isEmpty()) {
                QFile file(options_.logo);
                // An image that cannot be read is no image: our own logo shows instead.
                chosen = file.open(QIODevice::ReadOnly) ? DataUrl(file.readAll()) : fallback;
            }
            imagesScript_ = ScriptCall(QStringLiteral("images"), {chosen, fallback});
        }
        return imagesScript_;
    }

    QUrl WithProbeQuery(QUrl url) const
    {
        url.setQuery(BandQuery(1, 1, facts_));
        return url;
    }

    std::unique_ptr<BrowserPage> NewBandPage(const QUrl& url)
    {
        auto page = std::make_unique<BrowserPage>(&profile_, events_.stop);
        page->AddEarlyScript(QStringLiteral("logo"), ImagesScript());
        page->page().setUrlRequestInterceptor(&bandFailures_);
        page->Load(url);
        return page;
    }

    // Starts loading and then printing the band sheets of pages first to last; null when
    // the sheets cannot be written.
    std::unique_ptr<BrowserPage> StartBands(const QUrl& header, const QUrl& footer, int first, int last, int pageCount)
    {
        const QString path = scratch_.filePath(QStringLiteral("bands-%1.html").arg(++bandFiles_));
        if (!WriteFile(path, BandSheetsHtml(sheets_, header, footer, first, last, pageCount, facts_).toUtf8()))
            return nullptr;
        auto page = std::make_unique<BrowserPage>(&profile_, events_.stop);
        // Painted over the document's pages: anything but the bands themselves must let
        // the document show through.
        page->page().setBackgroundColor(QColor(Qt::transparent));
        page->AddEarlyScript(QStringLiteral("logo"), ImagesScript());
        page->page().setUrlRequestInterceptor(&bandFailures_);
        page->PrintWhenLoaded(BandLayout(options_));
        page->Load(QUrl::fromLocalFile(path));
        return page;
    }

    RenderOptions options_;
    RenderEvents events_;
    QWebEngineProfile profile_;  // off the record: nothing is stored in the user's folders
    ScriptLibraryBlocker blocker_;
    KnownFailureBlocker bandFailures_;
    std::unique_ptr<BrowserPage> body_;
    QTemporaryDir scratch_;
    int bandFiles_ = 0;
    DocumentFacts facts_;
    QUrl header_;
    QUrl footer_;
    QUrl perPageHeader_;
    QUrl perPageFooter_;
    SheetLayout sheets_;
    QUrl document_;
    QByteArray everyPage_;
    QString imagesScript_;
    int expectedPages_ = 1;
    int progressBase_ = 0;
    int progressTotal_ = 0;
    int reportedDone_ = 0;
    QSizeF printable_;

    // Printing in runs of rows (PrintInRanges).
    const RowLayout* rows_ = nullptr;
    int rangeRows_ = kRangeRows;
    QString prepareCall_;
    QPageLayout bodyLayout_;
    bool perPage_ = false;
    std::shared_ptr<Wakeup> wakeup_;
    std::vector<Lane> lanes_;
    std::vector<RowRun> runs_;
    int runIds_ = 0;
    int rangeFiles_ = 0;
    int mostRowsOnAPage_ = 0;
    std::vector<PrintedPiece> printed_;
    std::deque<BandJob> bandJobs_;
    std::optional<RenderResult> failure_;
    int plannedPages_ = 0;
    int printedPages_ = 0;
    int bandedPages_ = 0;
    bool totalKnown_ = false;
    bool countsAsPlanned_ = true;
};

}  // namespace

RenderResult RenderDocument(const RenderOptions& options, const RenderEvents& events)
{
    auto renderer = std::make_unique<Renderer>(options, events);
    RenderResult result = renderer->Run();
    // A rendering given up may leave a page in the middle of printing; the browser engine
    // ends the whole process when such a page is destroyed. The caller ends the process
    // straight away instead (std::_Exit in main), so the pages are left as they are.
    if (!result.pdf) {
        renderer->RemoveScratch();
        static_cast<void>(renderer.release());
    }
    return result;
}

}  // namespace ramiqo::pdf
