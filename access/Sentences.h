// What the game says and shows in words, in the notation of the draughts books: the
// announcements of each step, turn, refusal and the end, the answers of the reading keys, and
// the winner's and the end's texts of the boxes.
#pragma once

#include "Draughts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

QString CellList(const std::vector<TBoardPos>& Cells); // "b4, d4"
// "c3–d4", or "e3:c5, d4 побита" for a jump; ", дамка" when the piece was crowned.
QString StepText(TBoardPos From, TBoardPos To, std::optional<TBoardPos> Taken, bool Crowned);
// ", бить дальше: a7": where a piece that must jump again may land.
QString CaptureGoesOnText(const TChessBoard& Board, TBoardPos At);
// "ходят черные", and the pieces that must take when a capture is due.
QString TurnText(const TChessBoard& Board, int Color);
// "c3 выбрана, ходы: b4, d4", or its capture landings.
QString SelectionText(const TChessBoard& Board, int Col, int Row);
// Why a key on (Col, Row) did nothing for Color, with the piece at Selected selected, if any.
QString RefusalText(const TChessBoard& Board, int Color, std::optional<TBoardPos> Selected,
                    bool InCapture, int Col, int Row);
// White men, white kings, black men, black kings, each a list of cells.
QString PositionText(const TChessBoard& Board);
// Every whole turn Color may make, compulsory capture applied: "c3–d4, c3–b4" or "e3:c5:a7".
QString TurnsText(TChessBoard& Board, int Color);

// The reading keys' answers: the last turn (its steps, empty before the first), whose turn it is
// with the clock's text.
QString LastTurnText(const QString& Steps);
QString TurnAndTimeText(const TChessBoard& Board, int Color, const QString& Clock);

// A key that meets the board's edge.
QString EdgeText();
// The computer's turn has begun.
QString ComputerThinksText();
// Space while the other side is to move, and on the board of a game that is over.
QString NotYourTurnText();
QString GameOverRefusalText();

// The end: the box's own words, the winner's box, and what is said before the boxes.
QString GameOverBoxText();           // "Игра закончена"
QString WinnerBoxText(int Color);    // "Победила команда \"Белых\""
QString WinnerBoxCaption(int Color); // "Победили Белые!"
QString EndAnnouncement(int Winner); // the winner's text and the end, in plain words

// Taking back and playing again, the turns as the books write them, the last taken back first:
// "взят назад ход c3–d4", "взяты назад ходы f6–e5, c3–d4"; "ход возвращен: c3–d4".
QString TakenBackText(const QStringList& Turns);
QString PlayedAgainText(const QString& Turn);
// The other side asks to take back; it refuses to, as said and as its box says.
QString TakeBackQuestionText();
QString TakeBackRefusedText();
QString TakeBackRefusedBoxText();
