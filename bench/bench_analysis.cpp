// "Controleer begroting" on a generated estimate of 100,000 lines (target:
// under 0.3 s once the file is open), and the comparison of two versions of
// it that differ in a few hundred lines (target: under 1 s, both files open).
// Prints the figures; asserts nothing.
//
//   bench-analysis [LINES]
#include "analysis/generated_estimate.h"
#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/analysis/estimate_compare.h"

#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <cstdlib>

using namespace ramiqo;

namespace {

// Wall clock and processor time of one step; on a busy machine the second
// says what the step itself costs.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart() {
        wall_.start();
        cpu_ = Cpu();
    }
    double Wall() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e9; }
    double Processor() const { return Cpu() - cpu_; }

private:
    static double Cpu() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    testing::GeneratorOptions options;
    options.lines = lines;
    options.tamper = [](const std::string& code, std::array<testing::Units, 6>& stated) {
        if (code == "12.3") stated[1] += 1;
    };
    const std::string xml = testing::GenerateEstimate(options);

    Stopwatch timer;
    auto document = CufDocument::FromBytes(xml);
    const double parse = timer.Wall();
    if (!document) {
        std::fprintf(stderr, "the generated estimate was refused\n");
        return 1;
    }

    timer.Restart();
    const SummedEstimate sums = SumEstimate(*document);
    const CheckReport report = CheckEstimate(sums);
    const QByteArray page = CheckReportPage(report, RegionalSettings::Dutch());
    const double check = timer.Wall(), checkProcessor = timer.Processor();

    std::printf("lines: %d (%zu nodes, %.1f MB)\n", lines, sums.nodes.size(), static_cast<double>(xml.size()) / 1e6);
    std::printf("open (parse only): %.3f s\n", parse);
    std::printf("check (sums, differences, report page): %.3f s wall, %.3f s processor (target < 0.3 s)\n", check,
                checkProcessor);
    std::printf("verdict: %s\n", VerdictText(report).toUtf8().constData());

    // A second version: every 500th line another quantity, every 997th gone.
    testing::GeneratorOptions revised = options;
    revised.editLine = [](int i, testing::GeneratedLine& line) {
        if (i % 500 == 0) line.quantityTenths += 10;
        return i % 997 != 0;
    };
    auto other = CufDocument::FromBytes(testing::GenerateEstimate(revised));
    if (!other) return 1;
    timer.Restart();
    const SummedEstimate oldSums = SumEstimate(*document);
    const SummedEstimate newSums = SumEstimate(*other);
    const Comparison comparison = CompareEstimates(oldSums, newSums, RegionalSettings::Dutch());
    const QByteArray comparisonPage = ComparisonPage(comparison, RegionalSettings::Dutch(), QStringLiteral("oud.xml"),
                                                     QStringLiteral("nieuw.xml"));
    std::printf("compare two versions (sums of both, matching, page): %.3f s wall, %.3f s processor (target < 1 s)\n",
                timer.Wall(), timer.Processor());
    std::printf("comparison: %s, page %.1f MB\n", ComparisonVerdict(comparison).toUtf8().constData(),
                static_cast<double>(comparisonPage.size()) / 1e6);
    return 0;
}
