// One step of the line-tree word search over an estimate of 100,000 nodes.
// Target: a step under 20 ms. Prints the figures; asserts nothing.
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/trees/tree_search.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace ramiqo;

namespace {

// 1,000 level-1 bundlings of 10 level-2 bundlings of 9 lines: 100,001 nodes
// with the root.
QByteArray Estimate()
{
    // The loops write 1,000 + 10,000 + 90,000 = 101,000 elements under BEGROTING. Every line's
    // description contains "lijmwerk" and none contains "dakpan", and the line codes R1 to R9
    // repeat in every paragraph. The description also holds non-ASCII UTF-8 bytes.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CUF><PROJECTGEGEVENS/><BEGROTING>\n";
    for (int h = 1; h <= 1000; ++h) {
        xml += "<BUNDELING CODE=\"" + QByteArray::number(h) + "\" OMSCHRIJVING=\"Hoofdstuk metselwerk\">\n";
        for (int p = 1; p <= 10; ++p) {
            xml += " <BUNDELING CODE=\"" + QByteArray::number(h) + '.' + QByteArray::number(p)
                   + "\" OMSCHRIJVING=\"Paragraaf gevels en wanden\">\n";
            for (int r = 1; r <= 9; ++r)
                xml += "  <BEGROTINGSREGEL CODE=\"R" + QByteArray::number(r)
                       + "\" OMSCHRIJVING=\"Kalkzandsteen lijmwerk 100 mm, \xc3\xa9\xc3\xa9nsteens verband\""
                         " HOEVEELHEID=\"12.5\"/>\n";
            xml += " </BUNDELING>\n";
        }
        xml += "</BUNDELING>\n";
    }
    xml += "</BEGROTING></CUF>\n";
    return xml;
}

// Processor time of this thread: the machine running the benchmark may be
// shared, and waiting for a processor is not the search's cost.
double CpuNow()
{
    // Processor time of the calling thread in milliseconds: seconds × 1e3 plus nanoseconds / 1e6.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall time of the latest Millis call, in ms. Millis itself returns processor time, and main
// prints this value beside it only for the first search.
double wallOfLast = 0;

double Millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpu = CpuNow();
    timer.start();
    work();
    wallOfLast = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return CpuNow() - cpu;
}

// The vector is taken by value, so a copy is sorted. It returns the element at size/2: the middle
// one for 21 values, the upper of the two middle ones for 100. It must not be given an empty
// vector, and every call here passes 21 or 100 values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groot.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(Estimate());
    file.close();

    EstimateSession session(RegionalSettings::Dutch());
    session.SetCurrentFile(path);
    if (!session.RunPass(false))
        return 1;
    const EstimateTree& tree = session.LineTree();
    const std::vector<const TreeNode*> nodes = tree.DepthFirst();
    std::printf("nodes in the line tree: %zu\n", tree.NodeCount());

    TreeSearch search(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // The first search after a load also makes the upper-case index.
    const double first = Millis([&] { search.FindNext(tree, QStringLiteral("dakpan"), nullptr); });
    std::printf("first search after loading (index of all texts + full walk): %.1f ms processor, %.1f ms wall\n",
                first, wallOfLast);

    std::vector<double> miss, twoWords, last, chapter;
    // 21 rounds, an odd count, so each median is one measured value rather than an average of two.
    for (int i = 0; i < 21; ++i) {
        search.SetSearch();
        // "dakpan" occurs in no text, so this step walks the whole tree and returns no match.
        miss.push_back(Millis([&] { search.FindNext(tree, QStringLiteral("dakpan"), nullptr); }));
        search.SetSearch();
        twoWords.push_back(Millis([&] { search.FindNext(tree, QStringLiteral("lijmwerk dakpan"), nullptr); }));
        search.SetSearch();
        // "1000.10" is the code of the last paragraph written, so the walk passes nearly the whole
        // tree before matching.
        last.push_back(Millis([&] { search.FindNext(tree, QStringLiteral("1000.10"), nullptr); }));
        chapter.push_back(Millis([&] { search.FirstContaining(tree, QStringLiteral("1000.10 Paragraaf")); }));
    }
    std::printf("one step, no match, whole tree (median of 21): %.2f ms\n", Median(miss));
    std::printf("one step, two words, first in every line, second nowhere (median of 21): %.2f ms\n", Median(twoWords));
    std::printf("one step, match at the end of the tree (median of 21): %.2f ms\n", Median(last));
    std::printf("chapter tree steering to the last paragraph (median of 21): %.2f ms\n", Median(chapter));

    // Stepping from one match to the next.
    search.SetSearch();
    // Each step starts from the previous match. Since every line's description contains
    // "lijmwerk", a match is always close by, so this times short steps rather than full walks.
    const TreeNode* selected = nullptr;
    std::vector<double> step;
    for (int i = 0; i < 100; ++i)
        step.push_back(Millis([&] { selected = search.FindNext(tree, QStringLiteral("lijmwerk"), selected); }));
    std::printf("F3 from match to next match (median of 100): %.3f ms\n", Median(step));
    std::printf("figures are processor time of the searching thread; target: one step under 20 ms\n");
    return 0;
}
