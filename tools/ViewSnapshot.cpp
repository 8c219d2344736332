// Writes the board view's surface to PNG files, for a look by eye: the starting position, a
// man's quiet moves, and a capture landing with a king on the board.
#include "VChessBoard.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

bool Save(TVisualChessBoard& View, const QDir& Dir, const char* Name) {
    const QString Path = Dir.filePath(QString::fromLatin1(Name));
    if (View.Surface().save(Path, "PNG")) {
        std::printf("%s\n", qPrintable(Path));
        return true;
    }
    std::fprintf(stderr, "view_snapshot: cannot write %s\n", qPrintable(Path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: view_snapshot <directory>\n");
        return 2;
    }
    const QDir Dir(QString::fromLocal8Bit(argv[1]));
    if (!Dir.exists() && !QDir().mkpath(Dir.path())) {
        std::fprintf(stderr, "view_snapshot: cannot make %s\n", argv[1]);
        return 1;
    }

    TVisualChessBoard View(nullptr);
    View.resize(536, 536);
    View.Board->NewGame();
    View.Refresh();
    bool Ok = Save(View, Dir, "newgame.png");

    // White's man on (4, 3) has two quiet moves, to (3, 4) and (5, 4).
    TPosList Moves, Landings, Captured;
    View.Board->FindMoves(4, 3, Moves, Landings, Captured);
    View.ShowMoves(Moves, std::nullopt);
    Ok = Save(View, Dir, "quiet_moves.png") && Ok;

    // A white king on (3, 2) facing a black man on (4, 3): one landing, on (5, 4).
    View.Board->Clear();
    View.Board->AddDraught(3, 2, ColorWhite, DraughtKing);
    View.Board->AddDraught(4, 3, ColorBlack, DraughtMan);
    View.Board->AddDraught(5, 8, ColorBlack, DraughtKing);
    View.Refresh();
    View.Board->FindMoves(3, 2, Moves, Landings, Captured);
    View.ShowMoves(std::nullopt, Landings);
    Ok = Save(View, Dir, "capture_landing.png") && Ok;
    return Ok ? 0 : 1;
}
