// The computer as the side not played here: the engine's search on a thread of its own, so that
// the window stays alive while it thinks, and a stop the moment the game no longer needs it.
#pragma once

#include "Engine.h"
#include "Opponent.h"

#include <QString>

#include <cstdint>
#include <thread>
#include <vector>

class TComputerOpponent : public TOpponent {
    Q_OBJECT

public:
    TComputerOpponent(std::int32_t Color, TLevel Level, std::uint64_t Dice,
                      QObject* Parent = nullptr);
    ~TComputerOpponent() override;

    // «Компьютер (Мастер)»: what its name field shows.
    static QString NameOf(TLevel Level);

    void TurnPlayed(const TTurn& Turn, const TChessBoard& Board) override;
    void YourTurn(const TChessBoard& Board) override;
    void GameOver(std::int32_t Winner) override;
    // Stops a search in progress and forgets the positions after the one gone back to; agrees.
    void AskTakeBack(int MoveNumber, std::int32_t Color) override;

private:
    void StopSearch();

    std::uint64_t Dice; // what the level's chance is thrown with
    // The game's positions so far, so that a winning search makes progress instead of going
    // round in circles.
    std::vector<TEnginePosition> History;
    // Made when the game starts and kept for all its turns; only the search thread uses it while
    // that runs, and the thread, declared after it, is stopped and joined before it goes.
    TSearcher Searcher;
    std::jthread Search;
    // Counts the searches asked for and stopped, so that a result queued before a stop is
    // dropped when it arrives.
    unsigned Generation = 0;
};
