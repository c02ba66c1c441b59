// Start-up as a user meets it: a whole process, from exec to its first turn of the event loop
// with the window shown, for Quelor on the shipped data against a bare Qt window in the same run.
// The program measures itself: each timed run starts this executable again in one of the two
// child modes below and waits for it to end.
#include "common/DataFiles.h"
#include "platform/Application.h"
#include "platform/QtDialogService.h"
#include "sheet/UnitQuelor.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* BareMode = "--fenetre-nue";
constexpr const char* QuelorMode = "--quelor";

// The shipped data beside a program path of its own, as build/bin holds it.
class ShippedFolder {
public:
    ShippedFolder()
    {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QUELOR_SOURCE_DIR) + "/data"))
            std::filesystem::copy_file(entry.path(), folder_.file(entry.path().filename().string()));
    }
    std::string program() const { return folder_.file("Quelor"); }

private:
    bench::ScratchFolder folder_;
};

int RunChild(int& argc, char** argv)
{
    const std::string mode = argv[1], program = argv[2];
    QApplication app(argc, argv);
    if (mode == BareMode) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Fichier"));
        window.show();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    platform::InitApplication(app, "Quelor 98");
    platform::QtDialogService dialogs;
    platform::SetDialogs(&dialogs);
    int code = 0;
    {
        TFormQuelor form(program, {});
        form.show();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        code = app.exec();
    }
    SetProgramDirectory({});
    return code;
}

void StartChild(benchmark::State& state, const char* mode)
{
    static const ShippedFolder folder;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string program = folder.program();
    for (auto _ : state) {
        char* argv[]
            = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            return;
        }
    }
}

void BM_StartBareWindow(benchmark::State& state) { StartChild(state, BareMode); }
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_StartQuelor(benchmark::State& state) { StartChild(state, QuelorMode); }
BENCHMARK(BM_StartQuelor)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && (std::strcmp(argv[1], BareMode) == 0 || std::strcmp(argv[1], QuelorMode) == 0))
        return RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
