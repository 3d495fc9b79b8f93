#include "estimate_viewer/trees/loading_pass.h"

#include <algorithm>
#include <array>

namespace ramiqo {

namespace {

// Levels the level list and the chapter tree know; deeper bundlings are shown as this one.
constexpr int kDeepestLevel = 5;

const QString& TitelKind(int level) {
    static const std::array<QString, 6> kinds{QString(), QStringLiteral("Titel1"), QStringLiteral("Titel2"),
                                              QStringLiteral("Titel3"), QStringLiteral("Titel4"),
                                              QStringLiteral("Titel5")};
    return kinds[static_cast<size_t>(level)];
}

// Kind of a line inside a bundling of `level` (0: directly in BEGROTING).
const QString& RegelKind(int level) {
    static const std::array<QString, 5> kinds{QStringLiteral("Regel0"), QStringLiteral("Regel2"),
                                              QStringLiteral("Regel3"), QStringLiteral("Regel4"),
                                              QStringLiteral("Regel5")};
    return kinds[static_cast<size_t>(level)];
}

bool IsNamed(const CufNode& node, std::string_view name) {
    return node.IsElement() && node.LocalName() == name;
}

// The quiet observer for callers without a window.
LoadingObserver& Quiet(LoadingObserver* observer) {
    static LoadingObserver none;
    return observer ? *observer : none;
}

// Bundlings and lines below BEGROTING, for the progress of a display pass;
// cheap beside the pass itself.
qint64 CountRows(const CufNode& begroting) {
    struct Counter : pugi::xml_tree_walker {
        qint64 count = 0;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) {
                const std::string_view name = LocalNameOf(node.name());
                if (name == "BUNDELING" || name == "BEGROTINGSREGEL") ++count;
            }
            return true;
        }
    } counter;
    pugi::xml_node(begroting.Xml()).traverse(counter);
    return counter.count;
}

}  // namespace

// State of one pass over BEGROTING.
struct EstimateSession::Walk {
    EstimateSession& session;
    DocumentSink* sink;  // publication pass only
    bool display;
    LoadingObserver& ui;
    qint64 total = 0;  // bundlings and lines expected; 0 when not known
    int k = 3;  // next row of the project document
    int n = 0;  // line number in the tree texts
    LoadingSummary summary;

    int Items() const { return summary.bundlings + summary.lines; }

    void Taken() {
        if (Items() % kProgressStep != 0) return;
        ui.Progress(Items(), total);
        if (ui.CancelRequested()) throw LoadingCancelled();
    }

    void Record(const QString& kind) {
        auto& rows = session._NodeLines;
        if (rows.size() <= static_cast<size_t>(k)) {
            rows.resize(static_cast<size_t>(k));
            rows.push_back(stNodeInfo{kind, {}, {}});
        } else {
            rows[static_cast<size_t>(k)].Kind = kind;
        }
        ++k;
    }

    void Publish(const CufNode& element, bool isTitel, int level) {
        const stClassInfo data =
            GetArtikelInfo(element, isTitel, level, session.Settings, &session.IsElement);
        sink->WriteCsvLine(session, data, isTitel);
        sink->WriteHtmlLine(session, data, isTitel);
    }

    TreeNode* TakeBundling(const CufNode& e, int level, TreeNode* parent) {
        ++summary.bundlings;
        Taken();
        if (e.HasAttribute("CODE")) n = 0;
        Record(TitelKind(level));
        bool* flags[] = {&session._Level1, &session._Level2, &session._Level3, &session._Level4, &session._Level5};
        *flags[level - 1] = true;
        if (session._BouwdeelLevel < level) session._BouwdeelLevel = level;
        if (!display) {
            Publish(e, true, level);
            return nullptr;
        }
        if (e.HasAttribute("DOORREKEN_HOEVEELHEID")) session.IsElement = true;
        return session.lineTree_.AddBundling(parent, e, level);
    }

    void TakeLine(const CufNode& e, const QString& kind, TreeNode* parent) {
        ++summary.lines;
        Taken();
        Record(kind);
        ++n;
        if (!display) {
            Publish(e, false, 10);
            return;
        }
        session.lineTree_.AddLine(parent, e, n);
    }

    // `depth` counts from 1 for a bundling directly in BEGROTING and has no
    // upper bound: bundlings below level 5 are shown as level 5, and their
    // lines count like any other. Walked with a stack of our own, as a
    // file may nest deeper than the call stack would hold.
    void WalkBundling(const CufNode& bundling, int depth, TreeNode* node) {
        struct Open {
            CufNode next;
            int depth;
            TreeNode* node;
        };
        std::vector<Open> open{{bundling.FirstChild(), depth, node}};
        while (!open.empty()) {
            Open& top = open.back();
            if (top.next.IsNull()) {
                open.pop_back();
                continue;
            }
            const CufNode c = top.next;
            top.next = c.NextSibling();
            if (!c.IsElement()) continue;
            const std::string_view name = c.LocalName();
            if (name == "BUNDELING") {
                const int childDepth = top.depth + 1;
                summary.deepestBundling = std::max(summary.deepestBundling, childDepth);
                TreeNode* child = TakeBundling(c, std::min(childDepth, kDeepestLevel), top.node);
                open.push_back({c.FirstChild(), childDepth, child});
            } else if (name == "BEGROTINGSREGEL") {
                if (!IsTakenLine(c)) continue;
                TakeLine(c, RegelKind(std::min(top.depth, kDeepestLevel - 1)), top.node);
            }
        }
    }

    void WalkBegroting(const CufNode& begroting, TreeNode* root) {
        for (CufNode c = begroting.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
            if (IsNamed(c, "BEGROTINGSREGEL")) {
                TakeLine(c, RegelKind(0), root);
            } else if (IsNamed(c, "BUNDELING")) {
                summary.deepestBundling = std::max(summary.deepestBundling, 1);
                TreeNode* child = TakeBundling(c, 1, root);
                WalkBundling(c, 1, child);
            }
        }
    }
};

EstimateSession::EstimateSession(RegionalSettings settings)
    : Settings(std::move(settings)),
      lineModel_(std::make_unique<EstimateTreeModel>()),
      chapterModel_(std::make_unique<EstimateTreeModel>()) {
    lineModel_->SetTree(&lineTree_);
    chapterModel_->SetTree(&chapterTree_);
}

void EstimateSession::ClearTrees() {
    lineModel_->BeginRebuild();
    chapterModel_->BeginRebuild();
    lineTree_.Clear();
    chapterTree_.Clear();
}

bool EstimateSession::LoadXML(bool DoPdf, DocumentSink* sink, LoadingObserver* observer) {
    LoadingObserver& ui = Quiet(observer);
    const bool display = !DoPdf;
    _Level1 = _Level2 = _Level3 = _Level4 = _Level5 = false;
    _BouwdeelLevel = 0;
    _MaxLevel = 1;

    if (display) {
        ClearTrees();
        ui.PublishingAvailable(false);
        ui.LoadingUnderway(true);
        LevelListText = QString::fromUtf8(kLevelListNothing);
        LevelEntries = QStringList(5, QString::fromUtf8(kLevelAbsent));
        LevelIndex = -1;
        ui.LevelListChanged(*this);
        ui.ViewsChanged();
    }
    // Whatever happens below, views see the trees again when the pass ends.
    struct EndRebuild {
        EstimateSession& s;
        bool on;
        void Done() {
            if (!on) return;
            on = false;
            s.lineModel_->EndRebuild();
            s.chapterModel_->EndRebuild();
        }
        ~EndRebuild() { Done(); }
    } endRebuild{*this, display};

    if (_XMLFile.isEmpty()) return false;
    if (!display && !sink) return false;

    ui.WorkStarted(QString::fromUtf8(kWaitText));
    ui.InputAllowed(false);
    _ProjectInfo = stProjectInfo{};
    ui.StatusChanged(QString::fromUtf8(kStatusBusy));

    // Every pass reads the file as it is now. A publication pass over a file
    // that still holds what the open document was read from takes that
    // document instead of a second copy beside it: a large estimate would
    // otherwise be held twice.
    CufReading reading;
    if (!display && _CufDocument && _CufDocument->Fingerprint().size >= 0 &&
        FingerprintOfFile(_XMLFile) == _CufDocument->Fingerprint())
        reading.document = _CufDocument;
    else
        reading = ReadCufFile(_XMLFile);
    std::shared_ptr<CufDocument> document = reading.document;
    std::optional<IXMLCUF> root = document ? GetCufRoot(*document) : std::nullopt;
    if (!root) {
        ui.WorkEnded();
        if (display) ui.ReadingNoted(QString());
        ui.FileRefused(RefusalMessage(reading));
        ui.InputAllowed(true);
        ui.StatusChanged(QString::fromUtf8(kStatusSelect));
        _XMLFile.clear();
        ui.CurrentFileChanged(QString());
        ui.LoadingUnderway(false);
        return false;
    }
    _CufDocument = document;
    _CufXml = root;

    IXMLCUF_PROJECTGEGEVENS project = _CufXml->PROJECTGEGEVENS();
    const auto copy = [](const CufNode& from, std::string_view name, QString& to) {
        if (const char* raw = from.AttributeRaw(name)) to = QString::fromUtf8(raw);
    };
    stProjectInfo& p = _ProjectInfo;
    copy(project, "CUF_VERSIE", p.CUF_VERSIE);
    copy(project, "SYSTEEMHUIS", p.SYSTEEMHUIS);
    copy(project, "AANMAAKDATUM", p.AANMAAKDATUM);
    copy(project, "PROJECTNUMMER", p.PROJECTNUMMER);
    copy(project, "PROJECTNAAM", p.PROJECTNAAM);
    copy(project, "CALCULATOR", p.CALCULATOR);
    copy(project, "OPDRACHTGEVER", p.OPDRACHTGEVER);
    copy(project, "ADRESGEGEVENS", p.ADRESGEGEVENS);
    copy(project, "PROJECTSTARTDATUM", p.PROJECTSTARTDATUM);
    copy(project, "VALUTA", p.VALUTA);
    copy(project, "EURO_KOERS", p.EURO_KOERS);
    copy(project, "VRIJE_TEKST", p.VRIJE_TEKST);
    Settings.currencySymbol = CurrencySymbolOf(p.VALUTA);
    _Begroting = _CufXml->BEGROTING();
    copy(_Begroting, "UREN", p.UREN);
    copy(_Begroting, "LOONKOSTEN", p.LOONKOSTEN);
    copy(_Begroting, "MATERIAALKOSTEN", p.MATERIAALKOSTEN);
    copy(_Begroting, "MATERIEELKOSTEN", p.MATERIEELKOSTEN);
    copy(_Begroting, "ONDERAANNEMING", p.ONDERAANNEMING);
    copy(_Begroting, "OVERIGE_KOSTEN", p.OVERIGE_KOSTEN);

    if (!display) {
        sink->WriteCsvHeader(*this);
        sink->WriteHtmlHeader(*this);
    }
    TreeNode* rootNode = nullptr;
    if (display) {
        lineTree_.Start(QString::fromUtf8(kLineTreeRoot), _CufDocument, Settings);
        rootNode = lineTree_.MutableRoot();
    }

    // The display pass before counted the rows a publication pass will write.
    Walk walk{*this, sink, display, ui, display ? CountRows(_Begroting) : _MaxNodeLines - 3};
    try {
        walk.WalkBegroting(_Begroting, rootNode);
    } catch (const LoadingCancelled&) {
        if (!display) throw;
        StopDisplayPass(ui);
        return false;
    }
    _MaxNodeLines = walk.k;
    LoadingSummary& summary = walk.summary;
    summary.publication = !display;
    summary.bouwdeelLevel = _BouwdeelLevel;
    summary.element = IsElement;

    if (!display) {
        sink->WriteHtmlEnd(*this);
        ui.PassFinished(summary);
        ui.ViewsChanged();
        return true;
    }

    const bool levels[] = {_Level1, _Level2, _Level3, _Level4, _Level5};
    static const char* const names[] = {"Eén hoofdstuk ", "Twee hoofdstukken", "Drie hoofdstukken",
                                        "Vier hoofdstukken", "Vijf hoofdstukken"};
    for (int i = 0; i < 5; ++i)
        if (levels[i]) LevelEntries[i] = QString::fromUtf8(names[i]);
    LevelIndex = _MaxLevel - 1;
    LevelListText = LevelEntries[LevelIndex];
    endRebuild.Done();
    ui.LevelListChanged(*this);
    ui.LineTreeReady(*this);
    ui.PublishingAvailable(true);
    ui.LoadingUnderway(false);
    ui.WorkEnded();
    ui.InputAllowed(true);
    ui.StatusChanged(QString::fromUtf8(kStatusReady));
    ui.PassFinished(summary);
    ui.ReadingNoted(ReplacedBytesNote(_CufDocument->ReplacedBytes()));
    ui.ViewsChanged();
    return true;
}

// The models are still in their rebuild; the pass ends it.
void EstimateSession::StopDisplayPass(LoadingObserver& ui) {
    lineTree_.Clear();
    chapterTree_.Clear();
    _CufXml.reset();
    _Begroting = IXMLCUF_BEGROTING();
    _CufDocument.reset();
    _XMLFile.clear();
    ui.CurrentFileChanged(QString());
    ui.LoadingUnderway(false);
    ui.WorkEnded();
    ui.InputAllowed(true);
    ui.StatusChanged(QString::fromUtf8(kStatusLoadCancelled));
    ui.ViewsChanged();
}

void EstimateSession::LoadXMLBoom(LoadingObserver* observer) {
    LoadingObserver& ui = Quiet(observer);
    chapterModel_->BeginRebuild();
    chapterTree_.Clear();
    if (_XMLFile.isEmpty() || !_CufDocument) {
        chapterModel_->EndRebuild();
        return;
    }
    ui.StatusChanged(QString::fromUtf8(kStatusBusy));
    chapterTree_.Start(QString::fromUtf8(kChapterTreeRoot), _CufDocument, Settings);

    // Bundlings only, levels 1..5; a level below the chosen depth is walked but not shown.
    struct Builder {
        EstimateSession& s;
        void Visit(const CufNode& parent, int level, TreeNode* parentNode) {
            for (CufNode c = parent.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
                if (!IsNamed(c, "BUNDELING")) continue;
                TreeNode* node = nullptr;
                if (level <= s._MaxLevel) {
                    node = s.chapterTree_.AddBundling(parentNode, c, level);
                    if (c.HasAttribute("DOORREKEN_HOEVEELHEID")) s.IsElement = true;
                }
                if (level < 5 && level < s._MaxLevel) Visit(c, level + 1, node);
            }
        }
    };
    if (_MaxLevel >= 1) Builder{*this}.Visit(_Begroting, 1, chapterTree_.MutableRoot());
    chapterModel_->EndRebuild();
    ui.ChapterTreeReady(*this);
    ui.StatusChanged(QString::fromUtf8(kStatusReady));
    ui.ViewsChanged();
}

void EstimateSession::SetNivo(int index, LoadingObserver* observer) {
    _MaxLevel = index + 1;
    // Depths beyond the list (a command line may ask for them) leave the list as it is.
    if (index >= 0 && index < LevelEntries.size()) {
        LevelIndex = index;
        LevelListText = LevelEntries[index];
    }
    LoadXMLBoom(observer);
}

}  // namespace ramiqo
