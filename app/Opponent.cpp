#include "Opponent.h"

TOpponent::TOpponent(std::int32_t Color, QObject* Parent) : QObject(Parent), FColor(Color) {}

void TOpponent::AskTakeBack(int /*MoveNumber*/, std::int32_t /*Color*/) {
    emit TakeBackAnswered(true);
}

void TOpponent::AnswerTakeBack(bool /*Accepted*/) {}
