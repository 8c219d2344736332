// endgame [PIECES]: builds the endgame tables of up to PIECES pieces (4 unless told, at most 5)
// and prints, for every material, the positions, the wins, losses and draws for the side to
// move and the longest win, then the time the build took and the memory the tables hold.
#include "Endgame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string NameOf(const TMaterial& M) {
    std::string Name;
    Name += std::string(M.WhiteKings, 'K') + std::string(M.WhiteMen, 'M') + " v " +
            std::string(M.BlackKings, 'k') + std::string(M.BlackMen, 'm');
    return Name;
}

} // namespace

int main(int argc, char** argv) {
    const int Pieces = argc > 1 ? std::atoi(argv[1]) : 4;
    if (argc > 2 || Pieces < 2 || Pieces > TEndgameTables::MostPieces) {
        std::fprintf(stderr, "usage: %s [PIECES]   (2..%d, 4 unless told)\n", argv[0],
                     TEndgameTables::MostPieces);
        return 2;
    }
    TEndgameTables Tables;
    const auto Start = std::chrono::steady_clock::now();
    Tables.Build(Pieces);
    const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;

    std::printf("%-12s %12s %12s %12s %12s %12s %8s\n", "material", "entries", "positions",
                "wins", "losses", "draws", "longest");
    std::uint64_t Positions = 0, Wins = 0, Losses = 0, Draws = 0;
    for (const TMaterialFigures& F : Tables.Figures()) {
        std::printf("%-12s %12llu %12llu %12llu %12llu %12llu %8d\n", NameOf(F.Material).c_str(),
                    static_cast<unsigned long long>(F.Entries),
                    static_cast<unsigned long long>(F.Positions),
                    static_cast<unsigned long long>(F.Wins),
                    static_cast<unsigned long long>(F.Losses),
                    static_cast<unsigned long long>(F.Draws), F.LongestWin);
        Positions += F.Positions;
        Wins += F.Wins;
        Losses += F.Losses;
        Draws += F.Draws;
    }
    std::printf("%-12s %12llu %12llu %12llu %12llu %12llu\n", "all",
                static_cast<unsigned long long>(Tables.Bytes()),
                static_cast<unsigned long long>(Positions), static_cast<unsigned long long>(Wins),
                static_cast<unsigned long long>(Losses), static_cast<unsigned long long>(Draws));
    std::printf("built in %.2f s on one thread; %.1f MiB\n", Took.count(),
                static_cast<double>(Tables.Bytes()) / (1 << 20));
    return 0;
}
