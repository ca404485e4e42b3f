// Bombs and giant files through velior-cli script, each in a process of its own: the time to its
// refusal (budget 1 s) and the process's resident peak (budget 200 MB), beside the same figures
// for a small PNG, the start-up every command pays. Also what an SVG costs velior-cli in start-up:
// the offscreen application object it makes only for SVG pictures.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "measure.h"
#include "tests/picture/hostile_pictures.h"

namespace velior {
namespace {

constexpr double kTimeBudgetMs = 1000;
constexpr double kMemoryBudgetMb = 200;
constexpr int kRounds = 5;

struct Row {
    std::string name;
    double wallMs = 0;
    double peakMb = 0;
    int status = -1;
};

std::vector<Row>& Rows()
{
    static std::vector<Row> rows;
    return rows;
}

Row Measure(const std::string& name, const std::string& path)
{
    std::vector<double> wall, peak;
    int status = -1;
    for (int round = 0; round < kRounds; ++round) {
        const bench::ProgramRun run = bench::RunTimedProgram({VELIOR_CLI_PATH, "script", path}, "/dev/null", "/dev/null");
        wall.push_back(run.wallMs);
        peak.push_back(static_cast<double>(run.peakKb) / 1024);
        status = run.status;
    }
    return {name, bench::Median(wall), bench::Median(peak), status};
}

void BM_HostilePicturesRefused(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    for (auto _ : state) {
        QImage small(192, 200, QImage::Format_RGB32);
        small.fill(Qt::white);
        small.save(dir.filePath("small.png"));
        Rows().push_back(Measure("small PNG (accepted)", dir.filePath("small.png").toStdString()));
        const std::string svg = (folder / "text.svg").string();
        std::FILE* out = std::fopen(svg.c_str(), "w");
        std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"200\">"
                   "<text x=\"10\" y=\"80\" font-size=\"60\">Shop</text></svg>",
                   out);
        std::fclose(out);
        Rows().push_back(Measure("SVG with text (accepted)", svg));
        for (const test::HostilePicture& hostile : test::HostilePictures()) {
            const std::filesystem::path path = test::MakeHostilePicture(hostile, folder);
            Rows().push_back(Measure(hostile.name, path.string()));
            std::filesystem::remove(path);
        }
    }
}
BENCHMARK(BM_HostilePicturesRefused)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool withinBudget = true;
    std::printf("\nvelior-cli script, медиана из %d запусков (бюджет отказа: %.0f мс, %.0f МБ):\n", velior::kRounds,
                velior::kTimeBudgetMs, velior::kMemoryBudgetMb);
    for (const velior::Row& row : velior::Rows()) {
        const bool refused = row.status == 2;
        const bool ok = !refused || (row.wallMs < velior::kTimeBudgetMs && row.peakMb < velior::kMemoryBudgetMb);
        withinBudget = withinBudget && ok;
        std::printf("  %-48s код %d  %7.1f мс  %6.1f МБ  %s\n", row.name.c_str(), row.status, row.wallMs, row.peakMb,
                    ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    return withinBudget ? 0 : 1;
}
