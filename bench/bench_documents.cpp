// Publication pass of generated estimates: the project document and the
// project table written side by side, in formula and in value mode.
// Usage: bench-documents [LINES...]   (default 1000 20000 100000)

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/detail_document.h"
#include "estimate_viewer/documents/project_document.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace ramiqo;

namespace {

// Nested bundlings of three levels (chapters of 10 paragraphs of 10 parts)
// with every line attribute filled.
QByteArray Estimate(int lines)
{
    // Three levels of bundling: 20 lines per part, 10 parts per paragraph and 10 paragraphs per
    // chapter, so 2,000 lines per chapter. Every loop also checks `written < lines`, so the last
    // chapter stops part-way, yet each bundling opened is still closed. With 1,000 lines there is
    // one chapter of 5 full paragraphs; with 0, an empty BEGROTING.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Bench\" "
                     "OPDRACHTGEVER=\"Opdrachtgever\"/><BEGROTING UREN=\"12345.5\" LOONKOSTEN=\"987654.32\" "
                     "MATERIAALKOSTEN=\"123456.78\">\n";
    constexpr int kPerPart = 20;
    int written = 0;
    for (int chapter = 1; written < lines; ++chapter) {
        xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "\" OMSCHRIJVING=\"Hoofdstuk\" UREN=\"10\" "
               "LOONKOSTEN=\"1234.5\" MATERIAALKOSTEN=\"100\">\n";
        for (int paragraph = 1; paragraph <= 10 && written < lines; ++paragraph) {
            xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "." + QByteArray::number(paragraph) +
                   "\" OMSCHRIJVING=\"Paragraaf\" LOONKOSTEN=\"50.25\">\n";
            for (int part = 1; part <= 10 && written < lines; ++part) {
                // Part codes restart at 1 in each paragraph. The escaped &amp;, &lt;, &gt; and
                // &#10; make the loader decode entities and character references.
                xml += "<BUNDELING CODE=\"" + QByteArray::number(part) + "\" OMSCHRIJVING=\"Bouwdeel &amp; co\" "
                       "COMMENTAAR=\"eerste&#10;tweede\">\n";
                for (int i = 0; i < kPerPart && written < lines; ++i, ++written) {
                    // Line codes are the running count from 0, unique across the whole file.
                    xml += "<BEGROTINGSREGEL CODE=\"" + QByteArray::number(written) +
                           "\" OMSCHRIJVING=\"Metselwerk &lt;gevel&gt; halfsteens\" HOEVEELHEID_EENHEID=\"m2\" "
                           "HOEVEELHEID=\"1234.5\" AANTAL_EENHEID=\"st\" AANTAL=\"2\" INZET_EENHEID=\"u\" INZET=\"1\" "
                           "PRODUCTIE_EENHEID=\"m2/u\" PRODUCTIE=\"3.5\" HOEVEELHEID_FACTOR=\"1.05\" FACTORCODE=\"F\" "
                           "UUR_NORM=\"0.450\" UUR_TARIEF=\"52.50\" UUR_TARIEFCODE=\"T1\" MATERIAALPRIJS=\"38.40\" "
                           "MATERIEELPRIJS=\"1.25\" ONDERAANNEMINGSPRIJS=\"0\" OVERIGE_KOSTEN=\"0.75\" STELPOST=\"0\" "
                           "BTW=\"21\" EAN_CODE=\"8712345678901\" ARTIKELGROEP=\"AG\" BESTELEENHEID=\"pak\" "
                           "HOEVEELHEIDPEREENHEID=\"10\" LEVERANCIERSCODE=\"L-1\" COMMENTAAR=\"opmerking\"/>\n";
                }
                xml += "</BUNDELING>\n";
            }
            xml += "</BUNDELING>\n";
        }
        xml += "</BUNDELING>\n";
    }
    xml += "</BEGROTING></CUF>\n";
    return xml;
}

// nsecsElapsed counts from the last start(), so main calls start() on the one timer before each
// pass.
double Seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this process: on a busy machine the wall clock also
// counts the time other programs had the processor.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    // A non-numeric argument converts to 0 lines.
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 20000, 100000};

    QTemporaryDir dir;
    std::printf("Times: wall clock (processor time of this process).\n");
    std::printf("%8s %8s %16s %18s %18s %8s %8s\n", "lines", "file MB", "display pass s", "formula pass s",
                "value pass s", "html MB", "csv MB");
    for (const int lines : sizes) {
        // Every size reuses one file name, and Truncate drops the previous size's content.
        const QString path = dir.filePath(QStringLiteral("bench.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QByteArray xml = Estimate(lines);
        file.write(xml);
        file.close();

        // A new session is made for each size, all in this one process; only times and output
        // sizes are measured, not memory.
        EstimateSession session(RegionalSettings::Dutch());
        session.SetCurrentFile(path);
        QElapsedTimer timer;
        timer.start();
        double cpu = CpuSeconds();
        // The display pass is RunPass without writers and loads the file; the two publication
        // passes below run on the same session afterwards.
        if (!session.RunPass(false))
            return 1;
        const double display = Seconds(timer);
        const double displayCpu = CpuSeconds() - cpu;

        ProjectWriters writers;
        // All four outputs go into the temporary folder, which is removed with it when main
        // returns.
        writers.Options().htmlFile = dir.filePath(QStringLiteral("CufProject00.html"));
        writers.Options().csvFile = dir.filePath(QStringLiteral("CufProject00.csv"));
        writers.Options().headerFile = dir.filePath(QStringLiteral("CufHeader00.html"));
        writers.Options().footerFile = dir.filePath(QStringLiteral("CufFooter00.html"));

        timer.start();
        cpu = CpuSeconds();
        // The publication pass's result is not checked; the sizes printed are read from whatever
        // files are there afterwards.
        session.RunPass(true, &writers);
        const double formula = Seconds(timer);
        const double formulaCpu = CpuSeconds() - cpu;

        // The second publication pass differs from the first only in DoPdf and is given the same
        // html and csv paths; the sizes printed are those found after it.
        writers.Options().DoPdf = true;
        timer.start();
        cpu = CpuSeconds();
        session.RunPass(true, &writers);
        const double value = Seconds(timer);
        const double valueCpu = CpuSeconds() - cpu;

        // Sizes here are in decimal megabytes (1e6 bytes).
        std::printf("%8d %8.1f %7.3f (%6.3f) %9.3f (%6.3f) %9.3f (%6.3f) %8.1f %8.1f\n", lines, xml.size() / 1e6,
                    display, displayCpu, formula, formulaCpu, value, valueCpu,
                    QFileInfo(writers.Options().htmlFile).size() / 1e6,
                    QFileInfo(writers.Options().csvFile).size() / 1e6);
    }
    return 0;
}
