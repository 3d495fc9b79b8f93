// The renderer program end to end: fixtures shaped like the publication's project
// document, page header and page footer, checked through the text and pixels of the PDF.

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kRenderer = QStringLiteral(RAMIQO_PDF_EXE);
const QString kFooterText = QStringLiteral("Voetregel van de uitgever");

struct ProgramRun {
    int exitCode = -1;
    QString stdErr;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments, QByteArray* stdOut = nullptr,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    if (stdOut)
        *stdOut = process.readAllStandardOutput();
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAllStandardError())};
}

QString PageText(const QString& pdf, int page)
{
    QByteArray text;
    const QString number = QString::number(page);
    RunProgram("pdftotext", {"-f", number, "-l", number, "-layout", pdf, "-"}, &text);
    return QString::fromUtf8(text);
}

QString PdfInfo(const QString& pdf)
{
    QByteArray info;
    RunProgram("pdfinfo", {pdf}, &info);
    return QString::fromUtf8(info);
}

int PageCount(const QString& pdf)
{
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(PdfInfo(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QImage PageImage(const QString& pdf, int page, const QString& scratchBase, int dpi = 40)
{
    const QString number = QString::number(page);
    RunProgram("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-f", number, "-l", number, pdf, scratchBase});
    return QImage(scratchBase + ".png");
}

void WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// The page header as the publication writes it: a script reads the page number and page
// count from the query string; the logo lives on a host that never answers.
QString HeaderPage()
{
    return QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n<title></title>\r\n<script>\r\n"
        "function subst() {\r\n"
        "  var vars = {};\r\n"
        "  var pairs = document.location.search.substring(1).split('&');\r\n"
        "  for (var i = 0; i < pairs.length; ++i) {\r\n"
        "    var pair = pairs[i].split('=', 2);\r\n"
        "    vars[pair[0]] = decodeURIComponent(pair[1] || '');\r\n"
        "  }\r\n"
        "  ['page', 'topage', 'title'].forEach(function(name) {\r\n"
        "    var elements = document.getElementsByClassName(name);\r\n"
        "    for (var j = 0; j < elements.length; ++j) elements[j].textContent = vars[name];\r\n"
        "  });\r\n"
        "}\r\n"
        "</script>\r\n<style type=\"text/css\">td { white-space: nowrap; }</style>\r\n"
        "</head>\r\n<body topmargin=\"0\" onload=\"subst()\">\r\n<table style=\"width:100%\">\r\n"
        "<tr><td rowspan=\"2\"><img src=\"https://logo.invalid/images/cuf.png\" width=\"50\" height=\"50\"></td>\r\n"
        "  <td><strong>Projectgegevens</strong></td><td style=\"width:100%\">&nbsp;</td>\r\n"
        "  <td>Pagina:</td><td align=\"right\"><span class=\"page\"></span> / <span class=\"topage\"></span></td></tr>\r\n"
        "<tr><td>Projectnaam:</td><td><span class=\"title\"></span></td><td></td><td></td></tr>\r\n"
        "</table>\r\n</body>\r\n</html>\r\n");
}

QString FooterPage()
{
    return QStringLiteral(
               "<html><head><title></title></head><body topmargin=\"0\">"
               "<table border=\"0\" style=\"width:100%\"><tr><td align=\"center\">%1</td></tr></table>"
               "</body></html>\r\n")
        .arg(kFooterText);
}

// The column script of the project document, here in plain script or through the script
// library the document normally takes from the network.
QString ColumnScript(bool throughLibrary)
{
    if (throughLibrary)
        return QStringLiteral(
            "<script src=\"https://cdn.invalid/jquery-3.6.4.min.js\"></script>\r\n"
            "<script type=\"text/javascript\">\r\n"
            "$(document).ready(function() { hideEmptyCols($(\"#CUF\")); });\r\n"
            "function hideEmptyCols(table) {\r\n"
            "    var numCols = $(\"th\", table).length;\r\n"
            "    for ( var i=1; i<=numCols; i++ ) {\r\n"
            "        var empty = true;\r\n"
            "        $(\"td:nth-child(\" + i + \")\", table).each(function(index, el) {\r\n"
            "            if ( $(\"span\", el).text() != \" \" ) { empty = false; return false; }\r\n"
            "        });\r\n"
            "        if ( empty ) {\r\n"
            "            $(\"td:nth-child(\" + i + \")\", table).hide();\r\n"
            "            $(\"th:nth-child(\" + i + \")\", table).hide();\r\n"
            "        }\r\n"
            "    }\r\n"
            "}\r\n</script>\r\n");
    return QStringLiteral(
        "<script type=\"text/javascript\">\r\n"
        "document.addEventListener('DOMContentLoaded', function() {\r\n"
        "  var table = document.getElementById('CUF');\r\n"
        "  var count = table.querySelectorAll('th').length;\r\n"
        "  for (var i = 1; i <= count; ++i) {\r\n"
        "    var cells = table.querySelectorAll('td:nth-child(' + i + ')');\r\n"
        "    var empty = Array.prototype.every.call(cells, function(c) { return c.textContent == ' '; });\r\n"
        "    if (!empty) continue;\r\n"
        "    table.querySelectorAll('td:nth-child(' + i + '), th:nth-child(' + i + ')')\r\n"
        "      .forEach(function(c) { c.style.display = 'none'; });\r\n"
        "  }\r\n"
        "});\r\n</script>\r\n");
}

// A project table of `rows` rows; the third column holds only blanks (but in row
// `filledRow`) and must then be hidden by the column script. `extraColumns` widen the
// table beyond the paper; `extraStyle` is added to the document's style sheet; row
// `wideRow` gets a description of `wideWords` words.
QString ProjectDocument(int rows, bool throughLibrary, int extraColumns = 0, const QString& extraStyle = {},
                        int wideRow = 0, int wideWords = 0, int filledRow = 0)
{
    QString html = QStringLiteral(
                       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
                       "<title>Weergave van CUF bestand</title>\r\n%1"
                       "<style type=\"text/css\">td, th { font-family: sans-serif; font-size: 8pt; "
                       "white-space: nowrap; }\r\n%2</style>\r\n</head>\r\n<body topmargin=\"0\" >\r\n"
                       "<table id=\"CUF\">\r\n<thead>\r\n<tr><th><span>Code</span></th>"
                       "<th><span>Omschrijving</span></th><th><span>LEGEKOLOM</span></th>")
                       .arg(ColumnScript(throughLibrary), extraStyle);
    for (int c = 0; c < extraColumns; ++c)
        html += QStringLiteral("<th><span>Kolom%1MetEenLangeKop</span></th>").arg(c, 2, 10, QLatin1Char('0'));
    html += QStringLiteral("<th><span>SLOTKOLOM</span></th></tr>\r\n</thead>\r\n<tbody>\r\n");
    for (int r = 1; r <= rows; ++r) {
        const QString description = r == wideRow ? QStringLiteral("Regel %1%2").arg(r).arg(QStringLiteral(" metselwerk").repeated(wideWords))
                                                 : QStringLiteral("Regel %1").arg(r);
        html += QStringLiteral("<tr><td><span>%1</span></td><td><span>%2</span></td><td><span>%3</span></td>")
                    .arg(r)
                    .arg(description, r == filledRow ? QStringLiteral("gevuld") : QStringLiteral(" "));
        for (int c = 0; c < extraColumns; ++c)
            html += QStringLiteral("<td><span>%1,00</span></td>").arg(c);
        html += QStringLiteral("<td><span>%1,50</span></td></tr>\r\n").arg(r);
    }
    html += QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return html;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        // Paths with spaces, as the user's folders often have.
        folder_ = scratch_.filePath(QStringLiteral("map met spatie"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        WriteFile(Header(), HeaderPage());
        WriteFile(Footer(), FooterPage());
    }

    QString Header() const { return folder_ + "/CufHeader00.html"; }
    QString Footer() const { return folder_ + "/CufFooter00.html"; }
    QString Document() const { return folder_ + "/CufProject00.html"; }
    QString Output() const { return folder_ + "/Mijn project.pdf"; }
    QString Scratch(const QString& name) const { return scratch_.filePath(name); }

    // Runs the renderer with the publication's parameter text, as one shell-quoted text.
    ProgramRun Publish(const QString& document, const QString& output,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        const QString text = QStringLiteral(
                                 "-O Landscape --header-html \"%1\" --footer-html \"%2\" "
                                 "--load-error-handling ignore \"%3\" \"%4\"")
                                 .arg(Header(), Footer(), document, output);
        return RunProgram(kRenderer, QProcess::splitCommand(text), nullptr, environment);
    }

    QTemporaryDir scratch_;
    QString folder_;
};

// The bands are made while the document prints, for the page count its layout on screen
// suggests; a document that comes out longer on paper must still get the right numbers.
struct NumberingCase {
    const char* name;
    const char* extraStyle;
};

class PageNumbering : public RendererTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(PageNumbering, EveryPageCarriesItsOwnNumberAndTheFooter)
{
    WriteFile(Document(), ProjectDocument(150, false, 0, QString::fromUtf8(GetParam().extraStyle)));
    const ProgramRun run = Publish(Document(), Output());
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();

    const int pages = PageCount(Output());
    ASSERT_GE(pages, 3) << "the fixture is meant to span several pages";
    for (int page = 1; page <= pages; ++page) {
        const QString text = PageText(Output(), page);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("Pagina:\\s+%1 / %2\\b").arg(page).arg(pages))));
        EXPECT_TRUE(text.contains(kFooterText));
        EXPECT_TRUE(text.contains(QStringLiteral("Regel ")));  // the document itself
        EXPECT_TRUE(text.contains(QStringLiteral("Weergave van CUF bestand")));  // title handed to the header
    }
    // Rows are neither lost nor doubled between the pages.
    QString all;
    for (int page = 1; page <= pages; ++page)
        all += PageText(Output(), page);
    EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Regel \\d+\\b"))), 150);
    EXPECT_FALSE(all.contains(QStringLiteral("LEGEKOLOM"))) << "the column script did not run";
}

INSTANTIATE_TEST_SUITE_P(Cases, PageNumbering,
                         ::testing::Values(NumberingCase{"AsOnScreen", ""},
                                           NumberingCase{"LongerOnPaper", "@media print { td { padding: 8px 1px; } }"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A long document prints in pieces of a few pages, two runs of rows at once; the pages
// must come out as one print gives them, seams included: no row lost, doubled or split,
// the head repeated, the numbering over the whole.
constexpr int kRunsAsTheRendererChooses = -1;

struct SeamCase {
    const char* name;
    int wideRow;  // 0: no row stands out
    int wideWords;
    const char* extraStyle;
    int rangeRows = 0;  // rows loaded at a time; 0: the document loads whole
    int filledRow = 0;  // the one row that fills the otherwise blank column
    int rows = 300;
    int overlapRows = -1;  // rows loaded before a run's expected start; -1: as the renderer chooses
};

class PiecePrint : public RendererTest, public ::testing::WithParamInterface<SeamCase> {};

QProcessEnvironment WithPiecesOf(int pages, int rangeRows = 0, int overlapRows = -1)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (overlapRows >= 0)
        environment.insert(QStringLiteral("RAMIQO_PDF_OVERLAP_ROWS"), QString::number(overlapRows));
    environment.insert(QStringLiteral("RAMIQO_PDF_PIECE_PAGES"), QString::number(pages));
    if (rangeRows != kRunsAsTheRendererChooses)
        environment.insert(QStringLiteral("RAMIQO_PDF_RANGE_ROWS"), QString::number(rangeRows > 0 ? rangeRows : 1000000));
    return environment;
}

// The numbers of the rows ("Regel N") a page shows.
QList<int> RowsOn(const QString& pageText)
{
    QList<int> rows;
    static const QRegularExpression row(QStringLiteral("Regel (\\d+)"));
    for (auto it = row.globalMatch(pageText); it.hasNext();)
        rows << it.next().captured(1).toInt();
    return rows;
}

TEST_P(PiecePrint, PagesMatchTheSinglePrint)
{
    const SeamCase& c = GetParam();
    const int rows = c.rows;
    WriteFile(Document(),
              ProjectDocument(rows, false, 0, QString::fromUtf8(c.extraStyle), c.wideRow, c.wideWords, c.filledRow));
    const QString single = Scratch("single.pdf");
    const ProgramRun whole = Publish(Document(), single, WithPiecesOf(1000));
    ASSERT_EQ(whole.exitCode, 0) << whole.stdErr.toStdString();
    const ProgramRun pieces = Publish(Document(), Output(), WithPiecesOf(3, c.rangeRows, c.overlapRows));
    ASSERT_EQ(pieces.exitCode, 0) << pieces.stdErr.toStdString();

    const int pages = PageCount(single);
    ASSERT_GE(pages, 7) << "the fixture is meant to span several pieces";
    ASSERT_EQ(PageCount(Output()), pages);
    QList<int> all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = PageText(Output(), page);
        EXPECT_EQ(RowsOn(text), RowsOn(PageText(single, page)));
        all += RowsOn(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Omschrijving"))) << "the head repeats on every page";
        EXPECT_EQ(text.contains(QStringLiteral("LEGEKOLOM")), c.filledRow > 0) << "hidden as in the whole";
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pagina:\\s+%1 / %2\\b").arg(page).arg(pages))));
        // At most a hairline may differ (where a piece's table ends).
        const QImage expected = PageImage(single, page, Scratch("single"), 60);
        const QImage actual = PageImage(Output(), page, Scratch("piece"), 60);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(actual.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += qAbs(qGray(actual.pixel(x, y)) - qGray(expected.pixel(x, y))) > 40;
        EXPECT_LT(differing, actual.width()) << differing << " pixels differ";
    }
    QList<int> every;
    for (int row = 1; row <= rows; ++row)
        every << row;
    EXPECT_EQ(all, every);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PiecePrint,
    ::testing::Values(
        SeamCase{"OneBigTable", 0, 0, ""},
        // The widest description lies in one piece only; the others must still make its
        // column as wide.
        SeamCase{"WidestCellInALaterPiece", 290, 6, ""},
        SeamCase{"BorderedTableWithMargins", 0, 0,
                 "table, th, td { border: 1px solid #999; border-collapse: collapse; } body { margin: 12px; }"},
        // A table as wide as the page wraps its text.
        SeamCase{"TableFillsThePage", 290, 60, "td, th { white-space: normal; }"},
        // Stripes count rows from the table's start, also in later pieces.
        SeamCase{"StripedRows", 0, 0, "tbody tr:nth-child(even) td { background: #ccc; }"},
        // The same, with the document loaded 40 rows at a time: the columns, the hidden
        // column and the stripes are decided over the whole table, not per run of rows.
        SeamCase{"RowRangesOneBigTable", 0, 0, "", 40},
        SeamCase{"RowRangesWidestCellInALaterRange", 290, 6, "", 40},
        SeamCase{"RowRangesBorderedTableWithMargins", 0, 0,
                 "table, th, td { border: 1px solid #999; border-collapse: collapse; } body { margin: 12px; }", 40},
        SeamCase{"RowRangesTableFillsThePage", 290, 60, "td, th { white-space: normal; }", 40},
        SeamCase{"RowRangesStripedRows", 0, 0, "tbody tr:nth-child(3n) td { background: #ccc; }", 40},
        SeamCase{"RowRangesColumnFilledInALaterRange", 0, 0, "", 40, 280},
        // A document long enough to be split in two runs by the renderer itself.
        SeamCase{"TwoRunsAtOnceByDefault", 850, 6, "", kRunsAsTheRendererChooses, 0, 900},
        // No rows loaded before where a run is expected to start: it starts before its
        // rows and must load again from its true start.
        SeamCase{"RowRangesLoadedAgainFromTheirStart", 0, 0, "", 100, 0, 300, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The header's logo lives on a site that cannot be reached here: the renderer's own logo
// shows in its place, or the image the user chose, or none; never a broken-image mark.
struct LogoCase {
    const char* name;
    const char* logoOption;  // nullptr: none given; "green": a green image of the user's
    QRgb expected;           // the colour that fills the logo's place; white for none
};

class HeaderLogo : public RendererTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(HeaderLogo, ShowsTheLogoInPlaceOfTheSitesImage)
{
    const LogoCase& c = GetParam();
    WriteFile(Document(), ProjectDocument(5, false));
    QStringList arguments{"-O", "Landscape", "--header-html", Header(), "--footer-html", Footer()};
    if (c.logoOption) {
        QString logo = QString::fromUtf8(c.logoOption);
        if (logo == u"green") {
            logo = Scratch("groen logo.png");
            QImage green(40, 40, QImage::Format_RGB32);
            green.fill(QColor(0, 160, 0));
            ASSERT_TRUE(green.save(logo));
        }
        arguments << "--logo" << logo;
    }
    arguments << Document() << Output();
    const ProgramRun run = RunProgram(kRenderer, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();

    // The logo's place: the top left corner of the page, where the header begins.
    const QImage page = PageImage(Output(), 1, Scratch("logo"), 72);
    ASSERT_FALSE(page.isNull());
    const QRect corner(0, 0, page.width() / 8, page.height() / 6);
    int matching = 0;
    int coloured = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            const QColor expected = QColor::fromRgb(c.expected);
            matching += qAbs(pixel.red() - expected.red()) < 40 && qAbs(pixel.green() - expected.green()) < 40
                && qAbs(pixel.blue() - expected.blue()) < 40;
            coloured += pixel.saturation() > 80;
        }
    if (c.expected == qRgb(255, 255, 255))
        EXPECT_EQ(coloured, 0) << "no image is wanted";
    else
        EXPECT_GT(matching, 400) << "the logo is about 50 by 50 pixels";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderLogo,
                         ::testing::Values(LogoCase{"OwnLogoWhenTheSiteFails", nullptr, qRgb(128, 0, 0)},
                                           LogoCase{"ChosenImage", "green", qRgb(0, 160, 0)},
                                           LogoCase{"ChosenImageMissing", "/geen/map/logo.png", qRgb(128, 0, 0)},
                                           LogoCase{"NoLogo", "none", qRgb(255, 255, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells the column script hid may be dropped to save print time, but not where a style
// picks cells by their place in the row: the last column must keep its colour.
TEST_F(RendererTest, HiddenColumnKeepsItsPlaceForPositionalStyles)
{
    WriteFile(Document(), ProjectDocument(20, false, 0, QStringLiteral("td:nth-child(4) { background: #ff0000; }")));
    ASSERT_EQ(Publish(Document(), Output()).exitCode, 0);
    const QImage page = PageImage(Output(), 1, Scratch("page1"));
    ASSERT_FALSE(page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 100);
}

// A document script that keeps the page busy for longer than the renderer waits for
// scripts: the renderer carries on without its answers and must still write the PDF.
TEST_F(RendererTest, DocumentBusyBeyondTheScriptWaitStillPrints)
{
    WriteFile(Document(),
              QStringLiteral("<html><head><title>Bezig</title><script>\r\n"
                             "addEventListener('load', function() { setTimeout(function() {\r\n"
                             "  var end = Date.now() + 12000; while (Date.now() < end) {} }, 0); });\r\n"
                             "</script></head><body><table><tr><td>Regel 1</td></tr></table></body></html>\r\n"));
    const ProgramRun run = Publish(Document(), Output());
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QString text = PageText(Output(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Regel 1")));
    EXPECT_TRUE(text.contains(kFooterText));
}

TEST_F(RendererTest, PagesAreA4Landscape)
{
    WriteFile(Document(), ProjectDocument(10, false));
    ASSERT_EQ(Publish(Document(), Output()).exitCode, 0);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(PdfInfo(Output()));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 842.0, 2.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 595.0, 2.0);
}

// Header and footer are laid over the printed page; they must not blank out the document.
TEST_F(RendererTest, DocumentStaysVisibleBetweenHeaderAndFooter)
{
    WriteFile(Document(), ProjectDocument(150, false));
    ASSERT_EQ(Publish(Document(), Output()).exitCode, 0);
    const QImage page = PageImage(Output(), 2, Scratch("page2"));
    ASSERT_FALSE(page.isNull());
    int inked = 0;
    for (int y = page.height() / 3; y < 2 * page.height() / 3; ++y)
        for (int x = 0; x < page.width(); ++x)
            inked += qGray(page.pixel(x, y)) < 160;
    EXPECT_GT(inked, 200);
}

TEST_F(RendererTest, WideTableIsScaledToThePaper)
{
    WriteFile(Document(), ProjectDocument(5, false, 30));
    ASSERT_EQ(Publish(Document(), Output()).exitCode, 0);
    EXPECT_TRUE(PageText(Output(), 1).contains(QStringLiteral("SLOTKOLOM")));
}

TEST_F(RendererTest, ColumnScriptRunsWithoutTheNetwork)
{
    WriteFile(Document(), ProjectDocument(10, true));
    const ProgramRun run = Publish(Document(), Output());
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QString text = PageText(Output(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("SLOTKOLOM")));
    EXPECT_FALSE(text.contains(QStringLiteral("LEGEKOLOM")));
}

struct FailureCase {
    const char* name;
    bool documentExists;
    const char* output;  // relative to the fixture folder
    const char* messagePart;
};

class RendererFailure : public RendererTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RendererFailure, ExitsNonZeroWithAMessageAndWritesNothing)
{
    const FailureCase& c = GetParam();
    if (c.documentExists)
        WriteFile(Document(), ProjectDocument(3, false));
    const QString output = folder_ + "/" + QString::fromUtf8(c.output);
    const ProgramRun run = Publish(Document(), output);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.stdErr.contains(QString::fromUtf8(c.messagePart))) << run.stdErr.toStdString();
    EXPECT_FALSE(QFileInfo(output).isFile());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererFailure,
    ::testing::Values(FailureCase{"OutputFolderMissing", true, "geen map/uit.pdf", "kan niet geschreven worden"},
                      FailureCase{"OutputIsAFolder", true, "", "kan niet geschreven worden"},
                      FailureCase{"DocumentMissing", false, "uit.pdf", "Het document is niet te lezen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererCommandLine, BadArgumentsExitNonZeroWithUsage)
{
    const ProgramRun run = RunProgram(kRenderer, {"--header-html"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("Gebruik: ramiqo-pdf"))) << run.stdErr.toStdString();
}

// The window follows the renderer through its progress lines and may ask it to stop; both
// must hold whether the document loads whole or a run of rows at a time.
struct FollowCase {
    const char* name;
    int rangeRows;  // 0: the document loads whole
    bool stop;      // ask it to stop once pages are done
};

class FollowedRenderer : public RendererTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowedRenderer, ReportsProgressToTheEndOrStopsWhenAsked)
{
    const FollowCase& c = GetParam();
    WriteFile(Document(), ProjectDocument(300, false));
    QProcess renderer;
    QProcessEnvironment environment = WithPiecesOf(3, c.rangeRows);
    const QString temporary = Scratch("tijdelijk");
    ASSERT_TRUE(QDir().mkpath(temporary));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    renderer.setProcessEnvironment(environment);
    renderer.start(kRenderer, {"-O", "Landscape", "--header-html", Header(), "--footer-html", Footer(), Document(), Output()});
    ASSERT_TRUE(renderer.waitForStarted());
    std::vector<std::pair<int, int>> progress;
    QByteArray pending;
    QElapsedTimer sinceStop;
    while (renderer.state() != QProcess::NotRunning && renderer.waitForReadyRead(120000)) {
        pending += renderer.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            if (words.size() == 3 && words[0] == "progress")
                progress.emplace_back(words[1].toInt(), words[2].toInt());
        }
        if (c.stop && !sinceStop.isValid() && !progress.empty() && progress.back().first > 0) {
            renderer.write("stop\n");
            sinceStop.start();
        }
    }
    renderer.waitForFinished(60000);
    EXPECT_EQ(QDir(temporary).entryList({"ramiqo-pdf-*"}, QDir::AllEntries | QDir::Hidden), QStringList())
        << "the renderer's scratch files are gone";
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i].first, progress[i - 1].first) << "progress never goes back";
        EXPECT_LE(progress[i].first, progress[i].second);
    }
    if (c.stop) {
        EXPECT_EQ(renderer.exitCode(), 3);
        EXPECT_LT(sinceStop.elapsed(), 5000) << "stops promptly";
        EXPECT_FALSE(QFileInfo::exists(Output()));
        return;
    }
    EXPECT_EQ(renderer.exitCode(), 0);
    EXPECT_EQ(progress.back().first, progress.back().second) << "ends at its total";
    EXPECT_GT(PageCount(Output()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowedRenderer,
                         ::testing::Values(FollowCase{"Whole", 0, false}, FollowCase{"RowRanges", 40, false},
                                           FollowCase{"StopWhole", 0, true}, FollowCase{"StopInRowRanges", 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
