// Loading a large classification table (6,000 entries in the three-level shape of
// the work-type table) into the tree model behind a shown tree view set up as the window's, and
// switching between that table and the built-in NL-SfB 1. Prints milliseconds.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench-tesloka

#include "class_tree_model.h"
#include "table_source.h"
#include "tesloka_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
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

    std::printf("tesloka: %d generated entries, median of %d rounds\n", entries, kRounds);
    std::printf("  decode + split lines      %7.2f ms\n", Median(decode));
    std::printf("  load into tree model      %7.2f ms\n", Median(load));
    std::printf("  view repaint              %7.2f ms\n", Median(shown));
    std::printf("  total 6,000-entry load    %7.2f ms (target < 100 ms)\n", Median(total));
    std::printf("  switch to NL-SfB 1 (1018) %7.2f ms\n", Median(switchMs));
    return 0;
}
