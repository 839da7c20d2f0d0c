// Whole processes measured side by side in one run, each started many times; the minimum
// and the median of wall and CPU time are printed, with the shared objects each loads.
//   bench_start [--drive DIR] [--keys SCRIPT] [--runs N] [--binary GLYFKEEP]
//       a headless picker run and --version against the trivial program that reads the
//       same APPMGR.DAT
//   bench_start --workshop [--runs N] [--binary GLYFKEEP]
//       glyfkeep sheet and export --format png of a full APPMGR.DAT (38 entries, 22
//       records) against ImageMagick's montage of the same 22 icons as PBM files and the
//       trivial program reading the file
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
#include <functional>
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

Figures Measure(const std::vector<std::string>& args, int runs, const std::function<void()>& before)
{
    std::vector<double> wall, cpu;
    if (before)
        before();
    RunOnce(args); // the files into the page cache
    for (int i = 0; i < runs; ++i) {
        if (before)
            before(); // outside the time taken
        Sample s = RunOnce(args);
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    return {*std::min_element(wall.begin(), wall.end()), Median(wall),
            *std::min_element(cpu.begin(), cpu.end()), Median(cpu)};
}

} // namespace

struct Row {
    std::string what;
    std::vector<std::string> args;
    std::string binary;
    std::function<void()> before = nullptr; // made ready before each run, untimed
};

// Prints the rows' figures, each against the first row's.
void Table(const std::vector<Row>& rows, int runs)
{
    std::printf("%-52s %9s %9s %9s %9s %8s\n", "", "min ms", "median ms", "min CPU", "med CPU",
                "objects");
    Figures base{};
    for (size_t i = 0; i < rows.size(); ++i) {
        Figures f = Measure(rows[i].args, runs, rows[i].before);
        if (i == 0)
            base = f;
        std::printf("%-52s %9.2f %9.2f %9.2f %9.2f %8d\n", rows[i].what.c_str(), f.minWall,
                    f.medianWall, f.minCpu, f.medianCpu, SharedObjects(rows[i].binary));
        if (i > 0)
            std::printf("%-52s %9.2fx %8.2fx\n",
                        ("  against " + rows[0].what).substr(0, 52).c_str(),
                        f.minWall / base.minWall, f.medianWall / base.medianWall);
    }
}

// A full APPMGR.DAT packed from 22 icons of our own (PBM files, kept for montage) and 38
// entries, in folder; the path of the file.
fs::path FullAppmgr(const std::string& binary, const fs::path& folder)
{
    std::ofstream manifest(folder / "full.manifest");
    for (int i = 0; i < 38; ++i) {
        if (i < 22) {
            fs::path pbm = folder / ("icon" + std::to_string(i) + ".pbm");
            std::ofstream out(pbm, std::ios::binary);
            out << "P4\n44 32\n";
            for (int b = 0; b < 6 * 32; ++b)
                out.put((char)(b % 6 == 5 ? (b * 7 + i) & 0xF0 : b * 7 + i * 13));
            manifest << "App &" << i << " | C:\\APP" << i << ".EXE | " << pbm.string() << "\n";
        } else {
            manifest << "Built &" << i << " | | " << (i % 21) << "\n";
        }
    }
    manifest.close();
    fs::path file = folder / "APPMGR.DAT";
    std::string command = "'" + binary + "' pack '" + (folder / "full.manifest").string() +
                          "' -o '" + file.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_start: cannot pack %s\n", file.c_str());
        std::exit(1);
    }
    return file;
}

// What the command line asks: which binaries, which drive and keys, how many runs.
struct BenchOptions {
    std::string binary, trivial;
    fs::path drive = GLYFKEEP_SAMPLE_DRIVE;
    std::string keys = "Down Down Down Esc";
    int runs = 200;
    bool workshop = false;
};

BenchOptions ParseBenchOptions(int argc, char** argv)
{
    BenchOptions o;
    fs::path self = fs::read_symlink("/proc/self/exe");
    o.binary = (self.parent_path().parent_path() / "glyfkeep").string();
    o.trivial = (self.parent_path() / "trivial_read").string();
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--workshop") {
            o.workshop = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        std::string option = argv[i], value = argv[++i];
        if (option == "--drive")
            o.drive = value;
        else if (option == "--keys")
            o.keys = value;
        else if (option == "--runs")
            o.runs = std::max(1, std::atoi(value.c_str()));
        else if (option == "--binary")
            o.binary = value;
    }
    return o;
}

// The workshop's commands on a full APPMGR.DAT made in copy, against montage and the
// trivial program.
void WorkshopTable(const BenchOptions& o, const fs::path& copy)
{
    fs::path file = FullAppmgr(o.binary, copy);
    std::vector<std::string> montage{"/usr/bin/montage"};
    for (int i = 0; i < 22; ++i)
        montage.push_back((copy / ("icon" + std::to_string(i) + ".pbm")).string());
    montage.insert(montage.end(),
                   {"-tile", "6x", "-geometry", "+4+4", (copy / "montage.png").string()});
    std::printf("%d runs each; a full APPMGR.DAT (38 entries, 22 icon records)\n", o.runs);
    Table({{"trivial C++ program reading APPMGR.DAT", {o.trivial, file.string()}, o.trivial},
           {"glyfkeep sheet",
            {o.binary, "sheet", file.string(), "-o", (copy / "sheet.png").string(), "--force"},
            o.binary},
           {"glyfkeep export --format png (38 new files)",
            {o.binary, "export", file.string(), "-o", (copy / "out").string(), "--format", "png"},
            o.binary,
            [&] { fs::remove_all(copy / "out"); }},
           {"ImageMagick montage of the 22 PBM icons", montage, montage[0]}},
          o.runs);
}

// A headless picker run on the drive's copy and --version, against the trivial program.
void PickerTable(const BenchOptions& o, const fs::path& copy)
{
    fs::path appmgr = copy / "_DAT" / "APPMGR.DAT";
    std::printf("%d runs each; keys \"%s\" on %s\n", o.runs, o.keys.c_str(), o.drive.c_str());
    Table({{"trivial C++ program reading APPMGR.DAT", {o.trivial, appmgr.string()}, o.trivial},
           {"glyfkeep headless run",
            {o.binary, "--headless", "--quiet", "--drive-c", copy.string(), "--keys", o.keys},
            o.binary},
           {"glyfkeep --version", {o.binary, "--version"}, o.binary}},
          o.runs);
}

int main(int argc, char** argv)
{
    BenchOptions options = ParseBenchOptions(argc, argv);
    // A copy of the drive, so that a script that saves leaves the user's drive alone.
    fs::path copy = fs::temp_directory_path() / ("glyfkeep-bench-" + std::to_string(getpid()));
    fs::copy(options.drive, copy, fs::copy_options::recursive);
    if (options.workshop)
        WorkshopTable(options, copy);
    else
        PickerTable(options, copy);
    fs::remove_all(copy);
    return 0;
}
