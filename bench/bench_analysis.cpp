// "Controleer begroting" on a generated estimate of 100,000 lines (target:
// under 0.3 s once the file is open). Prints the figures; asserts nothing.
//
//   bench-analysis [LINES]
#include "analysis/generated_estimate.h"
#include "estimate_viewer/analysis/estimate_check.h"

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

    return 0;
}
