#include "pdf/row_ranges.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <set>

namespace ramiqo::pdf {

namespace {

// Rows kept before a range for styles that count rows: 12 keeps the place modulo 2, 3,
// 4 and 6, which covers striping and banding in any usual pattern.
constexpr int kPlaceModulus = 12;
constexpr char kFillerRow[] = "<tr data-ramiqo-filler=\"\" style=\"display:none\"></tr>\n";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Whether text at `at` opens the tag `name` (lower case, without "<").
bool OpensTag(const QByteArray& text, qsizetype at, const char* name)
{
    const qsizetype length = static_cast<qsizetype>(std::strlen(name));
    if (at + 1 + length > text.size() || text[at] != '<')
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + 1 + i])) != name[i])
            return false;
    const qsizetype next = at + 1 + length;
    return next == text.size() || text[next] == '>' || text[next] == '/' || IsSpace(text[next]);
}

qsizetype FindTag(const QByteArray& text, const char* name, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf('<', from); at >= 0; at = text.indexOf('<', at + 1))
        if (OpensTag(text, at, name))
            return at;
    return -1;
}

bool SameLetters(const char* text, qsizetype length, const char* lower)
{
    for (qsizetype i = 0; i < length; ++i)
        if (lower[i] == 0 || std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    return lower[length] == 0;
}

bool ContainsLetters(const char* text, qsizetype length, const char* lower)
{
    const qsizetype wanted = static_cast<qsizetype>(std::strlen(lower));
    for (qsizetype at = 0; at + wanted <= length; ++at)
        if (SameLetters(text + at, wanted, lower))
            return true;
    return false;
}

int ColumnSpan(const char* tag, qsizetype length)
{
    for (qsizetype at = 0; at + 7 <= length; ++at) {
        if (!SameLetters(tag + at, 7, "colspan"))
            continue;
        qsizetype digits = at + 7;
        while (digits < length && !std::isdigit(static_cast<unsigned char>(tag[digits])))
            ++digits;
        int span = 1;
        std::from_chars(tag + digits, tag + length, span);
        return std::clamp(span, 1, 1000);
    }
    return 1;
}

// One cell of a row line, as far as the choice of sample rows needs it: the length of
// its text as it shows (tags left out, a character reference as one character, runs of
// white space as one), of its longest word, and whether it is one blank.
struct CellText {
    int column = 0;
    int length = 0;
    int longestWord = 0;
    bool blank = false;
};

// What one row line holds, read in one pass: tags are not taken apart further than
// telling cells, rows and tables.
struct RowText {
    bool oneWholeRow = false;  // one row, no table inside, no cell spanning rows
    QByteArray kind;           // the opening tag of its first cell
    std::vector<CellText> cells;
};

RowText ReadRow(const QByteArray& row)
{
    RowText result;
    const char* data = row.constData();
    const qsizetype size = row.size();
    int rows = 0;
    bool nested = false;
    int column = 0;
    CellText* cell = nullptr;
    int word = 0;
    int raw = 0;          // characters of the cell's text as written
    bool onlySpace = true;  // and all of them a plain space
    bool afterSpace = true;
    const auto endCell = [&] {
        if (cell)
            cell->blank = raw == 1 && onlySpace;
        cell = nullptr;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '<') {
            qsizetype end = i + 1;
            while (end < size && data[end] != '>')
                ++end;
            const bool closing = i + 1 < size && data[i + 1] == '/';
            qsizetype name = i + 1 + (closing ? 1 : 0);
            qsizetype nameEnd = name;
            while (nameEnd < end && std::isalnum(static_cast<unsigned char>(data[nameEnd])))
                ++nameEnd;
            const char* tag = data + name;
            const qsizetype tagLength = nameEnd - name;
            const bool isCell = SameLetters(tag, tagLength, "td") || SameLetters(tag, tagLength, "th");
            if (SameLetters(tag, tagLength, "table"))
                nested = true;
            if (SameLetters(tag, tagLength, "tr")) {
                endCell();
                rows += closing ? 0 : 1;
            } else if (isCell) {
                endCell();
                if (!closing) {
                    if (ContainsLetters(data + nameEnd, end - nameEnd, "rowspan"))
                        nested = true;
                    if (result.cells.empty())
                        result.kind = row.mid(i, end + 1 - i);
                    result.cells.push_back(CellText{column, 0, 0, false});
                    cell = &result.cells.back();
                    column += ColumnSpan(data + nameEnd, end - nameEnd);
                    word = 0;
                    raw = 0;
                    onlySpace = true;
                    afterSpace = true;
                }
            }
            i = end;
            continue;
        }
        if (!cell)
            continue;
        ++raw;
        onlySpace = onlySpace && c == ' ';
        if (IsSpace(c)) {
            afterSpace = true;
            word = 0;
            continue;
        }
        if (afterSpace && cell->length > 0)
            ++cell->length;
        afterSpace = false;
        ++cell->length;
        cell->longestWord = std::max(cell->longestWord, ++word);
        if (c == '&') {
            // A character reference shows as one character.
            qsizetype semicolon = i + 1;
            while (semicolon < size && semicolon - i < 12 && data[semicolon] != ';' && data[semicolon] != '<')
                ++semicolon;
            if (semicolon < size && data[semicolon] == ';')
                i = semicolon;
        }
    }
    endCell();
    result.oneWholeRow = rows == 1 && !nested;
    return result;
}

// The rows with the longest texts of one column among rows of one kind (rows that open
// alike, so that they have the same font), and with the longest word, which decides how
// narrow the column may get.
struct ColumnChampions {
    std::array<std::pair<int, int>, 2> longest{std::pair{-1, -1}, std::pair{-1, -1}};  // length, row
    std::pair<int, int> widestWord{-1, -1};

    void Offer(int row, int length, int word)
    {
        if (length > longest[0].first) {
            longest[1] = longest[0];
            longest[0] = {length, row};
        } else if (length > longest[1].first) {
            longest[1] = {length, row};
        }
        if (word > widestWord.first)
            widestWord = {word, row};
    }
};

class SampleChooser {
public:
    void Offer(int row, const RowText& text)
    {
        // Rows mostly come in a few kinds; the last kind's champions are at hand.
        if (text.kind != lastKind_) {
            lastKind_ = text.kind;
            kindChampions_ = &champions_[text.kind];
        }
        std::vector<ColumnChampions>& columns = *kindChampions_;
        for (const CellText& cell : text.cells) {
            if (static_cast<size_t>(cell.column) >= columns.size())
                columns.resize(static_cast<size_t>(cell.column) + 1);
            columns[static_cast<size_t>(cell.column)].Offer(row, cell.length, cell.longestWord);
            // The document's own scripts may hide a column whose cells are all blank; one
            // filled cell keeps it shown, as it does in the whole table.
            if (!cell.blank && filled_.insert(cell.column).second)
                chosen_.insert(row);
        }
    }

    std::vector<int> Rows()
    {
        for (const auto& [kind, columns] : champions_) {
            for (const ColumnChampions& champion : columns) {
                for (const auto& [length, row] : champion.longest)
                    if (row >= 0)
                        chosen_.insert(row);
                if (champion.widestWord.second >= 0)
                    chosen_.insert(champion.widestWord.second);
            }
        }
        return {chosen_.begin(), chosen_.end()};
    }

private:
    std::map<QByteArray, std::vector<ColumnChampions>> champions_;
    QByteArray lastKind_;
    std::vector<ColumnChampions>* kindChampions_ = nullptr;
    std::set<int> filled_;
    std::set<int> chosen_;
};

// The base address that lets the copy resolve the original's relative addresses.
QByteArray BaseElement(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray href = QUrl::fromLocalFile(folder + QLatin1Char('/')).toEncoded();
    href.replace('"', "%22");
    return "<base href=\"" + href + "\">";
}

bool ReadRange(QFile& file, qint64 from, qint64 to, QByteArray& into)
{
    if (!file.seek(from))
        return false;
    const QByteArray bytes = file.read(to - from);
    if (bytes.size() != to - from)
        return false;
    into += bytes;
    return true;
}

}  // namespace

std::optional<RowLayout> ReadRowLayout(const QString& path, const std::atomic_bool* abandon)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    RowLayout layout;
    layout.path = path;
    SampleChooser samples;
    enum class Stage { Before, Rows, After } stage = Stage::Before;
    qint64 offset = 0;
    qsizetype bodyTag = -1;
    QByteArray line;
    for (int lines = 0; !file.atEnd(); ++lines) {
        if (abandon && lines % 1024 == 0 && abandon->load())
            return std::nullopt;
        line = file.readLine();
        if (line.isEmpty())
            break;
        const qint64 lineStart = offset;
        offset += line.size();
        const QByteArray trimmed = line.trimmed();
        if (stage == Stage::Before) {
            // The body of the main table: a line with its opening tag alone.
            if (OpensTag(trimmed, 0, "tbody") && trimmed.endsWith('>') && trimmed.count('<') == 1) {
                stage = Stage::Rows;
                bodyTag = layout.before.size() + line.indexOf('<');
            }
            layout.before += line;
            continue;
        }
        if (stage == Stage::Rows) {
            if (trimmed.isEmpty())
                continue;
            if (OpensTag(trimmed, 0, "/tbody")) {
                layout.rowStarts.push_back(lineStart);
                layout.after = line + file.readAll();
                stage = Stage::After;
                break;
            }
            // One whole row to a line, standing on its own.
            if (!OpensTag(trimmed, 0, "tr") || trimmed.size() < 5
                || !SameLetters(trimmed.constData() + trimmed.size() - 5, 5, "</tr>"))
                return std::nullopt;
            const RowText text = ReadRow(trimmed);
            if (!text.oneWholeRow)
                return std::nullopt;
            samples.Offer(static_cast<int>(layout.rowStarts.size()), text);
            layout.rowStarts.push_back(lineStart);
        }
    }
    if (stage != Stage::After || layout.RowCount() < 1)
        return std::nullopt;

    const qsizetype head = FindTag(layout.before, "head");
    const qsizetype headEnd = head < 0 ? -1 : layout.before.indexOf('>', head);
    if (headEnd < 0 || headEnd > bodyTag)
        return std::nullopt;
    // Marked, so that the scripts in the page know which table the rows belong to.
    layout.before.insert(bodyTag + 6, " data-ramiqo-rows=\"\"");
    layout.before.insert(headEnd + 1, BaseElement(path));
    layout.samples = samples.Rows();
    return layout;
}

QByteArray RowRangeDocument(const RowLayout& layout, int first, int end)
{
    first = std::clamp(first, 0, layout.RowCount());
    end = std::clamp(end, first, layout.RowCount());
    QFile file(layout.path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray document = layout.before;
    for (int i = 0; i < first % kPlaceModulus; ++i)
        document += kFillerRow;
    if (!ReadRange(file, layout.rowStarts[static_cast<size_t>(first)], layout.rowStarts[static_cast<size_t>(end)],
                   document))
        return {};
    return document + layout.after;
}

QByteArray SampleDocument(const RowLayout& layout)
{
    QFile file(layout.path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray document = layout.before;
    for (const int row : layout.samples)
        if (!ReadRange(file, layout.rowStarts[static_cast<size_t>(row)], layout.rowStarts[static_cast<size_t>(row) + 1],
                       document))
            return {};
    return document + layout.after;
}

}  // namespace ramiqo::pdf
