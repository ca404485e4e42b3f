// velior-cli script --dither against velior-cli script on a 24-megapixel JPEG: dithering may add
// at most 10 % to the whole command (start, decode, logo, output). The two take turns in one run,
// so both meet the same machine load. The budget is held on the processor time the commands take
// (user and system): on a machine shared with other work, waiting for the processor makes the
// wall time vary by more than the whole difference; the wall times are shown beside it.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "measure.h"
#include "photo.h"

namespace velior {
namespace {

constexpr int kWidth = 6000;  // 24 megapixels
constexpr int kHeight = 4000;
constexpr int kRounds = 9;
constexpr double kBudget = 1.1;  // x script

struct Figures {
    double plainCpuMs = 0;
    double ditherCpuMs = 0;
    double plainWallMs = 0;
    double ditherWallMs = 0;
} figures;

void BM_ScriptDitherAgainstScript(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string photo = dir.filePath("photo.jpg").toStdString();
    if (!bench::WritePhotoJpeg(QString::fromStdString(photo), kWidth, kHeight)) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    const std::vector<std::string> plain{VELIOR_CLI_PATH, "script", photo};
    std::vector<std::string> dithered = plain;
    dithered.push_back("--dither");
    std::vector<double> plainCpu, ditherCpu, plainWall, ditherWall;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::ProgramRun plainRun = bench::RunTimedProgram(plain, "/dev/null");
            const bench::ProgramRun ditherRun = bench::RunTimedProgram(dithered, "/dev/null");
            if (plainRun.status != 0 || ditherRun.status != 0) {
                state.SkipWithError("velior-cli script failed");
                return;
            }
            plainCpu.push_back(plainRun.cpuMs);
            ditherCpu.push_back(ditherRun.cpuMs);
            plainWall.push_back(plainRun.wallMs);
            ditherWall.push_back(ditherRun.wallMs);
        }
        state.SetIterationTime(bench::Median(ditherWall) / 1000);
    }
    figures = {bench::Median(plainCpu), bench::Median(ditherCpu), bench::Median(plainWall), bench::Median(ditherWall)};
    state.counters["script_cpu_ms"] = figures.plainCpuMs;
    state.counters["dither_cpu_ms"] = figures.ditherCpuMs;
    state.counters["script_wall_ms"] = figures.plainWallMs;
    state.counters["dither_wall_ms"] = figures.ditherWallMs;
}
BENCHMARK(BM_ScriptDitherAgainstScript)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const velior::Figures& f = velior::figures;
    if (f.plainCpuMs <= 0) return 1;
    const double ratio = f.ditherCpuMs / f.plainCpuMs;
    const bool ok = ratio <= velior::kBudget;
    std::printf(
        "\nvelior-cli script на JPEG 24 МП, время процессора: %.1f мс, с --dither %.1f мс, отношение %.3f "
        "(бюджет %.1f)  %s\n",
        f.plainCpuMs, f.ditherCpuMs, ratio, velior::kBudget, ok ? "в бюджете" : "ПРЕВЫШЕН");
    std::printf("Общее время: %.1f мс, с --dither %.1f мс, отношение %.3f\n", f.plainWallMs, f.ditherWallMs,
                f.ditherWallMs / f.plainWallMs);
    return ok ? 0 : 1;
}
