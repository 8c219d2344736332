// The board model and the move finder of Russian draughts: pieces, the 10 x 10 grid with its
// border ring, the starting position, and the queries the game flow asks of a position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The two colours, as pieces and sides carry them: white starts on rows 1 to 3 and moves first.
inline constexpr std::int32_t ColorWhite = 0;
inline constexpr std::int32_t ColorBlack = 1;

// What a piece's King() reports.
inline constexpr std::int32_t DraughtMan = 0;
inline constexpr std::int32_t DraughtKing = 1;

struct TBoardPos {
    std::int32_t Col;
    std::int32_t Row;

    friend bool operator==(const TBoardPos&, const TBoardPos&) = default;
};

// The cells of a point list, kept inline so that finding moves never touches the heap.
// No list the engine makes holds more cells than the grid's 64 playing cells.
class TBoardPosList {
public:
    static constexpr int Capacity = 64;

    TBoardPosList() {} // user-provided, so an empty list does not zero its whole storage
    TBoardPosList(std::initializer_list<TBoardPos> Cells);
    TBoardPosList(const TBoardPosList& Other) { *this = Other; }
    TBoardPosList& operator=(const TBoardPosList& Other);

    void Add(TBoardPos Pos);
    int Count() const { return Size; }
    bool Empty() const { return Size == 0; }
    const TBoardPos& operator[](int Index) const;
    const TBoardPos* begin() const { return Items.data(); }
    const TBoardPos* end() const { return Items.data() + Size; }

    friend bool operator==(const TBoardPosList& A, const TBoardPosList& B);

private:
    std::array<TBoardPos, Capacity> Items; // only the first Size are meaningful
    int Size = 0;
};

// A point list, or absent (std::nullopt). Whoever receives one owns it.
using TPosList = std::optional<TBoardPosList>;

void FreePosList(TPosList& List);
std::int32_t IndexOfPos(std::int32_t Col, std::int32_t Row, const TPosList& List);

struct TDirStep {
    std::int32_t DX;
    std::int32_t DY;
};

// Indexed by direction number 1..4; entry 0 is unused. 1 and 2 lead towards row 8, 3 and 4
// towards row 1, and the move finder scans them in this order.
inline constexpr std::array<TDirStep, 5> DirSteps{{{0, 0}, {-1, +1}, {+1, +1}, {-1, -1}, {+1, -1}}};

// A set of direction numbers 1..4.
class TDirections {
public:
    constexpr TDirections() = default;
    constexpr TDirections(std::initializer_list<int> Numbers) {
        for (int d : Numbers)
            Bits |= static_cast<std::uint8_t>(1u << d);
    }
    constexpr bool Contains(int Direction) const { return (Bits >> Direction) & 1u; }
    friend constexpr bool operator==(TDirections, TDirections) = default;

private:
    std::uint8_t Bits = 0;
};

class TDraught {
public:
    explicit TDraught(std::int32_t Color); // a man of that colour

    void SetColor(std::int32_t Color); // anything but ColorWhite is black
    void SetKing(std::int32_t King);   // anything but DraughtMan is a king

    std::int32_t Color() const { return FColor; }
    std::int32_t King() const { return FKing; }
    // Where the piece may make a quiet move; captures go in all four directions.
    TDirections Directions() const { return FDirections; }

private:
    std::int32_t FColor = ColorWhite;
    std::int32_t FKing = DraughtMan;
    TDirections FDirections;
};

inline constexpr std::int32_t KindBorder = 255;

struct TBoardCell {
    // 255 border, 1 Col and Row of equal parity, 0 of differing parity
    std::int32_t Kind = KindBorder;
    std::unique_ptr<TDraught> Draught;
};

class TChessBoard {
public:
    TChessBoard();
    ~TChessBoard();
    TChessBoard(const TChessBoard&) = delete;
    TChessBoard& operator=(const TChessBoard&) = delete;

    // Every operation takes the column first; Col and Row must lie in 0..9.

    // The new piece, or nullptr on a border cell or an occupied one. No promotion here.
    TDraught* AddDraught(std::int32_t Col, std::int32_t Row, std::int32_t Color, std::int32_t King);
    void RemoveDraught(std::int32_t Col, std::int32_t Row);
    TDraught* GetDraught(std::int32_t Col, std::int32_t Row);
    const TDraught* GetDraught(std::int32_t Col, std::int32_t Row) const;
    // Puts Draught on the cell, promoting a man on its far row, and hands back the piece that
    // stood there before.
    [[nodiscard]] std::unique_ptr<TDraught> SetDraught(std::int32_t Col, std::int32_t Row,
                                                       std::unique_ptr<TDraught> Draught);
    std::int32_t GetKind(std::int32_t Col, std::int32_t Row) const;
    void Clear();
    void NewGame();
    // Moves a piece between two playing cells over any distance; refuses only a border cell,
    // an empty source and an occupied destination. Legality is the caller's business.
    bool MoveDraught(std::int32_t FromCol, std::int32_t FromRow, std::int32_t ToCol,
                     std::int32_t ToRow);

    // The quiet moves and the single capture jumps of the piece on the cell; all three lists
    // absent for an empty cell. Landings[i] is where the jump over Captured[i] lands.
    void FindMoves(std::int32_t Col, std::int32_t Row, TPosList& Moves, TPosList& Landings,
                   TPosList& Captured) const;
    TPosList GetCapturingDraughts(std::int32_t Color) const; // always present
    std::int32_t CountDraughts(std::int32_t Color) const;
    bool CanMove(std::int32_t Color) const;

private:
    // The grid's only entry point: it stops the program on a coordinate outside 0..9.
    TBoardCell& Cell(std::int32_t Col, std::int32_t Row);
    const TBoardCell& Cell(std::int32_t Col, std::int32_t Row) const;

    std::array<std::array<TBoardCell, 10>, 10> Cells; // [Row][Col]
};
