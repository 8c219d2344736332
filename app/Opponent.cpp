#include "Opponent.h"

TOpponent::TOpponent(std::int32_t Color, QObject* Parent) : QObject(Parent), FColor(Color) {}
