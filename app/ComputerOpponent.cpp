#include "ComputerOpponent.h"

#include <QMetaObject>

TComputerOpponent::TComputerOpponent(std::int32_t Color, TLevel Level, std::uint64_t Dice,
                                     QObject* Parent)
    : TOpponent(Color, Parent), Level(Level), Dice(Dice) {}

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
    // The search works on its own copies; only the queued call below comes back to this object,
    // on the window's thread, and only if no stop came first.
    Search =
        std::jthread([this, Position, Before, SearchDice, Level = Level](std::stop_token Stop) {
            const TSearchOutcome Outcome =
                ChooseTurn(Position, LimitsOf(Level), SearchDice, Stop, Before);
            if (Stop.stop_requested())
                return;
            TEnginePosition After = Position;
            if (Outcome.Turn)
                After.Play(*Outcome.Turn);
            QMetaObject::invokeMethod(
                this,
                [this, Outcome, After] {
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
}
