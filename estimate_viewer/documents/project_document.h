#pragma once
// The publication pass's side: each bundling and line becomes a row of the
// publication model (publication_table.h), and the writers over that model
// write the project document (one HTML table of the whole estimate, with
// spreadsheet formulas or with values), the page header and footer of the
// PDF, and the tab-separated project table. The workbook is written from
// the same model (export/workbook_export.h).

#include "estimate_viewer/cuf/text_output.h"
#include "estimate_viewer/documents/publication_table.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/title_ranges.h"

#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace ramiqo {

struct PublicationOptions {
    // Working files; the header and footer pages are skipped when their name is empty.
    QString htmlFile;    // projectHtmlFile
    QString csvFile;     // projectTableFile
    QString headerFile;  // pdfHeaderFile
    QString footerFile;  // pdfFooterFile

    // Value mode (a PDF publication runs) instead of formula mode.
    bool DoPdf = false;
    // Three columns of code, description and comment (started with OSFCUFFILE).
    bool DovUser = false;
    // The most rows (headers included) the document may have; a larger
    // estimate is refused before any file is written. 0: no limit.
    std::size_t maxRows = 0;
    // Keep every row of the model after the pass (for the workbook); otherwise
    // only the row being written is held.
    bool keepTable = false;
    // Write the project document, the project table and the header and footer
    // pages; off when only the model is wanted (the workbook).
    bool writeFiles = true;

    // Vendor site base address for the page header's logo (no trailing slash).
    QString baseUrl;
    // The credit line of the page footer.
    QString creditText;
    // Where the document finds the shipped jQuery copy when the CDN cannot be
    // reached (a file: URL). Empty: the copy beside the running program.
    QString jqueryFallbackUrl;
};

// Address of the public CDN copy the document loads first.
inline constexpr char kJqueryCdnUrl[] = "https://code.jquery.com/jquery-3.6.4.min.js";
// File name of the shipped copy, installed beside the programs.
inline constexpr char kJqueryFileName[] = "jquery-3.6.4.min.js";
// file: URL of the shipped copy beside the running program.
QString DefaultJqueryFallbackUrl();
// The vendor site's base address as configured at build time.
QString DefaultBaseUrl();

// The sink of the publication pass. One object lives as long as the window:
// the element state (lastElementTitleRow) carries over from one pass to the next.
class ProjectWriters : public DocumentSink {
public:
    explicit ProjectWriters(PublicationOptions options = {});

    PublicationOptions& Options() { return options_; }
    const PublicationOptions& Options() const { return options_; }

    void WriteCsvHeader(const EstimateSession& session) override;
    void WriteHtmlHeader(const EstimateSession& session) override;
    void WriteCsvLine(const EstimateSession& session, const ItemRecord& Data, bool IsTitel) override;
    void WriteHtmlLine(const EstimateSession& session, const ItemRecord& Data, bool IsTitel) override;
    void WriteHtmlEnd(const EstimateSession& session) override;

    void WriteHeader(const EstimateSession& session);
    void WriteFooter();

    // Closes both files without finishing them (after a pass that failed).
    void Abandon();

    // The model of the last pass: every row when Options().keepTable was set.
    const PublicationTable& Table() const { return table_; }
    void ReleaseTable();
    // Every line of the project table is also appended here, each followed
    // by CR LF (for the clipboard); nullptr: only the file.
    void CollectTableText(QString* text) { tableText_ = text; }

    // Element layout: the spreadsheet export sets this just before its pass.
    bool elementShares = false;
    // Row of the title row last written in element layout (any level, any pass).
    int lastElementTitleRow = 0;

    // Range of the title row at `row` as the last pass wrote it (formula mode).
    struct Range {
        int first = 0;
        int last = 0;
    };
    Range TitleRange(int row) const;

private:
    // Row of the row last written (2 after the headers).
    int rowNumber_ = 0;
    struct Formulas;
    void AddHeadingRows(const EstimateSession& session);
    // The model row of the item at `row`, added when it is not there yet.
    const PublicationTable::Row& ItemRow(const EstimateSession& session, const ItemRecord& data, bool isTitle,
                                         int row);
    void AddTitleRow(const EstimateSession& session, const ItemRecord& data, int row);
    void AddLineRow(const EstimateSession& session, const ItemRecord& data, int row);
    void WriteTableLine(const QString& line);
    void WriteTableLine(std::string_view line);
    struct NumberMemo;
    NumberMemo& Memo(QStringView text, NumberForm form, const RegionalSettings& rs, bool pdf);
    // The shown form of a number text, UTF-8, escaped for the document or
    // flattened for the table.
    void AppendShownHtml(std::string& out, QStringView text, NumberForm form, const RegionalSettings& rs, bool pdf);
    void AppendShownField(std::string& out, QStringView text, NumberForm form, const RegionalSettings& rs, bool pdf);
    const QString& Shown(QStringView text, NumberForm form, const RegionalSettings& rs, bool pdf)
    {
        return Memo(text, form, rs, pdf).result;
    }

    PublicationOptions options_;
    TextFile html_;
    TextFile csv_;
    TitleRanges ranges_;
    PublicationTable table_;
    std::shared_ptr<const Formulas> formulas_;
    std::vector<Range> written_;  // by row, formula mode
    std::string row_;        // reused for every row, UTF-8 as written
    std::string tableLine_;  // reused for every line of the table
    QString* tableText_ = nullptr;
    struct NumberMemo {
        bool filled = false;
        NumberForm form = NumberForm::Plain;
        bool pdf = false;
        QString source;
        QString result;
        std::string html;   // `result` escaped for the document, UTF-8; empty: not yet made
        std::string field;  // `result` as a table field, UTF-8; empty: not yet made
    };
    std::array<NumberMemo, 64> numbers_;
};

// The CSV cell of a title's total: TITEL_TOTAAL_KOSTEN holds the regional
// grouped form; spreadsheet-bound cells carry it without thousands separator.
QString SpreadsheetTitleTotal(const ItemRecord& title, const RegionalSettings& rs, bool DoPdf);

}  // namespace ramiqo
