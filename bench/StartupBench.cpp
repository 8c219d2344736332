// Start-up and footprint: the real program (its own main, with a hook that reports the first
// painted frame, then starts a game and makes a move) and a bare Qt window are each started as
// processes, by turns, many times; the table compares their medians.
//
//   zarvel_startup [--runs=N]
#include "FirstFrame.h"
#include "Table.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TSample {
    double Launch; // nanoseconds from starting the process to its first frame
    double Main;   // from its main to its first frame
    double Rss;    // kilobytes resident then
    std::set<std::string> Gl;
    // Kilobytes resident once in use: for the program, a game started and a move painted; for
    // the bare window, its loop gone idle after the first frame.
    double InUseRss = 0;
    double Surface = 0; // bytes of the board view's retained picture
};

// Starts the program, reads its report to the end, and waits for it to end; nothing if it fails
// to report its first frame within ten seconds.
std::optional<TSample> Launch(const char* Path) {
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    // The toolkit's notices would only clutter the table.
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* Argv[] = {const_cast<char*>(Path), nullptr};
    pid_t Child = 0;
    const long long Start = MonotonicNow();
    const int Failed = posix_spawn(&Child, Path, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Failed != 0) {
        close(Pipe[0]);
        return std::nullopt;
    }
    std::string Report;
    pollfd Wait{Pipe[0], POLLIN, 0};
    while (poll(&Wait, 1, 10000) > 0) {
        char Buffer[512];
        const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
        if (Got <= 0)
            break;
        Report.append(Buffer, std::size_t(Got));
    }
    close(Pipe[0]);
    kill(Child, SIGKILL); // one that has stopped talking but not ended
    int Status = 0;
    waitpid(Child, &Status, 0);

    std::istringstream In(Report);
    std::string Frame, Main, Rss, Gl;
    long long FrameAt = 0, MainAt = 0;
    long Kilobytes = 0;
    std::string Libraries;
    if (!(In >> Frame >> FrameAt >> Main >> MainAt >> Rss >> Kilobytes >> Gl >> Libraries) ||
        Frame != "frame")
        return std::nullopt;
    TSample S{double(FrameAt - Start), double(FrameAt - MainAt), double(Kilobytes), {}};
    std::istringstream Names(Libraries);
    for (std::string Name; std::getline(Names, Name, ',');)
        if (Name != "-")
            S.Gl.insert(Name);
    std::string InUse, RssWord, SurfaceWord;
    double InUseRss = 0, Surface = 0;
    if (In >> InUse >> RssWord >> InUseRss >> SurfaceWord >> Surface && InUse == "in-use") {
        S.InUseRss = InUseRss;
        S.Surface = Surface;
    }
    return S;
}

// The two programs start by turns, which Google Benchmark's repetitions would not do; hence a
// median of our own.
double Median(const std::vector<TSample>& Samples, double TSample::*Field) {
    std::vector<double> V;
    for (const TSample& S : Samples)
        V.push_back(S.*Field);
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

// The libraries that only dispatch OpenGL calls to an implementation; libQt6Gui links them, so
// every Qt program maps them, but none of them loads a driver by itself.
bool Dispatcher(const std::string& Name) {
    for (const char* D :
         {"libGL.so", "libEGL.so", "libOpenGL.so", "libGLX.so", "libGLdispatch.so", "libGLESv2.so"})
        if (Name.rfind(D, 0) == 0)
            return true;
    return false;
}

std::string Join(const std::set<std::string>& Names) {
    std::string Text;
    for (const std::string& N : Names)
        Text += (Text.empty() ? "" : ", ") + N;
    return Text.empty() ? "none" : Text;
}

std::string Megabytes(double Kilobytes) {
    return TTable::Number(Kilobytes / 1024, 1) + " MB";
}

} // namespace

int main(int argc, char** argv) {
    int Runs = 21;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0 && std::atoi(argv[i] + 7) > 0) {
            Runs = std::atoi(argv[i] + 7);
        } else {
            std::fprintf(stderr, "usage: %s [--runs=N]\n", argv[0]);
            return 2;
        }
    }
    // Without a display the programs draw offscreen; the table says which platform it was.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string Platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM")
                                 : std::getenv("WAYLAND_DISPLAY")
                                     ? "wayland"
                                     : std::string("xcb on ") + std::getenv("DISPLAY");

    const char* const Programs[2] = {ZARVEL_FIRST_FRAME, ZARVEL_BARE_WINDOW};
    std::vector<TSample> Samples[2];
    // One start of each first, so that both find their libraries in the page cache.
    for (const char* P : Programs)
        (void)Launch(P);
    for (int Run = 0; Run < Runs; ++Run)
        for (int k = 0; k < 2; ++k) {
            const int Which = (Run + k) % 2; // by turns, so that neither always goes first
            if (const auto S = Launch(Programs[Which]))
                Samples[Which].push_back(*S);
            else
                std::fprintf(stderr, "%s did not report its first frame\n", Programs[Which]);
        }
    if (Samples[0].empty() || Samples[1].empty())
        return 1;

    TTable Table("Start-up and footprint (" + std::to_string(Runs) +
                 (Runs == 1 ? " start of each, " : " starts of each, medians, ") + Platform +
                 "); baseline: a bare Qt window with a menu bar and a 536-pixel board");
    for (const auto& [Figure, Field] :
         {std::pair{"Start-up, launch to the first painted frame", &TSample::Launch},
          std::pair{"Start-up, main to the first painted frame", &TSample::Main}}) {
        const double Real = Median(Samples[0], Field);
        const double Bare = Median(Samples[1], Field);
        Table.AddRatio(Figure, Real, "bare window", Bare, Real / Bare, 1.15);
    }
    const double Rss = Median(Samples[0], &TSample::Rss);
    const double BareRss = Median(Samples[1], &TSample::Rss);
    Table.Add("Resident memory at the first frame", Megabytes(Rss),
              "bare window: " + Megabytes(BareRss),
              (Rss >= BareRss ? "+" : "") + Megabytes(Rss - BareRss), "", {});
    // Both in use: the board's surface is the one large thing the program adds.
    const double InUse = Median(Samples[0], &TSample::InUseRss);
    const double BareInUse = Median(Samples[1], &TSample::InUseRss);
    const double Surface = Median(Samples[0], &TSample::Surface) / 1024;
    if (InUse > 0 && BareInUse > 0)
        Table.Add("Resident memory after a game has started and a move has been made",
                  Megabytes(InUse),
                  "bare window, idle after its first frame: " + Megabytes(BareInUse),
                  (InUse >= BareInUse ? "+" : "") + Megabytes(InUse - BareInUse),
                  "≤ bare + the board's surface (" + Megabytes(Surface) + ") + 2 MB",
                  InUse <= BareInUse + Surface + 2 * 1024);
    else
        Table.Add("Resident memory after a game has started and a move has been made",
                  "not reported", "", "", "", false);
    std::set<std::string> Beyond, Shared;
    for (const std::string& Name : Samples[0].front().Gl)
        (Samples[1].front().Gl.count(Name) ? Shared : Beyond).insert(Name);
    std::set<std::string> Implementations;
    for (const std::string& Name : Samples[0].front().Gl)
        if (!Dispatcher(Name))
            Implementations.insert(Name);
    Table.Add("OpenGL implementation mapped (Mesa, a DRI driver, libglapi)", Join(Implementations),
              "", "", "none", Implementations.empty());
    Table.Add("OpenGL libraries mapped beyond the bare window's", Join(Beyond),
              "bare window: " + Join(Samples[1].front().Gl), "", "none", Beyond.empty());
    Table.Print();
    return 0;
}
