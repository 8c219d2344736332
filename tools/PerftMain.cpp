// perft N: the number of distinct sequences of 1..N turns from the starting position, white
// first. Counts go to stdout, one "depth count" line each; timings to stderr, so that the
// counts can be compared as they stand.
#include "Turns.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    char* End = nullptr;
    const long MaxDepth = argc == 2 ? std::strtol(argv[1], &End, 10) : 0;
    if (argc != 2 || *argv[1] == '\0' || *End != '\0' || MaxDepth < 1 || MaxDepth > 64) {
        std::fprintf(stderr, "usage: %s DEPTH   (DEPTH 1..64)\n", argc > 0 ? argv[0] : "perft");
        return 2;
    }
    TChessBoard Board;
    Board.NewGame();
    for (int Depth = 1; Depth <= MaxDepth; ++Depth) {
        const auto Start = std::chrono::steady_clock::now();
        const std::uint64_t Count = Perft(Board, 0, Depth);
        const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
        std::printf("%d %llu\n", Depth, static_cast<unsigned long long>(Count));
        std::fflush(stdout);
        const double Seconds = Took.count();
        std::fprintf(stderr, "depth %d: %.3f s, %.0f moves/s\n", Depth, Seconds,
                     Seconds > 0 ? static_cast<double>(Count) / Seconds : 0.0);
    }
    return 0;
}
