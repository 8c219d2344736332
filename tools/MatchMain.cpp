// match [-j THREADS] [-n OPENINGS] A B [A B ...]: plays each pair of engine settings against
// each other from OPENINGS positions (spread over the positions three turns from the start),
// each opening with both colours, and prints the score table. A setting is a level (novice,
// amateur, master), greedy (one turn deep, captures played out) or depthN (N turns, no clock),
// changed if need be by :depth=N, :margin=N or :miss=N. Master plays with its endgame tables.
// A game is drawn after 30 plies with no capture and no man's move; a draw is half a point.
#include "Match.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::optional<TSearchLimits> BaseSettingOf(const std::string& Name) {
    if (Name == "novice")
        return LimitsOf(TLevel::Novice);
    if (Name == "amateur")
        return LimitsOf(TLevel::Amateur);
    if (Name == "master")
        return LimitsOf(TLevel::Master);
    if (Name == "greedy")
        return GreedyLimits();
    if (Name.rfind("depth", 0) == 0 && Name.size() > 5) {
        const int Depth = std::atoi(Name.c_str() + 5);
        if (Depth >= 1 && Depth <= 60)
            return TSearchLimits{.MaxDepth = Depth, .TableBits = 20};
    }
    return std::nullopt;
}

struct TSetting {
    TSearchLimits Limits;
    bool Endgames = false;
};

// A setting may be changed by ":depth=N", ":margin=N", ":miss=N" after its name.
std::optional<TSetting> SettingOf(const std::string& Text) {
    const std::string Name = Text.substr(0, Text.find(':'));
    std::optional<TSearchLimits> Limits = BaseSettingOf(Name);
    for (std::size_t At = Text.find(':'); Limits && At != std::string::npos;
         At = Text.find(':', At + 1)) {
        const std::string Change = Text.substr(At + 1, Text.find(':', At + 1) - At - 1);
        const std::size_t Equals = Change.find('=');
        const int Value = Equals == std::string::npos ? -1 : std::atoi(Change.c_str() + Equals + 1);
        const std::string Key = Change.substr(0, Equals);
        if (Key == "depth" && Value >= 1 && Value <= 60)
            Limits->MaxDepth = Value;
        else if (Key == "margin" && Value >= 0)
            Limits->Margin = Value;
        else if (Key == "miss" && Value >= 0 && Value <= 100)
            Limits->MissShots = Value;
        else
            return std::nullopt;
    }
    if (!Limits)
        return std::nullopt;
    return TSetting{*Limits, Name == "master"};
}

struct TTally {
    int Games = 0, Wins = 0, Draws = 0, Losses = 0; // of the first setting
    long long Plies = 0;
    std::chrono::microseconds Longest[2]{}; // the first setting's, the second's
};

TTally PlayPair(const TSetting& A, const TSetting& B, const std::vector<TEnginePosition>& Starts,
                unsigned Threads, const std::shared_ptr<const TEndgameTables>& Endgames) {
    TTally Tally;
    std::mutex Lock;
    std::atomic<std::size_t> NextGame{0};
    const std::size_t Games = Starts.size() * 2;
    {
        std::vector<std::jthread> Pool;
        for (unsigned t = 0; t < Threads; ++t)
            Pool.emplace_back([&] {
                for (std::size_t g; (g = NextGame++) < Games;) {
                    const TEnginePosition& Start = Starts[g / 2];
                    // Black moves first from an opening of an odd number of turns.
                    const bool AIsWhite = (g % 2 == 0) == (Start.ToMove() == ColorWhite);
                    const TSetting &White = AIsWhite ? A : B, &Black = AIsWhite ? B : A;
                    TSearcher WhiteSearcher(White.Limits, White.Endgames ? Endgames : nullptr),
                        BlackSearcher(Black.Limits, Black.Endgames ? Endgames : nullptr);
                    const TGameRecord R = PlayGame(Start, WhiteSearcher, BlackSearcher, g + 1);
                    const std::lock_guard Guard(Lock);
                    ++Tally.Games;
                    Tally.Plies += R.Plies;
                    if (R.End == TGameEnd::Draw)
                        ++Tally.Draws;
                    else if ((R.End == TGameEnd::WhiteWins) == AIsWhite)
                        ++Tally.Wins;
                    else
                        ++Tally.Losses;
                    const int ASide = AIsWhite ? ColorWhite : ColorBlack;
                    Tally.Longest[0] = std::max(Tally.Longest[0], R.LongestThought[ASide]);
                    Tally.Longest[1] = std::max(Tally.Longest[1], R.LongestThought[1 - ASide]);
                }
            });
    }
    return Tally;
}

int Usage(const char* Program) {
    std::fprintf(stderr,
                 "usage: %s [-j THREADS] [-n OPENINGS] A B [A B ...]\n"
                 "  A, B: novice, amateur, master, greedy or depthN\n",
                 Program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    int OpeningCount = 50;
    std::vector<std::string> Names;
    for (int i = 1; i < argc; ++i) {
        if ((!std::strcmp(argv[i], "-j") || !std::strcmp(argv[i], "-n")) && i + 1 < argc) {
            const int Value = std::atoi(argv[i + 1]);
            if (Value < 1)
                return Usage(argv[0]);
            if (argv[i][1] == 'j')
                Threads = static_cast<unsigned>(Value);
            else
                OpeningCount = Value;
            ++i;
        } else {
            Names.push_back(argv[i]);
        }
    }
    if (Names.empty() || Names.size() % 2 != 0)
        return Usage(argv[0]);

    const std::vector<TEnginePosition> All = Openings(3);
    std::vector<TEnginePosition> Starts;
    const std::size_t Count =
        std::min<std::size_t>(static_cast<std::size_t>(OpeningCount), All.size());
    for (std::size_t i = 0; i < Count; ++i)
        Starts.push_back(All[i * All.size() / Count]);

    std::shared_ptr<const TEndgameTables> Endgames; // built once, for every game that needs them
    std::printf("%-10s %-10s %6s %5s %5s %6s %7s %9s %9s\n", "A", "B", "games", "wins", "draws",
                "losses", "score", "A max ms", "B max ms");
    for (std::size_t p = 0; p < Names.size(); p += 2) {
        const std::optional<TSetting> A = SettingOf(Names[p]), B = SettingOf(Names[p + 1]);
        if (!A || !B)
            return Usage(argv[0]);
        if ((A->Endgames || B->Endgames) && !Endgames) {
            auto Built = std::make_shared<TEndgameTables>();
            Built->Build(MasterEndgamePieces);
            Endgames = std::move(Built);
        }
        const TTally T = PlayPair(*A, *B, Starts, Threads, Endgames);
        std::printf("%-10s %-10s %6d %5d %5d %6d %6.1f%% %9lld %9lld\n", Names[p].c_str(),
                    Names[p + 1].c_str(), T.Games, T.Wins, T.Draws, T.Losses,
                    100.0 * (T.Wins + 0.5 * T.Draws) / T.Games,
                    static_cast<long long>(T.Longest[0].count() / 1000),
                    static_cast<long long>(T.Longest[1].count() / 1000));
        std::fflush(stdout);
    }
    return 0;
}
