/*
 * Reads a CUF file and walks its BEGROTING once per pass, in document order. A display pass
 * empties and rebuilds the line tree, records each item's row kind and fills the level list. A
 * publication pass builds no tree and hands each bundling and line, as a freshly read record, to a
 * DocumentSink. Walk holds one pass's state: the row counter from row 3, the line number, and the
 * counts behind progress and the summary. While a display pass runs, both models stay in their
 * rebuild; a guard ends it on every way out. BuildChapterTree walks bundlings only, down to the
 * chosen depth, into the chapter tree.
 */
#include "estimate_viewer/trees/loading_pass.h"

#include <algorithm>
#include <array>

namespace ramiqo {

namespace {

// Levels the level list and the chapter tree know; deeper bundlings are shown as this one.
constexpr int kDeepestLevel = 5;

// Index 0 is empty and 1..5 give the Titel kinds, so `level` must lie in 0..5; TakeBundling is
// only given levels already clamped to 1..5.
const QString& TitelKind(int level) {
    static const std::array<QString, 6> kinds{QString(), QStringLiteral("Titel1"), QStringLiteral("Titel2"),
                                              QStringLiteral("Titel3"), QStringLiteral("Titel4"),
                                              QStringLiteral("Titel5")};
    return kinds[static_cast<size_t>(level)];
}

// Kind of a line inside a bundling of `level` (0: directly in BEGROTING).
const QString& RegelKind(int level) {
    // Index 0 gives Regel0 and index i gives Regel(i+1), so a line in a level-1 bundling is
    // "Regel2"; indexes must lie in 0..4, which WalkBundling ensures by clamping to kDeepestLevel
    // - 1.
    static const std::array<QString, 5> kinds{QStringLiteral("Regel0"), QStringLiteral("Regel2"),
                                              QStringLiteral("Regel3"), QStringLiteral("Regel4"),
                                              QStringLiteral("Regel5")};
    return kinds[static_cast<size_t>(level)];
}

// Text and comment nodes never match, so the walkers skip them without looking at a name.
bool IsNamed(const CufNode& node, std::string_view name) {
    return node.IsElement() && node.LocalName() == name;
}

// The quiet observer for callers without a window.
LoadingObserver& Quiet(LoadingObserver* observer) {
    // One function-local static whose calls all do nothing, shared by every caller that passes
    // nullptr.
    static LoadingObserver none;
    return observer ? *observer : none;
}

// Bundlings and lines below BEGROTING, for the progress of a display pass;
// cheap beside the pass itself.
qint64 CountRows(const CufNode& begroting) {
    // Counts every BUNDELING and BEGROTINGSREGEL below BEGROTING, including lines that IsTakenLine
    // will reject, so `total` can exceed the final count of items taken.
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
    // traverse calls for_each for the descendants only, and returning true keeps it going to the
    // end.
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
    // Rows 0..2 of the project document are never used for items.
    int k = 3;  // next row of the project document
    // Reset to 0 by every bundling that has a CODE and raised before each line, so the first line
    // after a reset is number 1.
    int n = 0;  // line number in the tree texts
    LoadingSummary summary;

    int Items() const { return summary.bundlings + summary.lines; }

    // Called after a counter has been raised, so with kProgressStep 256 progress and cancellation
    // come at items 256, 512 and so on; the exception unwinds the whole walk.
    void Taken() {
        if (Items() % kProgressStep != 0) return;
        ui.Progress(Items(), total);
        if (ui.CancelRequested()) throw LoadingCancelled();
    }

    // A row past the end is reached by resizing to k, filling gaps with default rows, then
    // appending; for example an empty list and k = 3 give four rows, row 3 holding the kind. An
    // existing row only gets its Kind replaced, so columns a writer noted there stay.
    void Record(const QString& kind) {
        auto& rows = session.rows_;
        if (rows.size() <= static_cast<size_t>(k)) {
            rows.resize(static_cast<size_t>(k));
            rows.push_back(RowInfo{kind, {}, {}});
        } else {
            rows[static_cast<size_t>(k)].Kind = kind;
        }
        ++k;
    }

    // Each call reads the record anew and gives the session's element flag to ReadItemRecord by
    // address; both writers get the same record, CSV first.
    void Publish(const CufNode& element, bool isTitel, int level) {
        const ItemRecord data =
            ReadItemRecord(element, isTitel, level, session.settings_, &session.element_);
        sink->WriteCsvLine(session, data, isTitel);
        sink->WriteHtmlLine(session, data, isTitel);
    }

    // Counts and reports progress first, then restarts numbering, records the row, marks the level
    // and raises the deepest level. In a publication pass it returns nullptr; no child is ever
    // added under that null parent, because TakeLine adds nothing either.
    TreeNode* TakeBundling(const CufNode& e, int level, TreeNode* parent) {
        ++summary.bundlings;
        Taken();
        if (e.HasAttribute("CODE")) n = 0;
        Record(TitelKind(level));
        // `level` is 1..5 here, so the index is 0..4.
        session.levelsFound_[static_cast<size_t>(level - 1)] = true;
        session.buildingPartLevel_ = std::max(session.buildingPartLevel_, level);
        if (!display) {
            Publish(e, true, level);
            return nullptr;
        }
        // The element flag is set from bundlings only during a display pass.
        if (e.HasAttribute("DOORREKEN_HOEVEELHEID")) session.element_ = true;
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
        // Each frame holds the next sibling still to visit at its depth, with that depth and the
        // tree node the children go under.
        std::vector<Open> open{{bundling.FirstChild(), depth, node}};
        while (!open.empty()) {
            Open& top = open.back();
            if (top.next.IsNull()) {
                open.pop_back();
                continue;
            }
            const CufNode c = top.next;
            // The frame is advanced before any push_back, because a push_back may reallocate the
            // vector and `top` would then refer to freed memory.
            top.next = c.NextSibling();
            if (!c.IsElement()) continue;
            const std::string_view name = c.LocalName();
            if (name == "BUNDELING") {
                // The depth grows without bound; only the level passed on is clamped to 5, while
                // deepestBundling keeps the true depth.
                const int childDepth = top.depth + 1;
                summary.deepestBundling = std::max(summary.deepestBundling, childDepth);
                TreeNode* child = TakeBundling(c, std::min(childDepth, kDeepestLevel), top.node);
                open.push_back({c.FirstChild(), childDepth, child});
            } else if (name == "BEGROTINGSREGEL") {
                // Lines that IsTakenLine rejects are neither counted nor given a row or a number.
                if (!IsTakenLine(c)) continue;
                // The line kind follows the depth of its enclosing bundling, clamped to 4: a line
                // at depth 7 gets RegelKind(4), "Regel5".
                TakeLine(c, RegelKind(std::min(top.depth, kDeepestLevel - 1)), top.node);
            }
        }
    }

    // Only direct children: lines here are Regel0 under the root and are taken without the
    // IsTakenLine test; each bundling starts an explicit-stack walk at depth 1.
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
    : settings_(std::move(settings)),
      lineModel_(std::make_unique<EstimateTreeModel>()),
      chapterModel_(std::make_unique<EstimateTreeModel>()) {
    // Both trees are members, so the models' pointers to them stay valid for the session's whole
    // life.
    lineModel_->SetTree(&lineTree_);
    chapterModel_->SetTree(&chapterTree_);
}

void EstimateSession::ClearTrees() {
    // The models enter their rebuild before the nodes are freed, so no view reads a freed node;
    // the guard in RunPass ends it.
    lineModel_->BeginRebuild();
    chapterModel_->BeginRebuild();
    lineTree_.Clear();
    chapterTree_.Clear();
}

bool EstimateSession::RunPass(bool publication, DocumentSink* sink, LoadingObserver* observer) {
    LoadingObserver& ui = Quiet(observer);
    const bool display = !publication;
    // These are reset for both kinds of pass; chapterDepth_ goes back to 1 even in a publication
    // pass.
    levelsFound_.fill(false);
    buildingPartLevel_ = 0;
    chapterDepth_ = 1;

    if (display) {
        ClearTrees();
        ui.PublishingAvailable(false);
        ui.LoadingUnderway(true);
        levelListText_ = QString::fromUtf8(kLevelListNothing);
        // Five placeholder entries; RunPass fills in the levels it finds once the walk is done.
        levelEntries_ = QStringList(5, QString::fromUtf8(kLevelAbsent));
        levelIndex_ = -1;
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

    // These returns come after the guard, so an empty file name in a display pass still ends the
    // rebuild, leaving both trees empty.
    if (file_.isEmpty()) return false;
    if (!display && !sink) return false;

    ui.WorkStarted(QString::fromUtf8(kWaitText));
    ui.InputAllowed(false);
    projectInfo_ = ProjectData{};
    ui.StatusChanged(QString::fromUtf8(kStatusBusy));

    // Every pass reads the file as it is now. A publication pass over a file
    // that still holds what the open document was read from takes that
    // document instead of a second copy beside it: a large estimate would
    // otherwise be held twice.
    CufReading reading;
    // The open document is reused only by a publication pass, and only when the file's fingerprint
    // now equals the document's; a display pass always reads the file again.
    if (!display && document_ && document_->Fingerprint().size >= 0 &&
        FingerprintOfFile(file_) == document_->Fingerprint())
        reading.document = document_;
    else
        reading = ReadCufFile(file_);
    std::shared_ptr<CufDocument> document = reading.document;
    std::optional<CufElement> root = document ? CufRootOf(*document) : std::nullopt;
    // On refusal the current file is cleared, but document_ still holds the previous document; the
    // guard then ends a display pass's rebuild with both trees empty.
    if (!root) {
        ui.WorkEnded();
        if (display) ui.ReadingNoted(QString());
        ui.FileRefused(RefusalMessage(reading));
        ui.InputAllowed(true);
        ui.StatusChanged(QString::fromUtf8(kStatusSelect));
        file_.clear();
        ui.CurrentFileChanged(QString());
        ui.LoadingUnderway(false);
        return false;
    }
    document_ = document;
    ProjectgegevensElement project = root->PROJECTGEGEVENS();
    // An absent attribute leaves the target alone; projectInfo_ was reset above, so it stays
    // empty.
    const auto copy = [](const CufNode& from, std::string_view name, QString& to) {
        if (const char* raw = from.AttributeRaw(name)) to = QString::fromUtf8(raw);
    };
    ProjectData& p = projectInfo_;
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
    settings_.currencySymbol = CurrencySymbolOf(p.VALUTA);
    estimate_ = root->BEGROTING();
    copy(estimate_, "UREN", p.UREN);
    copy(estimate_, "LOONKOSTEN", p.LOONKOSTEN);
    copy(estimate_, "MATERIAALKOSTEN", p.MATERIAALKOSTEN);
    copy(estimate_, "MATERIEELKOSTEN", p.MATERIEELKOSTEN);
    copy(estimate_, "ONDERAANNEMING", p.ONDERAANNEMING);
    copy(estimate_, "OVERIGE_KOSTEN", p.OVERIGE_KOSTEN);

    if (!display) {
        sink->WriteCsvHeader(*this);
        sink->WriteHtmlHeader(*this);
    }
    TreeNode* rootNode = nullptr;
    if (display) {
        lineTree_.Start(QString::fromUtf8(kLineTreeRoot), document_, settings_);
        rootNode = lineTree_.MutableRoot();
    }

    // The display pass before counted the rows a publication pass will write.
    Walk walk{*this, sink, display, ui, display ? CountRows(estimate_) : rowsEnd_ - 3};
    try {
        walk.WalkBegroting(estimate_, rootNode);
    } catch (const LoadingCancelled&) {
        // A cancelled display pass returns before rowsEnd_ is updated, so it keeps the value of
        // the last completed pass.
        if (!display) throw;
        StopDisplayPass(ui);
        return false;
    }
    // One past the last row written: 40 items from row 3 give 43.
    rowsEnd_ = walk.k;
    LoadingSummary& summary = walk.summary;
    summary.publication = !display;
    summary.bouwdeelLevel = buildingPartLevel_;
    summary.element = element_;

    if (!display) {
        sink->WriteHtmlEnd(*this);
        ui.PassFinished(summary);
        ui.ViewsChanged();
        return true;
    }

    // Entry i names level i + 1; levels the walk did not meet keep kLevelAbsent.
    static const char* const names[] = {"Eén hoofdstuk ", "Twee hoofdstukken", "Drie hoofdstukken",
                                        "Vier hoofdstukken", "Vijf hoofdstukken"};
    for (int i = 0; i < 5; ++i)
        if (levelsFound_[static_cast<size_t>(i)]) levelEntries_[i] = QString::fromUtf8(names[i]);
    // chapterDepth_ was reset to 1, so every display pass selects entry 0.
    levelIndex_ = chapterDepth_ - 1;
    levelListText_ = levelEntries_[levelIndex_];
    // The rebuild ends before LineTreeReady, so the observer finds models that report their rows.
    endRebuild.Done();
    ui.LevelListChanged(*this);
    ui.LineTreeReady(*this);
    ui.PublishingAvailable(true);
    ui.LoadingUnderway(false);
    ui.WorkEnded();
    ui.InputAllowed(true);
    ui.StatusChanged(QString::fromUtf8(kStatusReady));
    ui.PassFinished(summary);
    ui.ReadingNoted(ReplacedBytesNote(document_->ReplacedBytes()));
    ui.ViewsChanged();
    return true;
}

// The models are still in their rebuild; the pass ends it.
void EstimateSession::StopDisplayPass(LoadingObserver& ui) {
    lineTree_.Clear();
    chapterTree_.Clear();
    estimate_ = BegrotingElement();
    document_.reset();
    file_.clear();
    ui.CurrentFileChanged(QString());
    ui.LoadingUnderway(false);
    ui.WorkEnded();
    ui.InputAllowed(true);
    ui.StatusChanged(QString::fromUtf8(kStatusLoadCancelled));
    ui.ViewsChanged();
}

void EstimateSession::BuildChapterTree(LoadingObserver* observer) {
    LoadingObserver& ui = Quiet(observer);
    // BeginRebuild does nothing if a rebuild is already under way, so this pairs with the
    // EndRebuild below either way.
    chapterModel_->BeginRebuild();
    chapterTree_.Clear();
    // With no file or document the tree stays empty and the observer is not told anything.
    if (file_.isEmpty() || !document_) {
        chapterModel_->EndRebuild();
        return;
    }
    ui.StatusChanged(QString::fromUtf8(kStatusBusy));
    chapterTree_.Start(QString::fromUtf8(kChapterTreeRoot), document_, settings_);

    // Bundlings only, levels 1..5; a level below the chosen depth is walked but not shown.
    struct Builder {
        EstimateSession& s;
        // Recursion stops at level 5 and at chapterDepth_, so it is at most five calls deep; with
        // depth 2, level-1 and level-2 bundlings are added and level-2 bundlings are not descended
        // into.
        void Visit(const CufNode& parent, int level, TreeNode* parentNode) {
            for (CufNode c = parent.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
                if (!IsNamed(c, "BUNDELING")) continue;
                TreeNode* node = nullptr;
                if (level <= s.chapterDepth_) {
                    node = s.chapterTree_.AddBundling(parentNode, c, level);
                    if (c.HasAttribute("DOORREKEN_HOEVEELHEID")) s.element_ = true;
                }
                if (level < 5 && level < s.chapterDepth_) Visit(c, level + 1, node);
            }
        }
    };
    // A depth below 1 leaves the chapter tree with its root alone.
    if (chapterDepth_ >= 1) Builder{*this}.Visit(estimate_, 1, chapterTree_.MutableRoot());
    chapterModel_->EndRebuild();
    ui.ChapterTreeReady(*this);
    ui.StatusChanged(QString::fromUtf8(kStatusReady));
    ui.ViewsChanged();
}

void EstimateSession::ChooseChapterDepth(int index, LoadingObserver* observer) {
    // Index 2 gives depth 3; index -1 gives depth 0, and with it a chapter tree that holds only
    // its root.
    chapterDepth_ = index + 1;
    // Depths beyond the list (a command line may ask for them) leave the list as it is.
    if (index >= 0 && index < levelEntries_.size()) {
        levelIndex_ = index;
        levelListText_ = levelEntries_[index];
    }
    BuildChapterTree(observer);
}

}  // namespace ramiqo
