// Opening a 100,000-line estimate in the Ramiqo window: from the chosen file
// to both trees shown. Prints the figures; target under one second.

#include "common/dialogs.h"
#include "main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

// 20 chapters of 50 paragraphs of 100 lines give the 100,000 estimate lines printed at the end.
constexpr int kChapters = 20;
constexpr int kParagraphs = 50;
constexpr int kLinesPerParagraph = 100;

// Builds the whole estimate as one XML text in memory and writes it in a single call. It returns
// the path, or an empty string when the file cannot be opened for writing.
QString WriteEstimate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Bench\" "
                     "VALUTA=\"EUR\"/><BEGROTING UREN=\"1000.00\" LOONKOSTEN=\"50000.00\">\n";
    for (int c = 1; c <= kChapters; ++c) {
        // Each chapter is a BUNDELING holding 50 paragraph BUNDELINGs, coded like "3.17", each
        // holding 100 BEGROTINGSREGEL lines with identical amounts.
        xml += "<BUNDELING CODE=\"" + QByteArray::number(c) + "\" OMSCHRIJVING=\"Hoofdstuk " + QByteArray::number(c)
             + "\" TOTAAL_KOSTEN=\"1234.56\">\n";
        for (int p = 1; p <= kParagraphs; ++p) {
            xml += " <BUNDELING CODE=\"" + QByteArray::number(c) + "." + QByteArray::number(p)
                 + "\" OMSCHRIJVING=\"Paragraaf\" TOTAAL_KOSTEN=\"12.34\">\n";
            for (int l = 1; l <= kLinesPerParagraph; ++l)
                xml += "  <BEGROTINGSREGEL CODE=\"" + QByteArray::number(l)
                     + "\" OMSCHRIJVING=\"Beton storten in bekisting\" HOEVEELHEID=\"12.500\" "
                       "HOEVEELHEID_EENHEID=\"m3\" UUR_NORM=\"0.75\" UUR_TARIEF=\"45.00\" MATERIAALPRIJS=\"95.10\" "
                       "TOTAAL_KOSTEN=\"1600.25\"/>\n";
            xml += " </BUNDELING>\n";
        }
        xml += "</BUNDELING>\n";
    }
    xml += "</BEGROTING></CUF>\n";
    f.write(xml);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform is picked when QApplication is constructed, so the offscreen default must be
    // set before it. A platform already given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QElapsedTimer clock;

    clock.start();
    const QString file = WriteEstimate(dir.filePath("groot.xml"));
    const qint64 generateMs = clock.elapsed();

    // Program folder, temp folder and settings file all point into the temporary directory, which
    // QTemporaryDir removes when it goes out of scope.
    ramiqo::StartEnvironment env;
    env.programFolder = dir.path();
    env.tempFolder = dir.path() + "/";
    env.settingsFile = dir.filePath("Ramiqo.ini");
    ramiqo::MainWindow window(env);
    window.show();
    QCoreApplication::processEvents();
    // The two trees are looked up by object name. findChild returns null when no child has that
    // name.
    auto* lineTree = window.findChild<QTreeView*>("lineTree");
    auto* chapterTree = window.findChild<QTreeView*>("chapterTree");

    common::DialogRecorder dialogs;
    constexpr int kRuns = 3;
    qint64 best = -1;
    for (int run = 0; run < kRuns; ++run) {
        // One answer is queued in the recorder per run, just before ChooseAndOpenFile.
        dialogs.fileAnswers.push_back(file);
        // Each run's time covers opening the file, the pending events and an immediate repaint of
        // both trees.
        clock.restart();
        window.ChooseAndOpenFile();
        QCoreApplication::processEvents();
        lineTree->repaint();
        chapterTree->repaint();
        const qint64 ms = clock.elapsed();
        std::printf("run %d: file chosen to both trees shown: %lld ms\n", run + 1, static_cast<long long>(ms));
        // best starts at -1 to mean no run yet, then keeps the lowest of the kRuns times.
        if (best < 0 || ms < best) best = ms;
    }
    // Where the time goes: the core's pass alone (a session of its own, as the
    // window keeps its session to itself), then the view's expansion.
    clock.restart();
    ramiqo::EstimateSession session;
    session.SetCurrentFile(file);
    session.RunPass(false);
    const qint64 passMs = clock.elapsed();
    // Collapsing first makes expandAll time a full expansion from the collapsed state.
    lineTree->collapseAll();  // shown expanded after the load
    clock.restart();
    lineTree->expandAll();
    const qint64 expandMs = clock.elapsed();
    std::printf("display pass without window: %lld ms; expanding the line tree: %lld ms\n",
                static_cast<long long>(passMs), static_cast<long long>(expandMs));

    // The node count comes from the window's own session after its last run.
    const size_t nodes = window.Session().LineTree().NodeCount();
    std::printf("estimate: %d lines, %zu line-tree nodes, written in %lld ms\n",
                kChapters * kParagraphs * kLinesPerParagraph, nodes, static_cast<long long>(generateMs));
    std::printf("best of %d: %lld ms (target under 1000 ms)\n", kRuns, static_cast<long long>(best));
    window.close();
    return 0;
}
