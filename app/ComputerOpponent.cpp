#include "ComputerOpponent.h"

#include <QMetaObject>

#include <algorithm>

TComputerOpponent::TComputerOpponent(std::int32_t Color, TLevel Level, std::uint64_t Dice,
                                     QObject* Parent)
    : TOpponent(Color, Parent), Dice(Dice), Searcher(Level) {}

// The search sees the stop within a few thousand nodes, so the join is a matter of moments.
TComputerOpponent::~TComputerOpponent() {
    Search.request_stop();
}

QString TComputerOpponent::NameOf(TLevel Level) {
    switch (Level) {
    case TLevel::Novice:
        return QStringLiteral("Компьютер (Новичок)");
    case TLevel::Amateur:
        return QStringLiteral("Компьютер (Любитель)");
    case TLevel::Master:
        break;
    }
    return QStringLiteral("Компьютер (Мастер)");
}

void TComputerOpponent::TurnPlayed(const TTurn&, const TChessBoard&) {}

void TComputerOpponent::YourTurn(const TChessBoard& Board) {
    const TEnginePosition Position = TEnginePosition::FromBoard(Board, Color());
    const std::vector<TEnginePosition> Before = History;
    History.push_back(Position);
    // Each search draws its chance afresh, so that a game does not repeat its choices.
    const std::uint64_t SearchDice = Dice + History.size();
    const unsigned Asked = ++Generation;
    // The search works on its own copies and on the searcher, which nothing else touches while
    // it runs: assigning the thread stops and joins the one before. Only the queued call below
    // comes back to this object, on the window's thread, and only if no stop came first.
    Search = std::jthread(
        [this, Position, Before, SearchDice, Asked, &Searcher = Searcher](std::stop_token Stop) {
            const TSearchOutcome Outcome = Searcher.Choose(Position, SearchDice, Stop, Before);
            if (Stop.stop_requested())
                return;
            TEnginePosition After = Position;
            if (Outcome.Turn)
                After.Play(*Outcome.Turn);
            QMetaObject::invokeMethod(
                this,
                [this, Outcome, After, Asked] {
                    if (Asked != Generation)
                        return;
                    if (!Outcome.Turn) {
                        emit Failed(QStringLiteral("Компьютер не нашел хода"));
                        return;
                    }
                    History.push_back(After);
                    emit TurnReady(*Outcome.Turn);
                },
                Qt::QueuedConnection);
        });
}

void TComputerOpponent::GameOver(std::int32_t) {
    Search.request_stop();
    ++Generation;
}

void TComputerOpponent::StopSearch() {
    Search = std::jthread(); // the old search is told to stop, and joined
    ++Generation;
}

// History holds one position a turn from the computer's first search on: that search comes on
// move 1, at once if the computer has white, after white's first move if it has black.
void TComputerOpponent::AskTakeBack(int MoveNumber, std::int32_t Color) {
    StopSearch();
    const long long Back = 2LL * (MoveNumber - 1) + Color; // turns before the one gone back to
    // The position gone back to stays if it is the player's to move: it followed the
    // computer's own turn. One the computer is to move in comes back with its next search.
    const long long Keep = Back - this->Color() + (Color != this->Color() ? 1 : 0);
    History.resize(static_cast<std::size_t>(
        std::clamp<long long>(Keep, 0, static_cast<long long>(History.size()))));
    emit TakeBackAnswered(true);
}
