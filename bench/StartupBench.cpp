// Start-up and memory in play, watched from outside: the program as built and a bare Qt
// window are each started, by turns, many times, with Qt's painting log on their standard error.
// A start ends at the first flush of the top-level window to the window system. The program is
// then played as a user plays it, through X events (xdotool): Ctrl+N starts a game and the mouse
// drags white's man on (4, 3) to (5, 4); its resident memory is read once that move has been
// shown. The bare window is given the same events. Each is played so at its designed size, and
// at a size that gives the game its largest board, 1200 pixels. At its designed size the game
// then opens «Сетевая игра...» by the keys, twice: the first opening loads the network module.
//
//   zarvel_startup [--runs=N]        (on an X display)
#include "Table.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

struct TSample {
    double Launch = 0;   // nanoseconds from starting the process to its first frame
    double InUseRss = 0; // kilobytes resident once in use
    double Surface = 0;  // kilobytes of the board's retained picture, 4 bytes a pixel
    // Nanoseconds from Return on «Сетевая игра...» to the dialog's first frame, the first time
    // and the second; the game at its designed size only.
    double FirstNetwork = 0;
    double SecondNetwork = 0;
};

// The window's size that gives the game its 1200-pixel board: the board's panel 1216 pixels
// high under the menu bar, and as wide beside the side panel.
constexpr int LargeWidth = 1420, LargeHeight = 1250, LargeSide = 1200;

// The log of a running program, read a line at a time.
class TLog {
public:
    explicit TLog(int Fd) : Fd(Fd) {}
    ~TLog() { close(Fd); }
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // The next line, or nothing if none came within Wait or the program closed its end.
    std::optional<std::string> Next(std::chrono::milliseconds Wait) {
        const auto Deadline = TClock::now() + Wait;
        for (;;) {
            if (const auto End = Buffer.find('\n'); End != std::string::npos) {
                std::string Line = Buffer.substr(0, End);
                Buffer.erase(0, End + 1);
                return Line;
            }
            const auto Left =
                std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now());
            pollfd Wait{Fd, POLLIN, 0};
            char Chunk[4096];
            if (Left.count() <= 0 || poll(&Wait, 1, int(Left.count())) <= 0)
                return std::nullopt;
            const ssize_t Got = read(Fd, Chunk, sizeof Chunk);
            if (Got <= 0)
                return std::nullopt;
            Buffer.append(Chunk, std::size_t(Got));
        }
    }
    // Reads until a line contains What; false if none does within Wait.
    bool Until(const std::string& What, std::chrono::milliseconds Wait) {
        const auto Deadline = TClock::now() + Wait;
        while (TClock::now() < Deadline)
            if (const auto Line = Next(std::chrono::duration_cast<std::chrono::milliseconds>(
                    Deadline - TClock::now()));
                Line && Line->find(What) != std::string::npos)
                return true;
        return false;
    }
    // Reads until no line has come for a fifth of a second.
    void Quiet() {
        while (Next(std::chrono::milliseconds(200))) {
        }
    }

private:
    int Fd;
    std::string Buffer;
};

long ResidentKilobytes(pid_t Pid) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmRSS:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

// Runs xdotool with Arguments and returns the first line it prints.
std::string Xdotool(const std::string& Arguments) {
    std::string Line;
    if (FILE* Out = popen(("xdotool " + Arguments + " 2>/dev/null").c_str(), "r")) {
        char Text[256];
        if (std::fgets(Text, sizeof Text, Out))
            Line = Text;
        pclose(Out);
    }
    return Line.substr(0, Line.find('\n'));
}

// The board's side and its place in the window: "Marking QRegion(0,0 536x536) of
// TVisualChessBoard(…) as needing flush in … at offset QPoint(8,26)".
struct TBoard {
    int Side = 0, Left = 0, Top = 0;
};
std::optional<TBoard> BoardIn(const std::string& Line) {
    static const std::regex Marking(
        R"(QRegion\(0,0 (\d+)x\d+\) of TVisualChessBoard.*needing flush.*offset QPoint\((\d+),(\d+)\))");
    std::smatch M;
    if (!std::regex_search(Line, M, Marking))
        return std::nullopt;
    return TBoard{std::stoi(M[1]), std::stoi(M[2]), std::stoi(M[3])};
}

// Ctrl+N, then (4, 3) dragged to (5, 4) on the board's place, each step awaited: in the game
// until its board has taken it, in the bare window until its log is quiet. Large, the window is
// made LargeWidth × LargeHeight first, and the game's board found anew. The resident memory at
// the end, or nothing.
std::optional<double> PlayAMove(pid_t Child, TLog& Log, const std::string& Window, TBoard& Board,
                                bool Game, bool Large) {
    Log.Quiet();
    if (Large) {
        Xdotool("windowsize --sync " + Window + ' ' + std::to_string(LargeWidth) + ' ' +
                std::to_string(LargeHeight));
        const auto Deadline = TClock::now() + std::chrono::seconds(5);
        while (Game && Board.Side != LargeSide) {
            const auto Line = Log.Next(std::chrono::milliseconds(200));
            if (Line)
                if (const auto B = BoardIn(*Line))
                    Board = *B;
            if (TClock::now() > Deadline)
                return std::nullopt;
        }
        Log.Quiet();
    }
    const int Cell = Board.Side / 8;
    const auto At = [&](int Col, int Row) {
        return std::to_string(Board.Left + (Col - 1) * Cell + Cell / 2) + ' ' +
               std::to_string(Board.Top + (8 - Row) * Cell + Cell / 2);
    };
    for (const std::string& Step :
         {"windowfocus --sync " + Window + " key ctrl+n",
          "mousemove --window " + Window + ' ' + At(4, 3) + " mousedown 1",
          "mousemove --window " + Window + ' ' + At(5, 4) + " mouseup 1"}) {
        Xdotool(Step);
        if (Game && !Log.Until("VisualBoard\") dirty", std::chrono::seconds(5)))
            return std::nullopt;
        Log.Quiet();
    }
    return double(ResidentKilobytes(Child));
}

// «Игра» → «Сетевая игра...» by the keys (Alt to the menu bar, Right to «Игра», Down into it and
// to its fourth item), timed from Return to the dialog's first frame; Escape closes the dialog.
std::optional<double> OpenNetworkGame(TLog& Log) {
    for (const char* Keys : {"key alt", "key Right", "key Down", "key Down Down Down"}) {
        Xdotool(Keys);
        Log.Quiet();
    }
    const auto Start = TClock::now();
    Xdotool("key --delay 0 Return");
    const auto Deadline = Start + std::chrono::seconds(5);
    for (;;) {
        const auto Line = Log.Next(std::chrono::milliseconds(200));
        if (Line && Line->rfind("qt.widgets.painting: Flushing QRegion", 0) == 0 &&
            Line->find("name=\"fmNetworkGame\")") != std::string::npos)
            break;
        if (TClock::now() > Deadline)
            return std::nullopt;
    }
    const double Took = std::chrono::duration<double, std::nano>(TClock::now() - Start).count();
    Log.Quiet();
    Xdotool("key Escape");
    Log.Quiet();
    return Took;
}

// Starts the program, waits for its first frame, plays a move (and the game at its designed
// size opens the network game twice), and ends it; nothing if it failed on the way. Board is
// where the game's board was seen last, where the bare window is played too.
std::optional<TSample> Launch(const char* Path, bool Game, bool Large, TBoard& Board) {
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    char* Argv[] = {const_cast<char*>(Path), nullptr};
    pid_t Child = 0;
    const auto Start = TClock::now();
    const int Failed = posix_spawn(&Child, Path, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    TLog Log(Pipe[0]);
    if (Failed != 0)
        return std::nullopt;

    std::optional<TSample> S;
    for (auto Line = Log.Next(std::chrono::seconds(10)); Line;
         Line = Log.Next(std::chrono::seconds(10))) {
        if (Game)
            if (const auto B = BoardIn(*Line))
                Board = *B;
        if (Line->find("Flushing top level") == std::string::npos)
            continue;
        TSample Sample;
        Sample.Launch = std::chrono::duration<double, std::nano>(TClock::now() - Start).count();
        const std::string Window =
            Xdotool("search --sync --onlyvisible --pid " + std::to_string(Child));
        if (Window.empty())
            break;
        const auto Rss = PlayAMove(Child, Log, Window, Board, Game, Large);
        if (!Rss)
            break;
        Sample.InUseRss = *Rss;
        Sample.Surface = Game ? Board.Side * Board.Side * 4 / 1024.0 : 0;
        if (Game && !Large) {
            const auto First = OpenNetworkGame(Log);
            const auto Second = First ? OpenNetworkGame(Log) : std::nullopt;
            if (!Second)
                break;
            Sample.FirstNetwork = *First;
            Sample.SecondNetwork = *Second;
        }
        S = Sample;
        break;
    }
    kill(Child, SIGKILL);
    int Status = 0;
    waitpid(Child, &Status, 0);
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
    return TTable::Number(Kilobytes / 1024, 1) + " MiB";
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
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "%s: the programs are played through X events: set DISPLAY\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_LOGGING_RULES", "qt.widgets.painting=true", 1);
    unsetenv("QT_QPA_PLATFORM");

    const char* const Programs[2] = {ZARVEL_PROGRAM, ZARVEL_BARE_WINDOW};
    // [large][which]: at the designed size and at the 1200-pixel board's, the game and the bare
    // window.
    std::vector<TSample> Samples[2][2];
    TBoard Boards[2] = {{536, 8, 26}, {536, 8, 26}};
    for (int Large = 0; Large < 2; ++Large) {
        // One start of each first, so that both find their libraries in the page cache.
        for (int Which = 0; Which < 2; ++Which)
            (void)Launch(Programs[Which], Which == 0, Large, Boards[Large]);
        for (int Run = 0; Run < Runs; ++Run)
            for (int k = 0; k < 2; ++k) {
                const int Which = (Run + k) % 2; // by turns, so that neither always goes first
                if (const auto S = Launch(Programs[Which], Which == 0, Large, Boards[Large]))
                    Samples[Large][Which].push_back(*S);
                else
                    std::fprintf(stderr,
                                 "%s did not show its first frame, its move or its network "
                                 "dialog\n",
                                 Programs[Which]);
            }
        if (Samples[Large][0].empty() || Samples[Large][1].empty())
            return 1;
    }

    TTable Table("Start-up and footprint (" + std::to_string(Runs) +
                 (Runs == 1 ? " start of each, " : " starts of each, medians, ") + "xcb on " +
                 std::getenv("DISPLAY") +
                 "); baseline: a bare Qt window of the same size with a menu bar and a 536-pixel "
                 "board");
    // What the user waits for, launch to a window to play in: the game's board, panel and fonts
    // may add 5 % to a bare window's.
    const double Real = Median(Samples[0][0], &TSample::Launch);
    const double Bare = Median(Samples[0][1], &TSample::Launch);
    Table.AddRatio("Start-up, launch to the first frame flushed", Real, "bare window", Bare,
                   Real / Bare, 1.05);
    // Both in use: the board's surface is the one large thing the program adds.
    for (int Large = 0; Large < 2; ++Large) {
        const double InUse = Median(Samples[Large][0], &TSample::InUseRss);
        const double BareInUse = Median(Samples[Large][1], &TSample::InUseRss);
        const double Surface = Median(Samples[Large][0], &TSample::Surface);
        const double Allowed = Large ? 3 : 2.5;
        Table.Add(std::string("Resident memory once a game has started and a move has been shown") +
                      (Large ? ", the window made " + std::to_string(LargeWidth) + " × " +
                                   std::to_string(LargeHeight) + " for the 1200-pixel board"
                             : ""),
                  Megabytes(InUse), "bare window, given the same events: " + Megabytes(BareInUse),
                  (InUse >= BareInUse ? "+" : "") + Megabytes(InUse - BareInUse),
                  "≤ bare + the board's surface (" + Megabytes(Surface) + ") + " +
                      TTable::Number(Allowed, 1) + " MiB",
                  InUse <= BareInUse + Surface + Allowed * 1024);
    }
    // The network module and Qt Network are loaded at the first opening; a frame at 60 Hz is
    // the most it may hold the dialog up.
    const double First = Median(Samples[0][0], &TSample::FirstNetwork);
    const double Second = Median(Samples[0][0], &TSample::SecondNetwork);
    Table.Add("The first «Сетевая игра...», Return on the item to the dialog's first frame flushed",
              TTable::Time(First), "the second opening: " + TTable::Time(Second),
              TTable::Number(First / Second, 2), "≤ 16.7 ms, a frame at 60 Hz", First <= 16.7e6);
    Table.Print();
    return 0;
}
