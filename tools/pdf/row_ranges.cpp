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

int CountTags(const QByteArray& text, const char* name)
{
    int count = 0;
    for (qsizetype at = FindTag(text, name); at >= 0; at = FindTag(text, name, at + 1))
        ++count;
    return count;
}

// One cell of a row line, as far as the choice of sample rows needs it.
struct CellText {
    int column = 0;
    QByteArray text;  // tags left out, each character reference as one character
};

int ColumnSpan(const QByteArray& openingTag)
{
    const qsizetype at = openingTag.toLower().indexOf("colspan");
    if (at < 0)
        return 1;
    qsizetype digits = at + 7;
    while (digits < openingTag.size() && !std::isdigit(static_cast<unsigned char>(openingTag[digits])))
        ++digits;
    int span = 1;
    const char* begin = openingTag.constData() + digits;
    std::from_chars(begin, openingTag.constData() + openingTag.size(), span);
    return std::clamp(span, 1, 1000);
}

std::vector<CellText> CellsOf(const QByteArray& row, QByteArray* firstOpening)
{
    std::vector<CellText> cells;
    int column = 0;
    qsizetype at = 0;
    while (true) {
        const qsizetype td = FindTag(row, "td", at);
        const qsizetype th = FindTag(row, "th", at);
        const qsizetype start = td < 0 ? th : th < 0 ? td : std::min(td, th);
        if (start < 0)
            break;
        const qsizetype close = row.indexOf('>', start);
        if (close < 0)
            break;
        const QByteArray opening = row.mid(start, close + 1 - start);
        if (cells.empty() && firstOpening)
            *firstOpening = opening;
        qsizetype end = row.size();
        for (const char* next : {"td", "th", "/tr"}) {
            const qsizetype found = FindTag(row, next, close + 1);
            if (found >= 0)
                end = std::min(end, found);
        }
        CellText cell{column, {}};
        bool inTag = false;
        bool inReference = false;
        for (qsizetype i = close + 1; i < end; ++i) {
            const char c = row[i];
            if (inTag) {
                inTag = c != '>';
            } else if (c == '<') {
                inTag = true;
            } else if (inReference) {
                inReference = c != ';';
            } else if (c == '&') {
                inReference = true;
                cell.text += 'x';
            } else {
                cell.text += c;
            }
        }
        // A closing tag at the end of the cell's text is not part of it either.
        cells.push_back(std::move(cell));
        column += ColumnSpan(opening);
        at = end;
    }
    return cells;
}

// Length of the text as it shows, and of its longest word.
std::pair<int, int> TextLengths(const QByteArray& text)
{
    int shown = 0;
    int word = 0;
    int longest = 0;
    bool space = true;
    for (const char c : text) {
        if (IsSpace(c)) {
            space = true;
            word = 0;
            continue;
        }
        if (space && shown > 0)
            ++shown;
        space = false;
        ++shown;
        longest = std::max(longest, ++word);
    }
    return {shown, longest};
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
    void Offer(int row, const QByteArray& line)
    {
        QByteArray kind;
        for (const CellText& cell : CellsOf(line, &kind)) {
            const auto [length, word] = TextLengths(cell.text);
            champions_[{kind, cell.column}].Offer(row, length, word);
            // The document's own scripts may hide a column whose cells are all blank; one
            // filled cell keeps it shown, as it does in the whole table.
            if (cell.text != " " && filled_.insert(cell.column).second)
                chosen_.insert(row);
        }
    }

    std::vector<int> Rows()
    {
        for (const auto& [key, champion] : champions_) {
            for (const auto& [length, row] : champion.longest)
                if (row >= 0)
                    chosen_.insert(row);
            if (champion.widestWord.second >= 0)
                chosen_.insert(champion.widestWord.second);
        }
        return {chosen_.begin(), chosen_.end()};
    }

private:
    std::map<std::pair<QByteArray, int>, ColumnChampions> champions_;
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

std::optional<RowLayout> ReadRowLayout(const QString& path)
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
    while (!file.atEnd()) {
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
            const QByteArray lower = trimmed.toLower();
            if (!OpensTag(trimmed, 0, "tr") || !lower.endsWith("</tr>") || CountTags(trimmed, "tr") != 1
                || lower.contains("<table") || lower.contains("rowspan"))
                return std::nullopt;
            samples.Offer(static_cast<int>(layout.rowStarts.size()), trimmed);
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
