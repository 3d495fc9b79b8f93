#pragma once
// The loading pass: one walk over a CUF file that fills the project data and
// either builds the line tree (display pass) or feeds the document writers
// (publication pass). EstimateSession is the widget-free state the main window
// owns for the whole run; the window sees a pass through a LoadingObserver.

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/records.h"
#include "estimate_viewer/cuf/regional_settings.h"
#include "estimate_viewer/trees/estimate_tree.h"
#include "estimate_viewer/trees/tree_model.h"

#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace ramiqo {

class EstimateSession;

// Texts the pass shows.
inline constexpr const char* kWaitText = "Moment, inlezen CUF ....";
inline constexpr const char* kStatusBusy = "Moment.....";
inline constexpr const char* kStatusReady = " CUF begroting is gereed";
inline constexpr const char* kStatusSelect = "Selecteer een CUF begroting";
inline constexpr const char* kLevelListNothing = "Niets geselecteerd";
inline constexpr const char* kLevelAbsent = "Niet aanwezig";
inline constexpr const char* kStatusLoadCancelled = "Inlezen afgebroken";

// Receives the publication pass, in this order: WriteCsvHeader, WriteHtmlHeader,
// then per bundling and line WriteCsvLine and WriteHtmlLine with the same record,
// then WriteHtmlEnd. Session state (project data, Rows() up to the current
// item, BuildingPartLevel() so far, IsElement(), settings) may be read during each call.
class DocumentSink {
public:
    virtual ~DocumentSink() = default;
    virtual void WriteCsvHeader(const EstimateSession& session) = 0;
    virtual void WriteHtmlHeader(const EstimateSession& session) = 0;
    virtual void WriteCsvLine(const EstimateSession& session, const ItemRecord& Data, bool IsTitel) = 0;
    virtual void WriteHtmlLine(const EstimateSession& session, const ItemRecord& Data, bool IsTitel) = 0;
    virtual void WriteHtmlEnd(const EstimateSession& session) = 0;
};

// What one pass found, reported when it is over.
struct LoadingSummary {
    bool publication = false;  // the publication pass (otherwise the display pass)
    int bundlings = 0;
    int lines = 0;
    int deepestBundling = 0;  // nesting depth of the deepest bundling, unbounded
    int bouwdeelLevel = 0;    // the deepest level shown (at most 5)
    bool element = false;
};

// The window's side of a pass. Every call has an empty default, so a
// command-line caller passes nullptr or overrides only what it needs.
class LoadingObserver {
public:
    virtual ~LoadingObserver() = default;
    // Long work began (`what` says what, for the user) and ended.
    virtual void WorkStarted(const QString& /*what*/) {}
    virtual void WorkEnded() {}
    // Whether the user may act on the window meanwhile.
    virtual void InputAllowed(bool /*allowed*/) {}
    // What the program is doing now, in a few words.
    virtual void StatusChanged(const QString& /*text*/) {}
    // The file was refused; the pass waits until this returns. The first line
    // is kCufRefusal, the second says why.
    virtual void FileRefused(const QString& /*message*/) {}
    // A remark on how the file was read (invalid UTF-8 bytes replaced), after
    // a display pass; empty when there is none.
    virtual void ReadingNoted(const QString& /*note*/) {}
    // Whether the estimate can be published (exported, copied, printed).
    virtual void PublishingAvailable(bool /*available*/) {}
    // A display pass is loading a file (true) or is done (false).
    virtual void LoadingUnderway(bool /*underway*/) {}
    // The current file's name as shown to the user; empty: none.
    virtual void CurrentFileChanged(const QString& /*name*/) {}
    // The level list changed: read LevelListText, LevelEntries, LevelIndex.
    virtual void LevelListChanged(const EstimateSession& /*session*/) {}
    // Display pass done: expand the whole line tree and select its root.
    virtual void LineTreeReady(const EstimateSession& /*session*/) {}
    // The chapter tree built: expand the whole chapter tree and select its root.
    virtual void ChapterTreeReady(const EstimateSession& /*session*/) {}
    // The trees or the level list changed enough to be shown again now.
    virtual void ViewsChanged() {}
    // Progress of the walk: `done` items (bundlings and lines) taken of `total`
    // expected (0: not known), told every kProgressStep items. The window lets
    // events through here, so it is told only while the walk runs.
    virtual void Progress(qint64 /*done*/, qint64 /*total*/) {}
    // Asked with every Progress; true stops the pass with LoadingCancelled.
    virtual bool CancelRequested() { return false; }
    // The pass is over and took every item; what it found, counts included.
    virtual void PassFinished(const LoadingSummary& /*summary*/) {}
};

// The user stopped a pass. The display pass catches it itself (the trees are
// emptied and the window is usable again); the publication pass lets it
// through to its caller, which abandons the half-written documents.
class LoadingCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Often enough to answer "Annuleren" within a second, rarely enough to cost nothing.
inline constexpr int kProgressStep = 256;

class EstimateSession {
public:
    explicit EstimateSession(RegionalSettings settings = RegionalSettings::System());
    EstimateSession(const EstimateSession&) = delete;
    EstimateSession& operator=(const EstimateSession&) = delete;

    // The pass over CurrentFile(). publication false: display pass (builds the
    // line tree and the level list; `sink` is not used). publication true:
    // publication pass (no tree; drives `sink`, which must not be null). A
    // refused file clears CurrentFile(). Returns false when the file was
    // refused, no file was set or the user stopped the display pass
    // (LoadingCancelled ends a publication pass).
    bool RunPass(bool publication, DocumentSink* sink = nullptr, LoadingObserver* observer = nullptr);

    // Rebuilds the chapter tree from the estimate down to ChapterDepth().
    void BuildChapterTree(LoadingObserver* observer = nullptr);
    // The level list's choice: the chapter tree goes index + 1 levels deep.
    void ChooseChapterDepth(int index, LoadingObserver* observer = nullptr);

    // The file the next pass reads; the last one read while no other was set.
    const QString& CurrentFile() const { return file_; }
    void SetCurrentFile(QString file) { file_ = std::move(file); }
    // The document of the last display pass (null before one), and its BEGROTING.
    const std::shared_ptr<CufDocument>& Document() const { return document_; }
    const BegrotingElement& EstimateElement() const { return estimate_; }
    const ProjectData& ProjectInfo() const { return projectInfo_; }
    // The deepest bundling level found (at most 5) and the chapter tree's depth.
    int BuildingPartLevel() const { return buildingPartLevel_; }
    int ChapterDepth() const { return chapterDepth_; }
    // Set by a pass that met element bundlings; kept until the window
    // forgets it for another file.
    bool IsElement() const { return element_; }
    void ForgetElement() { element_ = false; }
    const RegionalSettings& Settings() const { return settings_; }

    // Indexed by project-document row; items start at row 3 (rows 0..2 unused).
    // Grows as needed and is never shrunk: a writer may note its own columns
    // in a row, and they stay.
    const std::vector<RowInfo>& Rows() const { return rows_; }
    std::vector<RowInfo>& Rows() { return rows_; }
    int RowsEnd() const { return rowsEnd_; }  // one past the last row of the last pass

    // The level list: its text, five entries after the first display pass (a
    // single empty one before), and the selected index (-1: none).
    const QString& LevelListText() const { return levelListText_; }
    const QStringList& LevelEntries() const { return levelEntries_; }
    int LevelIndex() const { return levelIndex_; }

    // The two trees and their models for the window's views.
    const EstimateTree& LineTree() const { return lineTree_; }
    const EstimateTree& ChapterTree() const { return chapterTree_; }
    EstimateTreeModel& LineTreeModel() { return *lineModel_; }
    EstimateTreeModel& ChapterTreeModel() { return *chapterModel_; }

private:
    struct Walk;
    void ClearTrees();
    void StopDisplayPass(LoadingObserver& ui);

    QString file_;
    std::shared_ptr<CufDocument> document_;  // keeps estimate_ valid
    BegrotingElement estimate_;
    ProjectData projectInfo_;
    std::array<bool, 5> levelsFound_{};
    int buildingPartLevel_ = 0;
    int chapterDepth_ = 1;
    std::vector<RowInfo> rows_;
    int rowsEnd_ = 3;
    bool element_ = false;
    RegionalSettings settings_;
    QString levelListText_;
    QStringList levelEntries_{QString()};
    int levelIndex_ = -1;
    EstimateTree lineTree_;
    EstimateTree chapterTree_;
    std::unique_ptr<EstimateTreeModel> lineModel_;
    std::unique_ptr<EstimateTreeModel> chapterModel_;
};

}  // namespace ramiqo
