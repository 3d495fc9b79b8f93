// Loading a large classification table (6,000 entries in the three-level shape of
// the work-type table) into the tree model behind a shown tree view set up as the window's,
// switching between that table and the built-in NL-SfB 1, filtering that table as a user
// types into the search field, and loading 50,000 lines under a title of 500,000 TABs.
// Prints milliseconds.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench-tesloka   (BENCH_TESLOKA_EACH=1: every keystroke)

#include "class_tree_model.h"
#include "table_source.h"
#include "tesloka_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QByteArray Format(const char* pattern, int a, int b = 0, int c = 0, int d = 0)
{
    char buffer[160];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return QByteArray(buffer, n);
}

// 6,000 entries: 60 chapters of 20 paragraphs with 4 work types each.
QByteArray GenerateTable()
{
    QByteArray text = "Class-codenotatie\ttekst_Stabu2\r\n\tWerksoorten\r\n";
    int count = 0;
    for (int h = 0; h < 60 && count < 6000; ++h) {
        text += Format("%02d\t\"HOOFDSTUK %d ALGEMEEN\"\r\n", h, h);
        ++count;
        for (int p = 1; p <= 20 && count < 6000; ++p) {
            text += Format("%02d.%02d\tparagraaf %d van hoofdstuk %d\r\n", h, p, p, h);
            ++count;
            for (int w = 1; w <= 4 && count < 6000; ++w) {
                text += Format("%02d.%02d.%02d\twerksoort %d, omschrijving\xA0met tekst\r\n", h, p, w, w);
                ++count;
            }
        }
    }
    return text;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Processor time of this process in milliseconds: on a machine shared with other
// work the wall clock also counts the time others had the processor.
double ProcessorMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// 50,000 entry lines under a title line of 500,000 TABs.
QStringList ManyTabsTable()
{
    QStringList lines{QStringLiteral("Class-codenotatie\ttekst_NL-SfB"),
                      QStringLiteral("\tTitel") + QString(500000, QLatin1Char('\t'))};
    for (int i = 0; i < 50000; ++i)
        lines.append(QStringLiteral("%1\tomschrijving %2").arg(i % 10 == 0 ? QStringLiteral("A") : QStringLiteral("A%1").arg(i)).arg(i));
    return lines;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray raw = GenerateTable();

    tesloka::ClassTreeModel model;
    QTreeView view;
    tesloka::SetUpCheckTree(&view, &model);
    view.resize(593, 760);
    view.show();
    app.processEvents();

    constexpr int kRounds = 15;
    std::vector<double> decode, load, shown, total, switchMs;
    QElapsedTimer timer;
    int entries = 0;
    for (int round = 0; round < kRounds; ++round) {
        model.Clear();
        app.processEvents();

        timer.start();
        const QStringList lines = tesloka::SplitTableLines(tesloka::DecodeWindows1252(raw));
        const double t1 = timer.nsecsElapsed() / 1e6;
        model.Load(lines, {tesloka::kStabu2, false, false});
        const double t2 = timer.nsecsElapsed() / 1e6;
        view.repaint();
        app.processEvents();
        const double t3 = timer.nsecsElapsed() / 1e6;
        decode.push_back(t1);
        load.push_back(t2 - t1);
        shown.push_back(t3 - t2);
        total.push_back(t3);
        entries = model.tree().size();

        // Switching to the built-in table as the chooser does: read, load, paint.
        timer.start();
        const tesloka::TableText nlsfb1 = tesloka::ReadTable(QStringLiteral("NLSfB1"), {});
        model.Load(nlsfb1.lines, {tesloka::kNLSfB1, false, false});
        view.repaint();
        app.processEvents();
        switchMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Typing into the search field letter by letter and clearing it again, over
    // the 6,000-entry table: reset, expanding the hits' groups and the repaint.
    model.Load(tesloka::SplitTableLines(tesloka::DecodeWindows1252(raw)), {tesloka::kStabu2, false, false});
    view.repaint();
    app.processEvents();
    const QStringList queries{"w", "we", "wer", "werk", "werks", "werksoort 3", "werksoort 3,", "werksoort 3",
                              "werksoort", "par", "paragraaf 1", "paragraaf 12", "hoofdstuk 4", "hoofdstuk 45",
                              "05.1", "05.12.0", "omschrijving met", "met tekst", ""};
    std::vector<double> keystroke, keystrokeCpu, searchPart, paintPart, filterOnly;
    std::vector<int> expandedBefore;
    for (int round = 0; round < 3; ++round) {
        for (const QString& query : queries) {
            const double cpuStart = ProcessorMs();
            timer.start();
            const tesloka::ClassTree::Filter filter = model.tree().Search(query);
            filterOnly.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            tesloka::SearchTree(&view, &model, query, expandedBefore);
            const double searched = timer.nsecsElapsed() / 1e6;
            view.repaint();
            app.processEvents();
            const double total = timer.nsecsElapsed() / 1e6;
            keystroke.push_back(total);
            keystrokeCpu.push_back(ProcessorMs() - cpuStart);
            if (qEnvironmentVariableIsSet("BENCH_TESLOKA_EACH"))
                std::printf("    %-18s %7.2f ms (search %.2f)\n", qPrintable(query), total, searched);
            searchPart.push_back(searched);
            paintPart.push_back(total - searched);
        }
    }

    const QStringList manyTabs = ManyTabsTable();
    std::vector<double> manyTabsMs;
    for (int round = 0; round < 5; ++round) {
        tesloka::ClassTree tree;
        timer.start();
        tree.Load(manyTabs, {tesloka::kNLSfB3, true, false});
        manyTabsMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf("tesloka: %d generated entries, median of %d rounds\n", entries, kRounds);
    std::printf("  decode + split lines      %7.2f ms\n", Median(decode));
    std::printf("  load into tree model      %7.2f ms\n", Median(load));
    std::printf("  view repaint              %7.2f ms\n", Median(shown));
    std::printf("  total 6,000-entry load    %7.2f ms (target < 100 ms)\n", Median(total));
    std::printf("  switch to NL-SfB 1 (1018) %7.2f ms\n", Median(switchMs));
    std::printf("  search, per keystroke     %7.2f ms median, %.2f ms worst of %zu (target < 30 ms)\n",
                Median(keystroke), Max(keystroke), keystroke.size());
    std::printf("    processor time per keystroke %.2f ms median, %.2f ms worst\n", Median(keystrokeCpu), Max(keystrokeCpu));
    std::printf("    of which matching %.2f ms, model reset and expanding %.2f ms, layout and repaint %.2f ms (medians)\n",
                Median(filterOnly), Median(searchPart) - Median(filterOnly), Median(paintPart));
    std::printf("  50,000 lines, title of 500,000 TABs %7.2f ms (target well under 1000 ms)\n", Median(manyTabsMs));
    return 0;
}
