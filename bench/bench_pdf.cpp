// Times the PDF publication of a generated estimate as a user publishes it: the estimate
// (every cost column in use) goes through the publication pass as `ramiqo-cli project
// --for pdf` runs it, and the project document with its page header and footer is
// printed by our renderer and, when it is installed, by wkhtmltopdf on the same files,
// pair by pair. Prints the median times and their ratio (target: ours at most 1.5 times
// the other's). With --large, also the time and peak memory (of the renderer with all its
// browser processes) of a 100,000-line publication (or N lines; target: under 2 GB). That
// one takes many minutes.
//
// Usage: bench-pdf [--lines N] [--rounds N] [--large [N]] [--keep FOLDER]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <optional>
#include <vector>

namespace {

// An estimate of `lines` lines under chapters and paragraphs, each line with hours,
// material, equipment, subcontracting, provisional sum and other costs.
QByteArray Estimate(int lines)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Bench\" "
                     "OPDRACHTGEVER=\"Gemeente\" PROJECTNUMMER=\"42\" CALCULATOR=\"Calculator\" "
                     "AANMAAKDATUM=\"2024-01-01\"/><BEGROTING>\n";
    const int perParagraph = 50;
    const int perChapter = 20;
    int written = 0;
    for (int chapter = 1; written < lines; ++chapter) {
        xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "\" OMSCHRIJVING=\"Hoofdstuk "
            + QByteArray::number(chapter) + "\" TERUGDEEL_HOEVEELHEID=\"0.00000\">\n";
        for (int p = 1; p <= perChapter && written < lines; ++p) {
            xml += "<BUNDELING CODE=\"" + QByteArray::number(chapter) + "." + QByteArray::number(p)
                + "\" OMSCHRIJVING=\"Paragraaf\" TERUGDEEL_HOEVEELHEID=\"0.00000\">\n";
            for (int l = 0; l < perParagraph && written < lines; ++l, ++written) {
                xml += "<BEGROTINGSREGEL CODE=\"" + QByteArray::number(written)
                    + "\" OMSCHRIJVING=\"Regel met een omschrijving\" HOEVEELHEID=\""
                    + QByteArray::number(1 + written % 97)
                    + ".25000\" HOEVEELHEID_FACTOR=\"1.00000\" HOEVEELHEID_EENHEID=\"m2\" UUR_NORM=\"0.45000\" "
                      "UUR_TARIEF=\"47.50\" MATERIAALPRIJS=\"12.34000\" MATERIEELPRIJS=\"2.50000\" "
                      "ONDERAANNEMINGSPRIJS=\"3.10000\" STELPOST=\"4.00000\" OVERIGE_KOSTEN=\"1.00000\"/>\n";
            }
            xml += "</BUNDELING>\n";
        }
        xml += "</BUNDELING>\n";
    }
    xml += "</BEGROTING></CUF>\n";
    return xml;
}

struct Publication {
    QString document;
    QString header;
    QString footer;
};

// The estimate through the publication pass, in `folder`.
std::optional<Publication> Prepare(const QDir& folder, int lines)
{
    const QString estimate = folder.filePath(QStringLiteral("bench-%1.xml").arg(lines));
    QFile file(estimate);
    if (!file.open(QIODevice::WriteOnly) || file.write(Estimate(lines)) < 0)
        return std::nullopt;
    file.close();
    Publication publication{folder.filePath(QStringLiteral("CufProject%1.html").arg(lines)),
                            folder.filePath(QStringLiteral("CufHeader%1.html").arg(lines)),
                            folder.filePath(QStringLiteral("CufFooter%1.html").arg(lines))};
    QProcess cli;
    cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cli.start(QStringLiteral(RAMIQO_CLI),
              {"project", estimate, "--html", publication.document, "--csv",
               folder.filePath(QStringLiteral("CufProject%1.csv").arg(lines)), "--header", publication.header,
               "--footer", publication.footer, "--for", "pdf"});
    if (!cli.waitForFinished(600000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return std::nullopt;
    return publication;
}

// Processor time (user and system, in clock ticks) of each process of a tree, as last seen.
using TreeTimes = std::map<qint64, qint64>;

// Proportional set size of a process and all its descendants, in bytes: what the
// renderer and its browser processes hold together, shared pages counted once. Notes the
// processor time of each of them in `times`.
qint64 TreeMemory(qint64 root, TreeTimes& times)
{
    std::vector<std::pair<qint64, qint64>> parents;  // pid, parent pid
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.emplace_back(pid, fields[1].toLongLong());
    }
    std::vector<qint64> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i])
                tree.push_back(pid);
    qint64 total = 0;
    for (const qint64 pid : tree) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            // After the name: state, then fields 4 to 13, then utime and stime.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 12)
                times[pid] = std::max(times[pid], fields[11].toLongLong() + fields[12].toLongLong());
        }
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        const auto match = QRegularExpression(QStringLiteral("\\nPss:\\s+(\\d+) kB")).match(QString::fromLatin1(rollup.readAll()));
        if (match.hasMatch())
            total += match.captured(1).toLongLong() * 1024;
    }
    return total;
}

struct Run {
    bool ok = false;
    double seconds = 0.0;
    double processorSeconds = 0.0;  // of all its processes together, as sampled
    qint64 peakBytes = 0;
};

// Runs a printer to its end, sampling the memory of its process tree meanwhile.
Run Print(const QString& program, const QStringList& arguments)
{
    QProcess printer;
    printer.setStandardOutputFile(QProcess::nullDevice());
    printer.setStandardErrorFile(QProcess::nullDevice());
    Run run;
    TreeTimes times;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        run.peakBytes = std::max(run.peakBytes, TreeMemory(printer.processId(), times));
    });
    QElapsedTimer clock;
    clock.start();
    printer.start(program, arguments);
    if (!printer.waitForStarted())
        return run;
    sampler.start(250);
    QEventLoop loop;
    QObject::connect(&printer, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    run.seconds = clock.elapsed() / 1000.0;
    qint64 ticks = 0;
    for (const auto& [pid, used] : times)
        ticks += used;
    run.processorSeconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    run.ok = printer.exitStatus() == QProcess::NormalExit && printer.exitCode() == 0;
    return run;
}

QStringList Arguments(const Publication& publication, const QString& output)
{
    return {"-O", "Landscape", "--header-html", publication.header, "--footer-html", publication.footer,
            "--load-error-handling", "ignore", publication.document, output};
}

int Pages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int Option(const QStringList& arguments, const QString& name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

// Our renderer and wkhtmltopdf pair by pair on the publication of `lines` lines.
bool Compare(const QDir& folder, int lines, int rounds)
{
    const auto publication = Prepare(folder, lines);
    if (!publication) {
        std::fprintf(stderr, "the publication pass failed\n");
        return false;
    }
    const QString other = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
    const QString ours = folder.filePath(QStringLiteral("ramiqo.pdf"));
    const QString theirs = folder.filePath(QStringLiteral("wkhtmltopdf.pdf"));
    std::vector<double> ourTimes;
    std::vector<double> otherTimes;
    std::vector<double> ourProcessor;
    std::vector<double> otherProcessor;
    for (int round = 0; round < rounds; ++round) {
        const Run run = Print(QStringLiteral(RAMIQO_PDF_EXE), Arguments(*publication, ours));
        if (!run.ok) {
            std::fprintf(stderr, "ramiqo-pdf failed\n");
            return false;
        }
        ourTimes.push_back(run.seconds);
        ourProcessor.push_back(run.processorSeconds);
        if (!other.isEmpty()) {
            QStringList quiet = Arguments(*publication, theirs);
            quiet.prepend(QStringLiteral("-q"));
            QFile::remove(theirs);
            const Run peer = Print(other, quiet);
            // It ends with status 1 whenever a resource failed to load (the header's logo
            // offline), even when told to go on; the PDF it wrote is what counts.
            if (peer.seconds > 0 && Pages(theirs) > 0) {
                otherTimes.push_back(peer.seconds);
                otherProcessor.push_back(peer.processorSeconds);
            }
        }
    }
    const double ourTime = Median(ourTimes);
    std::printf("publication of %d lines: %d pages\n", lines, Pages(ours));
    // Processor time next to the wall-clock time: on a machine busy with other work the
    // wall-clock time follows the processor time more than the number of cores used.
    std::printf("  ramiqo-pdf:  %.2f s (median of %d), processor %.2f s\n", ourTime, rounds, Median(ourProcessor));
    if (otherTimes.empty()) {
        std::printf("  wkhtmltopdf: %s, no comparison\n", other.isEmpty() ? "not installed" : "wrote no PDF");
    } else {
        const double otherTime = Median(otherTimes);
        const double ratio = ourTime / otherTime;
        std::printf("  wkhtmltopdf: %.2f s (median of %zu, %d pages), processor %.2f s\n", otherTime, otherTimes.size(),
                    Pages(theirs), Median(otherProcessor));
        std::printf("  ratio: %.2f, target <= 1.5: %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // --rounds 0 leaves the comparison out (for a run of --large alone).
    const int rounds = std::max(0, Option(arguments, QStringLiteral("--rounds"), 3));
    const qsizetype largeAt = arguments.indexOf(QStringLiteral("--large"));
    const int largeLines = largeAt < 0 ? 0
        : largeAt + 1 < arguments.size() && !arguments[largeAt + 1].startsWith(u'-')
        ? arguments[largeAt + 1].toInt()
        : 100000;
    const int lines = Option(arguments, QStringLiteral("--lines"), 4000);
    QTemporaryDir scratch;
    const qsizetype keep = arguments.indexOf(QStringLiteral("--keep"));
    const QDir folder(keep >= 0 && keep + 1 < arguments.size() ? arguments[keep + 1] : scratch.path());
    if (!scratch.isValid() || !folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }

    if (rounds > 0 && !Compare(folder, lines, rounds))
        return 1;

    if (largeLines > 0) {
        const auto large = Prepare(folder, largeLines);
        if (!large) {
            std::fprintf(stderr, "the publication pass failed for %d lines\n", largeLines);
            return 1;
        }
        const QString output = folder.filePath(QStringLiteral("ramiqo-large.pdf"));
        const Run run = Print(QStringLiteral(RAMIQO_PDF_EXE), Arguments(*large, output));
        if (!run.ok) {
            std::fprintf(stderr, "ramiqo-pdf failed for %d lines\n", largeLines);
            return 1;
        }
        const double gigabytes = run.peakBytes / (1024.0 * 1024.0 * 1024.0);
        std::printf("publication of %d lines: %d pages, %.1f s, peak memory %.2f GB, target < 2 GB: %s\n",
                    largeLines, Pages(output), run.seconds, gigabytes, gigabytes < 2.0 ? "met" : "MISSED");
    }
    return 0;
}
