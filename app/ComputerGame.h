// The choice before a game against the computer: the colour to play and the computer's level.
#pragma once

#include "Engine.h"
// Hidden from moc: uic writes this header while moc runs, and whether moc finds it decides which
// includes it writes, so a build would depend on the order of the two.
#ifndef Q_MOC_RUN
#include "ui_ComputerGame.h"
#endif

#include <QDialog>

#include <cstdint>

struct TComputerGame {
    std::int32_t PlayerColor; // the colour played at this window
    TLevel Level;
};

class TfmComputerGame : public QDialog, public Ui::TfmComputerGame {
    Q_OBJECT

public:
    explicit TfmComputerGame(QWidget* Parent = nullptr);

    void SetChoice(const TComputerGame& Game);
    TComputerGame Choice() const;
};
