#include "ComputerGame.h"

#include "Accessible.h"
#include "ui_ComputerGame.h"

TfmComputerGame::TfmComputerGame(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TfmComputerGame>()) {
    ui->setupUi(this);
    MakeRadioGroupAccessible({ui->rbWhite, ui->rbBlack});
    MakeRadioGroupAccessible({ui->rbNovice, ui->rbAmateur, ui->rbMaster});
}

TfmComputerGame::~TfmComputerGame() = default;

void TfmComputerGame::SetChoice(const TComputerGame& Game) {
    (Game.PlayerColor == ColorWhite ? ui->rbWhite : ui->rbBlack)->setChecked(true);
    (Game.Level == TLevel::Novice    ? ui->rbNovice
     : Game.Level == TLevel::Amateur ? ui->rbAmateur
                                     : ui->rbMaster)
        ->setChecked(true);
}

TComputerGame TfmComputerGame::Choice() const {
    return {ui->rbWhite->isChecked() ? ColorWhite : ColorBlack,
            ui->rbNovice->isChecked()    ? TLevel::Novice
            : ui->rbAmateur->isChecked() ? TLevel::Amateur
                                         : TLevel::Master};
}
