#include "ComputerGame.h"

TfmComputerGame::TfmComputerGame(QWidget* Parent) : QDialog(Parent) {
    setupUi(this);
}

void TfmComputerGame::SetChoice(const TComputerGame& Game) {
    (Game.PlayerColor == ColorWhite ? rbWhite : rbBlack)->setChecked(true);
    (Game.Level == TLevel::Novice    ? rbNovice
     : Game.Level == TLevel::Amateur ? rbAmateur
                                     : rbMaster)
        ->setChecked(true);
}

TComputerGame TfmComputerGame::Choice() const {
    return {rbWhite->isChecked() ? ColorWhite : ColorBlack, rbNovice->isChecked() ? TLevel::Novice
                                                            : rbAmateur->isChecked()
                                                                ? TLevel::Amateur
                                                                : TLevel::Master};
}
