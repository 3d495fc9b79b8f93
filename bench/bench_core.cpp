// Opening large estimates: generates files of 1,000, 20,000 and 100,000 lines
// (nested bundlings, every attribute), then for each, in a fresh process, times
// open + display pass + chapter tree and reads the peak memory. A Python
// ElementTree parse of the same file is the yardstick.
//
//   bench-core            all sizes
//   bench-core N...       chosen sizes

#include "estimate_viewer/trees/loading_pass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Reads one field of /proc/self/status in kB. For "VmHWM:    52340 kB" the prefix "VmHWM:" is cut,
// the rest is trimmed and split on spaces, and the first part, 52340, is returned. An absent key
// or an unreadable file gives -1.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    // rfind with position 0 can only match at the start of the line, so the key is never found
    // inside another field's line.
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return QByteArray::fromStdString(line.substr(prefix.size())).trimmed().split(' ').front().toLong();
    return -1;
}

// One estimate line with every attribute filled, written into a fixed 1400-byte buffer, so
// snprintf cuts off anything longer. For i = 1234 the code is "012340", the quantity "234.50", the
// EAN code "8712345001234" and the supplier code "WF-70" (1234 % 97). "%%" writes a single percent
// sign.
std::string Line(int i) {
    char buf[1400];
    std::snprintf(buf, sizeof buf,
                  "<BEGROTINGSREGEL CODE=\"%06d\" OMSCHRIJVING=\"Gevelmetselwerk waalformaat halfsteens regel %d\" "
                  "HOEVEELHEID_EENHEID=\"m2\" HOEVEELHEID=\"%d.50\" AANTAL_EENHEID=\"st\" AANTAL=\"1\" "
                  "INZET_EENHEID=\"man\" INZET=\"2\" PRODUCTIE_EENHEID=\"m2/u\" PRODUCTIE=\"0.741\" "
                  "HOEVEELHEID_FACTOR=\"1.05\" FACTORCODE=\"SN\" UUR_NORM=\"1.350\" UUR_TARIEF=\"52.50\" "
                  "UUR_TARIEFCODE=\"T01\" MATERIAALPRIJS=\"38.40\" MATERIEELPRIJS=\"1.25\" "
                  "ONDERAANNEMINGSPRIJS=\"0.00\" OVERIGE_KOSTEN=\"0.00\" STELPOST=\"N\" BTW=\"21\" "
                  "EAN_CODE=\"8712345%06d\" ARTIKELGROEP=\"Metselwerk\" BESTELEENHEID=\"1000 st\" "
                  "HOEVEELHEIDPEREENHEID=\"0.077\" LEVERANCIERSCODE=\"WF-%d\" COMMENTAAR=\"Inclusief 5%% snijverlies\"/>\n",
                  i * 10, i, i % 500, i, i % 97);
    return buf;
}

// Only the opening tag is written; Generate adds the closing tag once the children are out. The
// comment attribute holds "&#10;", an XML character reference for a line break, so opening also
// decodes references.
std::string Bundling(const std::string& code, int level) {
    return "<BUNDELING CODE=\"" + code + "\" CODERING_METHODE=\"NL-SfB\" OMSCHRIJVING=\"Bundeling " + code +
           " niveau " + std::to_string(level) +
           "\" EENHEID=\"post\" TERUGDEEL_HOEVEELHEID=\"1.00\" UREN=\"12.50\" LOONKOSTEN=\"656.25\" "
           "MATERIAALKOSTEN=\"1234.50\" MATERIEELKOSTEN=\"10.00\" ONDERAANNEMING=\"0.00\" OVERIGE_KOSTEN=\"0.00\" "
           "COMMENTAAR=\"Regel een&#10;Regel twee\">\n";
}

// 20 chapters x 10 paragraphs x 5 groups, the lines spread evenly over the groups.
void Generate(const QString& path, int lines) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    // The declaration names Windows-1252 and the free text holds a byte above 127, so opening also
    // goes through that encoding's conversion.
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<CUF>\n<PROJECTGEGEVENS CUF_VERSIE=\"2.1\" "
           "PROJECTNAAM=\"Bench\" VRIJE_TEKST=\"Totaal \x80 1.000,00\"/>\n<BEGROTING UREN=\"1\" LOONKOSTEN=\"1\">\n";
    const int groups = 20 * 10 * 5;
    int written = 0;
    int group = 0;
    for (int a = 1; a <= 20; ++a) {
        out << Bundling(std::to_string(a), 1);
        for (int b = 1; b <= 10; ++b) {
            out << Bundling(std::to_string(a) + "." + std::to_string(b), 2);
            for (int c = 1; c <= 5; ++c, ++group) {
                out << Bundling(std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c), 3);
                // Number of lines due by the end of this group, computed in long long because
                // lines × 1000 overflows int above about 2.1 million lines. With 1,500 lines the
                // groups end at 1, 3, 4, 6 and so on, getting one or two lines each. The last
                // group always ends at `lines`, so every line is written.
                const int until = static_cast<int>(static_cast<long long>(lines) * (group + 1) / groups);
                // Lines are numbered from 1 across the whole file, not per group.
                for (; written < until; ++written) out << Line(written + 1);
                out << "</BUNDELING>\n";
            }
            out << "</BUNDELING>\n";
        }
        out << "</BUNDELING>\n";
    }
    out << "</BEGROTING>\n<STAARTGEGEVENS AANNEEMSOM=\"1\"/>\n</CUF>\n";
}

// Child: one open of one file; prints seconds, peak kB, base kB, nodes.
int Measure(const char* path) {
    // VmHWM is the peak resident size so far. Read before the session exists, it is the baseline
    // the parent subtracts to get what opening adds.
    const long base = StatusKb("VmHWM");
    const auto start = std::chrono::steady_clock::now();
    ramiqo::EstimateSession session(ramiqo::RegionalSettings::Dutch());
    session.SetCurrentFile(QString::fromLocal8Bit(path));
    // Exit status 2 with no output: the parent then finds fewer than five figures and reports the
    // size as failed.
    if (!session.RunPass(false)) return 2;
    session.BuildChapterTree();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // getrusage covers the whole process since it started, so this processor time includes
    // start-up, not just the open.
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // The order is wall seconds, peak kB, baseline kB, node count, processor seconds; the parent
    // reads them by these positions.
    std::printf("%.4f %ld %ld %zu %.4f\n", seconds, StatusKb("VmHWM"), base, session.LineTree().NodeCount(), cpu);
    return 0;
}

// With python3 -c, the path given after the script becomes sys.argv[1]. A timeout, a failed start
// or a nonzero exit gives -1, which is printed as is in the table.
double PythonParseSeconds(const QString& path) {
    QProcess p;
    p.start("python3", {"-c",
                        "import sys,time,xml.etree.ElementTree as E\n"
                        "t=time.perf_counter(); E.parse(sys.argv[1]); print(time.perf_counter()-t)",
                        path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode. The program runs itself with --measure for each size, so every measurement
    // starts in a fresh process whose peak owes nothing to generating the file or to earlier
    // sizes.
    if (argc == 3 && std::string(argv[1]) == "--measure") return Measure(argv[2]);

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 20000, 100000};

    QTemporaryDir dir;
    std::printf("%8s %9s %8s %8s %9s %9s %9s %8s %9s\n", "lines", "file MB", "open s", "cpu s", "peak MB",
                "peak/file", "delta MB", "delta/f", "python s");
    for (int lines : sizes) {
        const QString path = dir.filePath(QStringLiteral("bench-%1.xml").arg(lines));
        Generate(path, lines);
        // File size in MiB, the same unit as peakMb, so peak/file and delta/f are plain ratios.
        const double fileMb = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
        QProcess child;
        child.start(QString::fromLocal8Bit(argv[0]), {"--measure", path});
        // The wait is up to ten minutes per size. Whatever the child has printed by then is
        // parsed, and anything but five figures counts as failed.
        child.waitForFinished(600000);
        // Figures from the measuring child, read without the process locale.
        const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
        if (figures.size() != 5) {
            std::printf("%8d  measuring failed\n", lines);
            continue;
        }
        const double seconds = figures[0].toDouble();
        // Index 3, the node count, is printed by the child but not used in the table.
        const long peakKb = figures[1].toLong(), baseKb = figures[2].toLong();
        const double cpu = figures[4].toDouble();
        const double peakMb = peakKb / 1024.0, deltaMb = (peakKb - baseKb) / 1024.0;
        std::printf("%8d %9.1f %8.3f %8.3f %9.1f %8.2fx %9.1f %7.2fx %9.3f\n", lines, fileMb, seconds, cpu, peakMb,
                    peakMb / fileMb, deltaMb, deltaMb / fileMb, PythonParseSeconds(path));
        // Flushed per size so each row shows before the next generation and child run, which can
        // take long.
        std::fflush(stdout);
    }
    std::printf("open s: wall time of open + display pass + chapter tree; cpu s: the process's CPU time,\n"
                "start-up included (wall time suffers when the machine is busy). peak: whole process (VmHWM);\n"
                "delta: peak minus the process before opening. python s: xml.etree.ElementTree.parse of the\n"
                "same file alone.\n");
    return 0;
}
