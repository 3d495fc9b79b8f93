#include "estimate_viewer/export/workbook_export.h"

#include "estimate_viewer/export/sheet_evaluator.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace ramiqo {

namespace {

constexpr int kLastStyledColumn = 27;   // AB
constexpr int kFirstHiddenColumn = 19;  // T
constexpr int kLastHiddenColumn = 25;   // Z
constexpr int kHourNormColumn = 4;      // E
constexpr std::size_t kMaxCellChars = 32767;

constexpr lxw_color_t kHeaderFill = 0xC0C0C0;  // red, green and blue 192
constexpr lxw_color_t kHeaderText = 0x669933;  // the document's header colour #693
constexpr lxw_color_t kTitleText = 0x800000;   // the document's title colour

enum class NumberStyle { None, Text, TwoDecimals, FiveDecimals };

NumberStyle ColumnStyle(int col) {
    if (col == 0) return NumberStyle::Text;
    if (col == kHourNormColumn) return NumberStyle::FiveDecimals;
    if (col >= 2 && col <= kLastStyledColumn) return NumberStyle::TwoDecimals;
    return NumberStyle::None;
}

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

// The cell formats, one per row style and column number style, made once.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) {
        for (int s = 0; s < 4; ++s)
            for (int n = 0; n < 4; ++n) formats_[s][n] = Make(wb, SheetRowStyle(s), NumberStyle(n));
    }
    lxw_format* Get(SheetRowStyle style, int col) const { return formats_[int(style)][int(ColumnStyle(col))]; }
    lxw_format* Column(int col) const { return Get(SheetRowStyle::Line, col); }

private:
    static lxw_format* Make(lxw_workbook* wb, SheetRowStyle style, NumberStyle number) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "Tahoma");
        format_set_font_size(f, 8);
        switch (number) {
        case NumberStyle::Text: format_set_num_format(f, "@"); break;
        case NumberStyle::TwoDecimals: format_set_num_format(f, "#,##0.00"); break;
        case NumberStyle::FiveDecimals: format_set_num_format(f, "#,##0.00000"); break;
        case NumberStyle::None: break;
        }
        switch (style) {
        case SheetRowStyle::Heading:
            format_set_bold(f);
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, kHeaderFill);
            format_set_font_color(f, kHeaderText);
            break;
        case SheetRowStyle::Totals:
            format_set_bold(f);
            format_set_font_color(f, kHeaderText);
            break;
        case SheetRowStyle::Title:
            format_set_bold(f);
            format_set_font_color(f, kTitleText);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            break;
        case SheetRowStyle::Line:
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            break;
        }
        return f;
    }

    std::array<std::array<lxw_format*, 4>, 4> formats_{};
};

// At most the characters a workbook cell holds, cut on a character boundary.
std::string_view CellText(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++chars > kMaxCellChars) return std::string_view(text).substr(0, i);
    }
    return text;
}

[[noreturn]] void Fail(const QString& path, lxw_error error) {
    throw WorkbookError(QStringLiteral("Het Excel-bestand %1 kan niet worden geschreven (%2).")
                            .arg(path, QString::fromUtf8(lxw_strerror(error)))
                            .toStdString());
}

void Check(const QString& path, lxw_error error) {
    if (error != LXW_NO_ERROR) Fail(path, error);
}

void WriteCell(lxw_worksheet* ws, const ProjectSheet& sheet, const std::vector<FormulaResult>& results,
               lxw_row_t row, lxw_col_t col, ProjectSheet::Slot slot, lxw_format* format, std::string& scratch,
               const QString& path) {
    switch (slot.kind) {
    case SheetCellKind::Empty:
        // Row 1 is grey over A to AB also where the document has no header.
        if (row == 0 && col <= kLastStyledColumn) Check(path, worksheet_write_blank(ws, row, col, format));
        return;
    case SheetCellKind::Number:
        Check(path, worksheet_write_number(ws, row, col, sheet.Number(slot), format));
        return;
    case SheetCellKind::Text: {
        const std::string& text = sheet.Text(slot);
        std::string_view cut = CellText(text);
        const char* chars = text.c_str();
        if (cut.size() != text.size()) {
            scratch.assign(cut);
            chars = scratch.c_str();
        }
        Check(path, worksheet_write_string(ws, row, col, chars, format));
        return;
    }
    case SheetCellKind::Formula: {
        auto program = sheet.Formula(slot);
        scratch.clear();
        FormulaText(program.data(), program.size(), scratch);
        const FormulaResult& r = slot.index < results.size() ? results[slot.index] : FormulaResult{};
        lxw_error e;
        if (r.kind == FormulaResult::Number) e = worksheet_write_formula_num(ws, row, col, scratch.c_str(), format, r.number);
        else if (r.kind == FormulaResult::Error) e = worksheet_write_formula_str(ws, row, col, scratch.c_str(), format, r.error);
        else e = worksheet_write_formula(ws, row, col, scratch.c_str(), format);
        Check(path, e);
        return;
    }
    }
}

void WriteSheet(lxw_workbook* wb, const ProjectSheet& sheet, const std::vector<FormulaResult>& results,
                const QString& path) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, kWorkbookSheetName);
    if (!ws) Fail(path, LXW_ERROR_MEMORY_MALLOC_FAILED);
    Formats formats(wb);

    // Column layout first: the workbook is streamed row by row.
    Check(path, worksheet_set_column(ws, 0, 0, 14, formats.Column(0)));
    Check(path, worksheet_set_column(ws, 1, 1, 50, nullptr));
    lxw_row_col_options hidden{};
    hidden.hidden = 1;
    for (int col = 2; col <= kLastStyledColumn; ++col) {
        bool hide = col >= kFirstHiddenColumn && col <= kLastHiddenColumn;
        Check(path, worksheet_set_column_opt(ws, lxw_col_t(col), lxw_col_t(col), 14, formats.Column(col),
                                             hide ? &hidden : nullptr));
    }
    worksheet_freeze_panes(ws, 2, 0);

    std::string scratch;
    for (std::size_t row = 0; row < sheet.RowCount(); ++row) {
        auto cells = sheet.Row(row);
        const SheetRowStyle style = sheet.Style(row);
        std::size_t width = cells.size();
        if (row == 0) width = std::max<std::size_t>(width, kLastStyledColumn + 1);
        for (std::size_t col = 0; col < width && col < LXW_COL_MAX; ++col) {
            ProjectSheet::Slot slot = col < cells.size() ? cells[col] : ProjectSheet::Slot{};
            WriteCell(ws, sheet, results, lxw_row_t(row), lxw_col_t(col), slot, formats.Get(style, int(col)),
                      scratch, path);
        }
    }
}

}  // namespace

void WriteProjectWorkbook(const ProjectSheet& sheet, const QString& path, const WorkbookOptions& options) {
    // Refused rather than cut short: a workbook that silently misses rows
    // would show wrong totals.
    if (sheet.RowCount() > LXW_ROW_MAX)
        throw WorkbookError(QStringLiteral("Het project heeft %1 rijen; een werkblad kan er niet meer dan %2 bevatten.")
                                .arg(sheet.RowCount())
                                .arg(LXW_ROW_MAX)
                                .toStdString());
    std::vector<FormulaResult> results;
    if (options.cacheResults) results = EvaluateSheet(sheet);

    const std::filesystem::path target = std::filesystem::path(path.toStdString());
    const std::filesystem::path partial = target.string() + ".part";
    {
        lxw_workbook_options wbOptions{};
        wbOptions.constant_memory = 1;
        wbOptions.use_zip64 = 1;
        std::string partialName = partial.string();
        std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(partialName.c_str(), &wbOptions));
        if (!wb) Fail(path, LXW_ERROR_MEMORY_MALLOC_FAILED);

        lxw_doc_properties properties{};
        properties.author = const_cast<char*>(kWorkbookAuthor);
        Check(path, workbook_set_properties(wb.get(), &properties));

        try {
            WriteSheet(wb.get(), sheet, results, path);
        } catch (...) {
            wb.reset();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw;
        }
        lxw_error closed = workbook_close(wb.release());
        if (closed != LXW_NO_ERROR) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            Fail(path, closed);
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw WorkbookError(QStringLiteral("Het Excel-bestand %1 kan niet worden geschreven (%2).")
                                .arg(path, QString::fromLocal8Bit(ec.message()))
                                .toStdString());
    }
}

void ExportProjectDocument(const QString& htmlPath, const QString& xlsxPath, const WorkbookOptions& options) {
    QFile file(htmlPath);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("Het projectdocument %1 kan niet worden gelezen (%2).")
                                .arg(htmlPath, file.errorString())
                                .toStdString());
    const QByteArray html = file.readAll();
    file.close();
    ProjectSheet sheet = ParseProjectDocument(std::string_view(html.constData(), std::size_t(html.size())));
    WriteProjectWorkbook(sheet, xlsxPath, options);
}

}  // namespace ramiqo
