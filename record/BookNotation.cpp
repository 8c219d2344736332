#include "BookNotation.h"

#include "Notation.h"

std::string TurnText(const TTurn& Turn, std::string_view QuietSeparator) {
    std::string Text = CellName(Turn.From);
    for (TBoardPos To : Turn.Path) {
        if (Turn.Capture)
            Text += ':';
        else
            Text += QuietSeparator;
        Text += CellName(To);
    }
    return Text;
}

TMoveOfPly MoveOfPly(int Ply, std::int32_t FirstToMove) {
    const int Half = Ply + (FirstToMove == ColorWhite ? 0 : 1);
    return {Half / 2, Half % 2 == 0 ? ColorWhite : ColorBlack};
}

std::vector<TNumberedMove> NumberedMoves(const std::vector<TTurn>& Turns, std::int32_t FirstToMove,
                                         int FirstNumber, std::string_view QuietSeparator) {
    std::vector<TNumberedMove> Moves;
    for (int Ply = 0; Ply < static_cast<int>(Turns.size()); ++Ply) {
        const TMoveOfPly At = MoveOfPly(Ply, FirstToMove);
        if (At.Index == static_cast<int>(Moves.size()))
            Moves.push_back({FirstNumber + At.Index, Ply, {}, {}});
        (At.Color == ColorWhite ? Moves.back().White : Moves.back().Black) =
            TurnText(Turns[Ply], QuietSeparator);
    }
    return Moves;
}

std::string GameText(const std::vector<TTurn>& Turns, std::int32_t FirstToMove, int FirstNumber) {
    std::string Text;
    for (const TNumberedMove& Move : NumberedMoves(Turns, FirstToMove, FirstNumber)) {
        if (!Text.empty())
            Text += ' ';
        Text += std::to_string(Move.Number) + ". ";
        Text += Move.White.empty() ? std::string(BookEllipsis) : Move.White;
        if (!Move.Black.empty())
            Text += ' ' + Move.Black;
    }
    return Text;
}
