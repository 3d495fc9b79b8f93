// Workbooks of "Export naar Excel" opened and recalculated by a real
// spreadsheet program (LibreOffice Calc, headless): the formulas must give
// the project totals, the title sums and, in element layout, the quantities
// multiplied down the titles. Also checks that the values stored beside the
// formulas are what the program computes, and the sheet's layout.

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/project_export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

namespace ramiqo {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Column numbers (zero-based) of the project document.
enum Col { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, AA, AB };

Table ParseCsv(const QByteArray& bytes) {
    Table rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') field.push_back('"'), ++i;
            else if (c == '"') quoted = false;
            else field.push_back(c);
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(field), field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            row.push_back(field), field.clear();
            rows.push_back(row), row.clear();
            any = false;
        } else {
            field.push_back(c);
            any = true;
        }
    }
    if (any) row.push_back(field), rows.push_back(row);
    return rows;
}

// Runs headless LibreOffice on a workbook and returns its only sheet as CSV
// values. `recalculate`: recalculate every formula on loading (otherwise the
// stored results are shown as they are).
// A LibreOffice profile of our own per setting, made once per run: a fresh
// profile costs seconds on every start.
QString Profile(bool recalculate) {
    static QTemporaryDir profiles;
    const QString dir = profiles.filePath(recalculate ? QStringLiteral("always") : QStringLiteral("never"));
    const QString settingsFile = dir + QStringLiteral("/user/registrymodifications.xcu");
    if (!QFileInfo::exists(settingsFile)) {
        QDir().mkpath(dir + QStringLiteral("/user"));
        QFile settings(settingsFile);
        settings.open(QIODevice::WriteOnly);
        settings.write(QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                           "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>%1</value></prop></item>\n"
                           "</oor:items>\n")
                           .arg(recalculate ? 0 : 1)
                           .toUtf8());
    }
    return QUrl::fromLocalFile(dir).toString();
}

// Runs headless LibreOffice on a workbook and returns its only sheet as CSV
// values. `recalculate`: recalculate every formula on loading (otherwise the
// stored results are shown as they are).
std::optional<Table> OpenInSpreadsheet(const QString& xlsx, bool recalculate) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return std::nullopt;
    QTemporaryDir work;
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // The CSV shows numbers the way the office's locale writes them; a
    // point-decimal locale keeps them comparable whatever the desktop's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    office.setProcessEnvironment(environment);
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") + Profile(recalculate),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                           QStringLiteral("--outdir"), work.filePath(QStringLiteral("out")), xlsx});
    if (!office.waitForFinished(180000)) {
        office.kill();
        ADD_FAILURE() << "LibreOffice did not finish";
        return Table{};
    }
    QFile csv(work.filePath(QStringLiteral("out/")) + QFileInfo(xlsx).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no CSV from LibreOffice: " << office.readAll().toStdString();
        return Table{};
    }
    return ParseCsv(csv.readAll());
}

// One bundling or line of a generated estimate.
struct Item {
    int level;  // 1.. for a bundling (any depth), 0 for a line
    std::string code;
    std::string description;
    double quantity = 0;  // line: HOEVEELHEID; bundling: TERUGDEEL_HOEVEELHEID
    double factor = 1;    // line: HOEVEELHEID_FACTOR; bundling: DOORREKEN_HOEVEELHEID (element files)
    double hourNorm = 0, hourRate = 0, material = 0, equipment = 0, subcontract = 0, provisional = 0, other = 0;
    // Lines only: the depth the line is written at (0: directly in BEGROTING),
    // closing the bundlings below it first; -1 keeps it in the open bundling.
    int depth = -1;
    // Lines only: the quantity and factor texts as written instead of the
    // numbers above; "-" leaves the attribute out.
    const char* quantityText = nullptr;
    const char* factorText = nullptr;
};

QString Num(double v) { return QString::number(v, 'f', 5); }

QString Escape(QString s) {
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

QString Attribute(const char* name, const char* text, double value) {
    if (text && std::string_view(text) == "-") return {};
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1StringView(name), text ? Escape(QString::fromUtf8(text)) : Num(value));
}

// A CUF file of the items, nested by their levels.
QByteArray CufFile(const std::vector<Item>& items, bool element) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS "
                                 "PROJECTNAAM=\"Proef\"/><BEGROTING>\n");
    int open = 0;
    for (const Item& it : items) {
        if (it.level > 0) {
            for (; open >= it.level; --open) xml += QStringLiteral("</BUNDELING>\n");
            xml += QStringLiteral("<BUNDELING CODE=\"%1\" OMSCHRIJVING=\"%2\" TERUGDEEL_HOEVEELHEID=\"%3\"")
                       .arg(Escape(QString::fromStdString(it.code)), Escape(QString::fromStdString(it.description)),
                            Num(it.quantity));
            if (element) xml += QStringLiteral(" DOORREKEN_HOEVEELHEID=\"%1\"").arg(Num(it.factor));
            xml += QStringLiteral(">\n");
            open = it.level;
        } else {
            if (it.depth >= 0)
                for (; open > it.depth; --open) xml += QStringLiteral("</BUNDELING>\n");
            xml += QStringLiteral("<BEGROTINGSREGEL CODE=\"%1\" OMSCHRIJVING=\"%2\"")
                       .arg(Escape(QString::fromStdString(it.code)), Escape(QString::fromStdString(it.description)));
            xml += Attribute("HOEVEELHEID", it.quantityText, it.quantity);
            xml += Attribute("HOEVEELHEID_FACTOR", it.factorText, it.factor);
            xml += QStringLiteral(" HOEVEELHEID_EENHEID=\"m2\" UUR_NORM=\"%1\" "
                                  "UUR_TARIEF=\"%2\" MATERIAALPRIJS=\"%3\" MATERIEELPRIJS=\"%4\" "
                                  "ONDERAANNEMINGSPRIJS=\"%5\" STELPOST=\"%6\" OVERIGE_KOSTEN=\"%7\"/>\n")
                       .arg(Num(it.hourNorm), Num(it.hourRate), Num(it.material), Num(it.equipment),
                            Num(it.subcontract), Num(it.provisional), Num(it.other));
        }
    }
    for (; open > 0; --open) xml += QStringLiteral("</BUNDELING>\n");
    xml += QStringLiteral("</BEGROTING></CUF>\n");
    return xml.toUtf8();
}

// The sheet rows the items should compute to: every line's totals from its
// quantity, every title the sums of the lines under it, row 2 the sums of
// all lines. `quantities` gives a line's quantity as the sheet must show it.
Table Expected(const std::vector<Item>& items, const std::vector<double>& quantities) {
    const std::vector<Col> summed{G, H, J, L, N, P, R};
    std::vector<std::map<Col, double>> rows(items.size());
    std::map<Col, double> project;
    // The open bundlings as the file nests them, for every item.
    std::vector<std::vector<std::size_t>> holders(items.size());
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const int keep = it.level > 0 ? it.level - 1 : it.depth;
        if (keep >= 0)
            while (open.size() > std::size_t(keep)) open.pop_back();
        holders[i] = open;
        if (it.level > 0) open.push_back(i);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.level > 0) continue;
        const double q = quantities[i];
        auto& r = rows[i];
        r[C] = q;
        r[G] = q * it.hourNorm;
        r[H] = r[G] * it.hourRate;
        r[J] = q * it.material;
        r[L] = q * it.equipment;
        r[N] = q * it.subcontract;
        r[P] = q * it.provisional;
        r[R] = q * it.other;
        r[S] = r[H] + r[J] + r[L] + r[N] + r[R];
        r[AA] = q > 0 ? r[S] / q : 0;
        for (Col c : summed) project[c] += r[c];
        // Add the line to every title whose bundling holds it.
        for (std::size_t t : holders[i])
            for (Col c : summed) rows[t][c] += r[c];
    }
    Table out(items.size() + 2);
    auto put = [](std::vector<std::string>& row, const std::map<Col, double>& values) {
        row.assign(28, "");
        for (auto [c, v] : values) row[c] = std::to_string(v);
    };
    project[S] = project[H] + project[J] + project[L] + project[N] + project[R];
    put(out[1], project);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& r = rows[i];
        if (items[i].level > 0) r[S] = r[H] + r[J] + r[L] + r[N] + r[R];
        put(out[i + 2], r);
    }
    return out;
}

// The sheet's and the expectation's numbers are point-decimal texts; read
// them without the process locale. Anything else is not a number.
double Value(const std::string& text) {
    if (text.empty()) return 0;
    double value = 0;
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw std::invalid_argument(text);
    return value;
}

// Compares the numbers the sheet shows with the expected ones (only cells
// the expectation fills).
void ExpectSheet(const Table& sheet, const Table& expected, const char* what) {
    ASSERT_EQ(sheet.size(), expected.size()) << what;
    for (std::size_t r = 1; r < expected.size(); ++r) {
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            if (expected[r][c].empty()) continue;
            ASSERT_LT(c, sheet[r].size()) << what << " row " << r + 1;
            const double want = Value(expected[r][c]);
            double got = 0;
            try {
                got = Value(sheet[r][c]);
            } catch (...) {
                ADD_FAILURE() << what << " row " << r + 1 << " column " << c + 1 << ": \"" << sheet[r][c] << '"';
                continue;
            }
            // To the cent, and closer for small values (quantities).
            EXPECT_NEAR(got, want, std::min(0.005, 1e-6 * std::max(1.0, std::fabs(want))))
                << what << " row " << r + 1 << " column " << c + 1;
        }
    }
}

struct Exported {
    QString xlsx;
    QString xlsxCached;
};

// Exports the items as the menu does, once without and once with the
// stored results.
class RecalculationTest : public testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        ASSERT_TRUE(dir_.isValid());
    }

    QString Export(const QByteArray& cuf, const QString& name, bool cache) {
        const QString xml = dir_.filePath(name + QStringLiteral(".xml"));
        QFile f(xml);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cuf);
        f.close();
        EstimateSession session(RegionalSettings::Dutch());
        session.SetCurrentFile(xml);
        EXPECT_TRUE(session.RunPass(false));
        PublicationOptions options;
        options.htmlFile = dir_.filePath(name + QStringLiteral(".html"));
        options.csvFile = dir_.filePath(name + QStringLiteral(".csv"));
        ProjectWriters writers(options);
        writers.elementShares = true;
        const QString xlsx = dir_.filePath(name + (cache ? QStringLiteral("-cached.xlsx") : QStringLiteral(".xlsx")));
        WorkbookOptions wb;
        wb.cacheResults = cache;
        EXPECT_EQ(ExportToExcel(session, writers, xlsx, nullptr, wb), ExportResult::Done);
        kinds_.clear();
        for (int row = 3; row < session.RowsEnd(); ++row)
            kinds_.push_back(session.Rows()[std::size_t(row)].Kind);
        // The totals the file states, by row, as the PDF shows them.
        stated_.clear();
        const auto number = [](const QString& text) { return text.isEmpty() ? 0.0 : text.toDouble(); };
        const auto totals = [&number](std::initializer_list<const QString*> fields) {
            std::map<Col, double> values;
            const Col columns[] = {G, H, J, L, N, R};
            int k = 0;
            for (const QString* field : fields) values[columns[k++]] = number(*field);
            values[S] = values[H] + values[J] + values[L] + values[N] + values[R];
            return values;
        };
        const ProjectData& p = session.ProjectInfo();
        stated_.push_back(totals({&p.UREN, &p.LOONKOSTEN, &p.MATERIAALKOSTEN, &p.MATERIEELKOSTEN, &p.ONDERAANNEMING,
                                  &p.OVERIGE_KOSTEN}));
        holders_.clear();
        std::map<const TreeNode*, int> itemOf;
        for (const TreeNode* node : session.LineTree().DepthFirst()) {
            if (node == session.LineTree().Root()) continue;
            std::vector<int> holders;
            for (const TreeNode* p = node->Parent(); p && p != session.LineTree().Root(); p = p->Parent())
                holders.push_back(itemOf.at(p));
            itemOf[node] = int(holders_.size());
            holders_.push_back(holders);
            const ItemRecord d = node->Record();
            stated_.push_back(node->IsTitel() ? totals({&d.TITEL_UREN, &d.TITEL_LOONKOSTEN, &d.TITEL_MATERIAALKOSTEN,
                                                        &d.TITEL_MATERIEELKOSTEN, &d.TITEL_ONDERAANNEMING,
                                                        &d.TITEL_OVERIGE_KOSTEN})
                                              : std::map<Col, double>{});
        }
        return xlsx;
    }

    // Recalculated values against `expected`, and the stored results too.
    void ExpectComputes(const QByteArray& cuf, const Table& expected) {
        const QString plain = Export(cuf, QStringLiteral("plain"), false);
        std::optional<Table> sheet = OpenInSpreadsheet(plain, true);
        ASSERT_TRUE(sheet);
        ExpectSheet(*sheet, expected, "recalculated");
        const QString cached = Export(cuf, QStringLiteral("cached"), true);
        std::optional<Table> stored = OpenInSpreadsheet(cached, false);
        ASSERT_TRUE(stored);
        ExpectSheet(*stored, expected, "stored results");
        last_ = *sheet;
    }

    QTemporaryDir dir_;
    QStringList kinds_;
    // Per item row: the item rows of the titles whose bundlings hold it.
    std::vector<std::vector<int>> holders_;
    // Row 2 and then one entry per item row: the totals the file states (titles only).
    std::vector<std::map<Col, double>> stated_;
    Table last_;
};

const std::vector<Item> kOrdinary = {
    {0, "001", "Voorwerk buiten de hoofdstukken", 2, 1, 0.5, 40, 12.25},
    {1, "21", "Funderingen", 0},
    {0, "21.01", "Grondwerk", 12.5, 2, 1.2, 45.5, 10, 2.5, 0, 100, 1},
    {2, "21.1", "Palen", 0},
    {0, "21.1.01", "Heipalen", 1000, 1, 0, 0, 3.333},
    {0, "21.1.02", "-Onderaanneming", 7, 1, 0, 0, 0, 0, 250.75},
    {0, "21.02", "Na de paragraaf <a> & b", 3, 1, 0, 0, 0, 0, 0, 0, 9.99},
    {1, "22", "Wanden", 0},
    {0, "22.01", "=HYPERLINK(\"http://x\";\"klik\")", 1, 1, 0.25, 50, 1},
    {0, "22.02", "Metselwerk", 48.75, 1.05, 0.8, 42, 17.5, 1.25},
};

TEST_F(RecalculationTest, ProjectTotalsAndTitleSumsCompute) {
    std::vector<double> quantities;
    for (const Item& it : kOrdinary) quantities.push_back(it.quantity * it.factor);
    ExpectComputes(CufFile(kOrdinary, false), Expected(kOrdinary, quantities));
    if (HasFatalFailure()) return;
    // Names stay as written, also where they look like formulas.
    EXPECT_EQ(last_[10][B], "=HYPERLINK(\"http://x\";\"klik\")");
    EXPECT_EQ(last_[8][B], "Na de paragraaf <a> & b");
    EXPECT_EQ(last_[7][B], "*Onderaanneming");
    EXPECT_EQ(last_[2][A], "001");
}

// Element layout: a title's quantity is its parent's times its own share,
// a line's the title's quantity times its own.
const std::vector<Item> kElementChain = {
    {1, "1", "Woning", 2, 2},
    {0, "1.01", "Fundering", 1.5, 1, 0, 0, 10},
    {2, "1.1", "Gevel", 10, 20},
    {0, "1.1.01", "Metselwerk", 1.5, 1, 0.5, 40, 10},
    {3, "1.1.1", "Kozijnen", 3, 60},
    {0, "1.1.1.01", "Kozijn", 2, 1, 0, 0, 4},
};

TEST_F(RecalculationTest, ElementQuantitiesMultiplyDownTheTitles) {
    std::vector<double> quantities;
    double title = 0;
    for (const Item& it : kElementChain) {
        if (it.level > 0) title = it.factor;  // the carried-through quantity of the file
        quantities.push_back(it.level > 0 ? 0 : title * it.quantity);
    }
    Table expected = Expected(kElementChain, quantities);
    for (std::size_t i = 0; i < kElementChain.size(); ++i)
        if (kElementChain[i].level > 0) expected[i + 2][C] = std::to_string(kElementChain[i].factor);
    ExpectComputes(CufFile(kElementChain, true), expected);
}

// Sister elements: the second one must multiply its parent's quantity, not
// its elder sister's (8 for "Dak", not 80).
const std::vector<Item> kElementSisters = {
    {1, "1", "Woning", 2, 2},
    {2, "1.1", "Gevel", 10, 20},
    {0, "1.1.01", "Metselwerk", 1.5, 1, 0, 0, 10},
    {2, "1.2", "Dak", 4, 8},
    {0, "1.2.01", "Pannen", 1, 1, 0, 0, 5},
};

TEST_F(RecalculationTest, SisterElementsMultiplyTheirParent) {
    std::vector<double> quantities;
    double title = 0;
    for (const Item& it : kElementSisters) {
        if (it.level > 0) title = it.factor;
        quantities.push_back(it.level > 0 ? 0 : title * it.quantity);
    }
    Table expected = Expected(kElementSisters, quantities);
    for (std::size_t i = 0; i < kElementSisters.size(); ++i)
        if (kElementSisters[i].level > 0) expected[i + 2][C] = std::to_string(kElementSisters[i].factor);
    ExpectComputes(CufFile(kElementSisters, true), expected);
}

// One small estimate per rule a total depends on, with the quantity each
// line must be costed by, worked out by hand.
struct SumCase {
    const char* name;
    std::vector<Item> items;
    std::vector<double> quantities;  // per item; titles 0
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

Item Line(std::string code, double quantity, double factor, double material, int depth = -1) {
    Item it{0, std::move(code), "regel", quantity, factor, 0.5, 40, material, 2, 0, 1, 3};
    it.depth = depth;
    return it;
}

Item Bundling(int level, std::string code) { return Item{level, std::move(code), "bundeling"}; }

const SumCase kSumCases[] = {
    {"ExactQuantities",
     {Bundling(1, "1"), Line("1.01", 10.125, 1.1, 3), Line("1.02", 324.425, 1, 1)},
     {0, 11.1375, 324.425}},
    {"TitleSumsItsOwnBundling",
     {Bundling(1, "1"), Line("1.01", 2, 1, 10), Bundling(2, "1.1"), Line("1.1.01", 3, 1, 20),
      Line("1.02 na de sub-bundeling", 5, 1, 30, 1), Bundling(1, "2"), Bundling(2, "2.1"),
      Line("2.1.01", 1, 1, 7), Line("los na de laatste bundeling", 4, 1, 50, 0)},
     {0, 2, 0, 3, 5, 0, 0, 1, 4}},
    {"LinesBelowLevelFive",
     {Bundling(1, "1"), Bundling(2, "2"), Bundling(3, "3"), Bundling(4, "4"), Bundling(5, "5"),
      Line("5.01", 2, 1, 10), Bundling(6, "6"), Line("6.01", 3, 1, 20), Bundling(7, "7"), Line("7.01", 4, 1, 30),
      Line("5.02", 5, 1, 40, 5), Line("2.01", 6, 1, 50, 2)},
     {0, 0, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6}},
    {"LinesWithoutDescription",
     [] {
         std::vector<Item> items{Bundling(1, "1"), Line("1.01", 2, 1, 10), Line("", 3, 1, 20), Line("1.03", 1, 1, 5)};
         items[1].description = "";
         items[2].description = "";
         return items;
     }(),
     {0, 2, 3, 1}},
    {"ZeroAndDecimalCommas",
     [] {
         std::vector<Item> items{Bundling(1, "1"), Line("nul", 0, 1, 10), Line("geen hoeveelheid", 0, 1, 20),
                                 Line("factor nul", 4, 1, 30), Line("komma", 0, 1, 40)};
         items[1].quantityText = "0";
         items[2].quantityText = "-";
         items[2].factorText = "-";
         items[3].factorText = "0";
         items[4].quantityText = "12,5";
         items[4].factorText = "2";
         return items;
     }(),
     {0, 0, 1, 4, 25}},
};

class RecalculatedSums : public RecalculationTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(RecalculatedSums, RowTwoAndEveryTitleHoldTheSumsOfTheLines) {
    const SumCase& c = GetParam();
    ExpectComputes(CufFile(c.items, false), Expected(c.items, c.quantities));
}

INSTANTIATE_TEST_SUITE_P(Rules, RecalculatedSums, ::testing::ValuesIn(kSumCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A generated estimate of 1,000 lines: bundlings nested up to seven deep,
// lines after sub-bundlings, loose lines, quantities with three decimals.
std::vector<Item> GeneratedEstimate(unsigned seed, int lines) {
    std::mt19937 random(seed);
    std::vector<Item> items;
    int open = 0;
    int made = 0;
    const auto amount = [&random](int cents) { return double(random() % unsigned(cents)) / 100; };
    while (made < lines) {
        const unsigned choice = random() % 10;
        if (choice < 2 && open < 7) {
            items.push_back(Bundling(++open, "b" + std::to_string(items.size())));
        } else {
            if (choice < 4 && open > 0) open = int(random() % unsigned(open + 1));
            Item it = Line("r" + std::to_string(items.size()), double(random() % 100000) / 1000,
                           random() % 4 == 0 ? 1 + double(random() % 100) / 100 : 1, amount(10000), open);
            it.hourNorm = double(random() % 5000) / 1000;
            it.hourRate = amount(6000);
            it.equipment = amount(3000);
            it.subcontract = random() % 3 == 0 ? amount(50000) : 0;
            it.provisional = amount(1000);
            it.other = amount(2000);
            items.push_back(it);
            ++made;
        }
    }
    return items;
}

TEST_F(RecalculationTest, AThousandGeneratedLinesAddUpToTheCent) {
    const std::vector<Item> items = GeneratedEstimate(15, 1000);
    std::vector<double> quantities;
    for (const Item& it : items) quantities.push_back(it.level > 0 ? 0 : it.quantity * it.factor);
    ExpectComputes(CufFile(items, false), Expected(items, quantities));
}

// The demo estimate shipped with the program: row 2 must add up all lines
// and every title the lines of its own bundling.
TEST_F(RecalculationTest, DemoEstimateAddsUp) {
    QFile demo(QStringLiteral(APP_OUTPUT_DIR "/ZIDErez.xml"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString xlsx = Export(demo.readAll(), QStringLiteral("demo"), false);
    std::optional<Table> sheet = OpenInSpreadsheet(xlsx, true);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->size(), std::size_t(kinds_.size() + 2));
    const std::vector<Col> summed{G, H, J, L, N, P, R, S};
    auto at = [&](std::size_t row, Col c) { return c < (*sheet)[row].size() ? Value((*sheet)[row][c]) : 0.0; };
    std::map<Col, double> all;
    for (int i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i].startsWith(QStringLiteral("Titel"))) {
            // The lines of the title's own bundling, however deep, as the line tree holds them.
            std::map<Col, double> own;
            for (int j = i + 1; j < kinds_.size(); ++j) {
                const auto& holders = holders_[std::size_t(j)];
                if (!kinds_[j].startsWith(QStringLiteral("Titel")) && std::find(holders.begin(), holders.end(), i) != holders.end())
                    for (Col c : summed) own[c] += at(std::size_t(j) + 2, c);
            }
            for (Col c : summed)
                EXPECT_NEAR(at(std::size_t(i) + 2, c), own[c], 1e-6 * std::max(1.0, std::fabs(own[c])))
                    << "title row " << i + 3 << " column " << c + 1;
        } else {
            for (Col c : summed) all[c] += at(std::size_t(i) + 2, c);
        }
    }
    for (Col c : summed)
        EXPECT_NEAR(at(1, c), all[c], 1e-6 * std::max(1.0, std::fabs(all[c]))) << "row 2 column " << c + 1;

    // Its stated totals are right, so the PDF, which shows them, and the
    // workbook agree on the project and on every title, to the cent.
    ASSERT_EQ(stated_.size(), sheet->size() - 1);
    for (std::size_t i = 0; i < stated_.size(); ++i)
        for (const auto& [c, value] : stated_[i])
            // The total adds five amounts that were each rounded to the cent.
            EXPECT_NEAR(at(i + 1, c), value, (c == S ? 0.025 : 0.005) + 1e-9 * std::fabs(value))
                << "row " << i + 2 << " column " << c + 1;
}

}  // namespace
}  // namespace ramiqo
