// The cost of a start, as whole processes measured side by side in one run: a headless
// picker run, --version, and the trivial program that reads the same APPMGR.DAT. Each is
// started many times; the minimum and the median of wall and CPU time are printed, with the
// shared objects each loads.
//   bench_start [--drive DIR] [--keys SCRIPT] [--runs N] [--binary GLYFKEEP]
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace
{

struct Sample {
    double wallMs, cpuMs;
};

// One run without a shell, its output thrown away; the wall and CPU time it took.
Sample RunOnce(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_start: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    struct rusage usage {
    };
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return {std::chrono::duration<double, std::milli>(end - start).count(), cpu};
}

// The shared objects the dynamic loader maps for a binary at start.
int SharedObjects(const std::string& binary)
{
    std::string command = "ldd '" + binary + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        count += std::string(line).find("=>") != std::string::npos ||
                 std::string(line).find("ld-linux") != std::string::npos;
    pclose(pipe);
    return count;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double minWall, medianWall, minCpu, medianCpu;
};

Figures Measure(const std::vector<std::string>& args, int runs)
{
    std::vector<double> wall, cpu;
    RunOnce(args); // the files into the page cache
    for (int i = 0; i < runs; ++i) {
        Sample s = RunOnce(args);
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    return {*std::min_element(wall.begin(), wall.end()), Median(wall),
            *std::min_element(cpu.begin(), cpu.end()), Median(cpu)};
}

} // namespace

int main(int argc, char** argv)
{
    fs::path self = fs::read_symlink("/proc/self/exe");
    std::string binary = (self.parent_path().parent_path() / "glyfkeep").string();
    std::string trivial = (self.parent_path() / "trivial_read").string();
    fs::path drive = GLYFKEEP_SAMPLE_DRIVE;
    std::string keys = "Down Down Down Esc";
    int runs = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--drive")
            drive = value;
        else if (option == "--keys")
            keys = value;
        else if (option == "--runs")
            runs = std::max(1, std::atoi(value.c_str()));
        else if (option == "--binary")
            binary = value;
    }
    // A copy of the drive, so that a script that saves leaves the user's drive alone.
    fs::path copy = fs::temp_directory_path() / ("glyfkeep-bench-" + std::to_string(getpid()));
    fs::copy(drive, copy, fs::copy_options::recursive);
    fs::path appmgr = copy / "_DAT" / "APPMGR.DAT";

    struct Row {
        const char* what;
        std::vector<std::string> args;
        std::string binary;
    } rows[] = {
        {"trivial C++ program reading APPMGR.DAT", {trivial, appmgr.string()}, trivial},
        {"glyfkeep headless run",
         {binary, "--headless", "--quiet", "--drive-c", copy.string(), "--keys", keys},
         binary},
        {"glyfkeep --version", {binary, "--version"}, binary},
    };
    std::printf("%d runs each; keys \"%s\" on %s\n", runs, keys.c_str(), drive.c_str());
    std::printf("%-40s %9s %9s %9s %9s %8s\n", "", "min ms", "median ms", "min CPU", "med CPU",
                "objects");
    Figures base{};
    for (const Row& row : rows) {
        Figures f = Measure(row.args, runs);
        if (row.args[0] == trivial)
            base = f;
        std::printf("%-40s %9.2f %9.2f %9.2f %9.2f %8d\n", row.what, f.minWall, f.medianWall,
                    f.minCpu, f.medianCpu, SharedObjects(row.binary));
        if (row.args[0] != trivial)
            std::printf("%-40s %9.2fx %8.2fx\n", "  against the trivial program (wall)",
                        f.minWall / base.minWall, f.medianWall / base.medianWall);
    }
    fs::remove_all(copy);
    return 0;
}
