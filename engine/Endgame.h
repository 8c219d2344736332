// Endgame tables of this game's own rules: for every position of up to a few pieces, whether the
// side to move wins or loses and in how many plies with the best play of both, or that neither
// side can force the end. The end is the game's own: a side with no piece or no turn has lost,
// and there is no draw rule, so a position is drawn only when neither side can ever force it.
// Made by retrograde analysis on the engine's board, a material at a time, fewest pieces first.
#pragma once

#include "EnginePosition.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

struct TTableValue {
    enum TKind : std::uint8_t { Draw, Win, Loss } Kind = Draw; // for the side to move
    int Plies = 0; // to the end of the game with the best play of both; 0 for a draw

    friend bool operator==(const TTableValue&, const TTableValue&) = default;
};

// How many pieces of each kind a position holds.
struct TMaterial {
    int WhiteMen = 0, WhiteKings = 0, BlackMen = 0, BlackKings = 0;

    static TMaterial Of(const TEnginePosition& P);
    int Pieces() const { return WhiteMen + WhiteKings + BlackMen + BlackKings; }
    friend bool operator==(const TMaterial&, const TMaterial&) = default;
};

struct TMaterialFigures {
    TMaterial Material;
    std::uint64_t Entries = 0;   // the index's size, cells shared by two pieces included
    std::uint64_t Positions = 0; // the positions that can stand on the board, either side to move
    std::uint64_t Wins = 0, Losses = 0, Draws = 0; // for the side to move
    int LongestWin = 0;                            // in plies
};

class TEndgameTables {
public:
    static constexpr int MostPieces = 5;

    // Every material of up to Pieces pieces with a piece on each side. False if Stop came first;
    // the tables are then incomplete and answer nothing.
    bool Build(int Pieces, std::stop_token Stop = {});

    int Pieces() const { return Built; }
    // Nothing for a position of more pieces than the tables hold. A side to move with no piece
    // has lost.
    std::optional<TTableValue> Probe(const TEnginePosition& P) const;
    const std::vector<TMaterialFigures>& Figures() const { return Materials; }
    std::uint64_t Bytes() const;

private:
    struct TIndexed {
        std::uint64_t Index;
        bool Valid; // no two pieces on one cell
    };
    static int Code(const TMaterial& M);
    static TIndexed IndexOf(const TMaterial& M, const TEnginePosition& P);
    bool BuildMaterial(const TMaterial& M, std::stop_token& Stop);

    int Built = 0;
    std::array<std::vector<std::uint8_t>, 5 * 5 * 5 * 5>
        Values; // by Code; 0 a draw, else 1 + plies
    std::vector<TMaterialFigures> Materials;
};
