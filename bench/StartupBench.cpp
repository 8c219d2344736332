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
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TSample {
    double Launch; // nanoseconds from starting the process to its first frame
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
    std::string Frame;
    long long FrameAt = 0;
    if (!(In >> Frame >> FrameAt) || Frame != "frame")
        return std::nullopt;
    TSample S{double(FrameAt - Start)};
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
    // What the user waits for, launch to a window to play in; the game's board, panel and fonts
    // may add 15 % to a bare window's.
    const double Real = Median(Samples[0], &TSample::Launch);
    const double Bare = Median(Samples[1], &TSample::Launch);
    Table.AddRatio("Start-up, launch to the first painted frame", Real, "bare window", Bare,
                   Real / Bare, 1.15);
    // Both in use: the board's surface is the one large thing the program adds.
    const double InUse = Median(Samples[0], &TSample::InUseRss);
    const double BareInUse = Median(Samples[1], &TSample::InUseRss);
    const double Surface = Median(Samples[0], &TSample::Surface) / 1024;
    Table.Add("Resident memory after a game has started and a move has been made",
              InUse > 0 ? Megabytes(InUse) : "not reported",
              "bare window, idle after its first frame: " + Megabytes(BareInUse),
              (InUse >= BareInUse ? "+" : "") + Megabytes(InUse - BareInUse),
              "≤ bare + the board's surface (" + Megabytes(Surface) + ") + 2 MB",
              InUse > 0 && InUse <= BareInUse + Surface + 2 * 1024);
    Table.Print();
    return 0;
}
