// The choice before a game against the computer: the colour to play and the computer's level.
#pragma once

#include "Engine.h"

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class TfmComputerGame;
}

struct TComputerGame {
    std::int32_t PlayerColor; // the colour played at this window
    TLevel Level;
};

class TfmComputerGame : public QDialog {
    Q_OBJECT

public:
    explicit TfmComputerGame(QWidget* Parent = nullptr);
    ~TfmComputerGame() override;

    void SetChoice(const TComputerGame& Game);
    TComputerGame Choice() const;

private:
    std::unique_ptr<Ui::TfmComputerGame> ui;
};
