// bench-xlsx [LINES]: "Export naar Excel" of a generated estimate of LINES
// estimate lines (100,000 by default) under titles of two levels. Prints the
// time of each step and the peak memory; for 100,000 lines the export
// (publication pass and workbook) should stay under 2 s, its peak memory
// under 5 times the estimate file, and the publication pass under 1 s.
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/project_export.h"
#include "estimate_viewer/documents/publication_values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

using namespace ramiqo;

namespace {

// Lines are written 50 per paragraph and 20 paragraphs per chapter, and chapters are added until
// `lines` lines exist. So 100,000 lines give 100 chapters. 1,025 lines give chapter 1 full, plus
// chapter 2 with a single paragraph of 25 lines. A count of zero or less leaves BEGROTING with no
// chapters.
QByteArray Estimate(int lines) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Bench\"/>"
                     "<BEGROTING UREN=\"1\" LOONKOSTEN=\"2\">\n";
    const int perParagraph = 50, perChapter = 20;
    int written = 0;
    for (int chapter = 1; written < lines; ++chapter) {
        xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "\" OMSCHRIJVING=\"Hoofdstuk " +
               QByteArray::number(chapter) + "\" TERUGDEEL_HOEVEELHEID=\"0.00000\">\n";
        for (int p = 1; p <= perChapter && written < lines; ++p) {
            xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "." + QByteArray::number(p) +
                   "\" OMSCHRIJVING=\"Paragraaf\" TERUGDEEL_HOEVEELHEID=\"0.00000\">\n";
            for (int l = 0; l < perParagraph && written < lines; ++l, ++written) {
                // The code is the running line count, so codes are unique across the whole
                // estimate. HOEVEELHEID cycles through 1.25 to 97.25.
                xml += "<BEGROTINGSREGEL CODE=\"" + QByteArray::number(written) +
                       "\" OMSCHRIJVING=\"Regel met een omschrijving\" HOEVEELHEID=\"" +
                       QByteArray::number(1 + written % 97) + ".25000\" HOEVEELHEID_FACTOR=\"1.00000\" "
                       "HOEVEELHEID_EENHEID=\"m2\" UUR_NORM=\"0.45000\" UUR_TARIEF=\"47.50\" "
                       "MATERIAALPRIJS=\"12.34000\" MATERIEELPRIJS=\"0.00000\" ONDERAANNEMINGSPRIJS=\"3.10000\" "
                       "STELPOST=\"0.00000\" OVERIGE_KOSTEN=\"1.00000\"/>\n";
            }
            xml += "</BUNDELING>\n";
        }
        xml += "</BUNDELING>\n";
    }
    xml += "</BEGROTING></CUF>\n";
    return xml;
}

// Wall-clock and processor time of a step. The processor time is the
// steadier figure on a machine shared with other work.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = 0;
    // Processor time in seconds: user plus system time, with the microsecond parts added
    // separately.
    static double Cpu() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    // Peak resident memory of the process so far, in bytes.
    static double PeakMemory() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        // ru_maxrss is taken as kilobytes here, hence the factor 1024.
        return double(u.ru_maxrss) * 1024;
    }
    void Start() {
        wall.start();
        cpu0 = Cpu();
    }
    // Returns wall and processor seconds since the last Start, then restarts. Consecutive Laps
    // therefore time consecutive steps without an explicit Start between them.
    std::pair<double, double> Lap() {
        std::pair<double, double> r{double(wall.nsecsElapsed()) / 1e9, Cpu() - cpu0};
        Start();
        return r;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // std::atoi returns 0 for a non-numeric argument, which gives an estimate without lines.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("bench.xml"));
    {
        // The inner scope closes the QFile, so the estimate is fully written before the session
        // reads it.
        QFile f(xml);
        f.open(QIODevice::WriteOnly);
        f.write(Estimate(lines));
    }
    Clock t;
    t.Start();
    // The display pass is timed from the session's construction onward, not just RunPass.
    EstimateSession session(RegionalSettings::Dutch());
    session.SetCurrentFile(xml);
    if (!session.RunPass(false)) {
        std::fprintf(stderr, "estimate refused\n");
        return 1;
    }
    const auto display = t.Lap();
    // The peak is a high-water mark for the whole process. exportPeak therefore can never be below
    // openedPeak, and the second figure printed is part of the first.
    const double openedPeak = Clock::PeakMemory();

    PublicationOptions options;
    options.htmlFile = dir.filePath(QStringLiteral("CufProject00.html"));
    options.csvFile = dir.filePath(QStringLiteral("CufProject00.csv"));
    ProjectWriters writers(options);
    writers.elementShares = true;
    const QString xlsx = dir.filePath(QStringLiteral("bench.xlsx"));
    t.Start();
    // The export step is timed as a whole; anything other than Done ends the benchmark with status
    // 1.
    if (ExportToExcel(session, writers, xlsx) != ExportResult::Done) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    const auto exportTotal = t.Lap();
    const double exportPeak = Clock::PeakMemory();
    // The estimate file size is the divisor for the memory ratios printed below.
    const double fileSize = double(QFileInfo(xml).size());

    // The publication pass alone, writing the project document and table.
    t.Start();
    // The same writers as the export, so this pass repeats the export's publication work on its
    // own.
    if (!session.RunPass(true, &writers)) {
        std::fprintf(stderr, "publication pass failed\n");
        return 1;
    }
    const auto publication = t.Lap();

    // The workbook steps once more, one by one, from the model the pass keeps.
    const double documentSize = double(QFileInfo(options.htmlFile).size());
    // With these two options changed, this third pass is timed as the model-filling step, and
    // writers.Table() is read from it afterwards.
    writers.Options().keepTable = true;
    writers.Options().writeFiles = false;
    t.Start();
    if (!session.RunPass(true, &writers)) {
        std::fprintf(stderr, "publication pass failed\n");
        return 1;
    }
    const auto modelPass = t.Lap();
    const PublicationTable& table = writers.Table();
    t.Start();
    std::size_t formulas = 0;
    {
        // Counts the Formula cells over all rows and asks for each row's column-0 value,
        // discarding it. The time is reported as working out the formulas.
        const PublicationValues values(table);
        for (std::size_t r = 0; r < table.RowCount(); ++r) {
            const auto cells = table.Cells(r);
            for (std::size_t c = 0; c < cells.size(); ++c)
                formulas += cells[c].kind == CellKind::Formula;
            (void)values.Value(r, 0);
        }
    }
    const auto evaluate = t.Lap();
    // cacheResults is off, so this write is timed as the workbook without results, as its row
    // label says.
    WorkbookOptions noCache;
    noCache.cacheResults = false;
    WriteProjectWorkbook(table, xlsx, noCache);
    const auto write = t.Lap();

    std::printf("lines: %d, rows: %zu, formulas: %zu, model: %.1f MB, document: %.1f MB, workbook: %.1f MB\n", lines,
                table.RowCount(), formulas, double(table.Footprint()) / 1e6, documentSize / 1e6,
                double(QFileInfo(xlsx).size()) / 1e6);
    std::printf("%-40s %8s %8s\n", "step", "wall s", "cpu s");
    // Prints one step as name, wall seconds and processor seconds, aligned with the header above.
    auto row = [](const char* name, std::pair<double, double> t) {
        std::printf("%-40s %8.3f %8.3f\n", name, t.first, t.second);
    };
    row("display pass (before the export)", display);
    row("export: publication pass + workbook", exportTotal);
    std::printf("  target: under 2 s\n");
    row("publication pass alone", publication);
    std::printf("  target: under 1 s\n");
    std::printf("peak memory after the export: %.1f MB, %.1f times the estimate file of %.1f MB (target: under 5)\n",
                exportPeak / 1e6, exportPeak / fileSize, fileSize / 1e6);
    std::printf("  of which the open estimate (display pass): %.1f MB, %.1f times the file\n", openedPeak / 1e6,
                openedPeak / fileSize);
    row("  of which: the pass filling the model", modelPass);
    row("            work out the formulas", evaluate);
    row("            write the workbook (no results)", write);
    return 0;
}
