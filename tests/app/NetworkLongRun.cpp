// A long run of network games between two processes, each the real main window: the waiting
// one here, the connecting one a copy of this binary started with --peer. Both play random legal
// turns, thrown from fixed dice, by the mouse; games that the rules end are followed by another
// on the same connection, and in one game of ten a fault comes at a random turn (the connection
// closed, reset, or closed in the middle of a message), after which the two connect again. Every
// game must end at both within its time with the same position and the boxes of its end, and the
// objects, the open sockets and the heap of both must not grow over the run.
#include "Main.h"
#include "NetworkGame.h"
#include "NetworkOpponent.h"
#include "NetworkPlugin.h"
#include "QtTestSupport.h"
#include "Turns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <iostream>
#include <random>
#include <sstream>

using namespace std::chrono_literals;

namespace {

int Games = 100;
unsigned Dice = 20270105;
constexpr int PlyLimit = 300; // a random game of kings may wander; it is broken off here

enum class TFaultKind { None, Close, Reset, Cut };

// What a process holds: the heap in use, the sockets open, and the objects of the window and
// of the application.
struct TFigures {
    long long Heap = 0;
    int Sockets = 0;
    long long Objects = 0;
};

TFigures Measure(const QObject& Window) {
    const struct mallinfo2 M = mallinfo2();
    TFigures F;
    F.Objects =
        Window.findChildren<QObject*>().size() + QCoreApplication::instance()->children().size();
    F.Heap = static_cast<long long>(M.uordblks + M.hblkhd);
    const QDir Fds(QStringLiteral("/proc/self/fd"));
    for (const QString& Fd : Fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char Target[256] = {};
        const ssize_t N =
            ::readlink(Fds.filePath(Fd).toLocal8Bit().constData(), Target, sizeof Target - 1);
        if (N > 0 && std::string_view(Target, static_cast<std::size_t>(N)).rfind("socket:", 0) == 0)
            ++F.Sockets;
    }
    return F;
}

std::array<std::string, 4> Reserved() {
    std::array<std::string, 4> Strings;
    for (std::string& S : Strings)
        S.reserve(512);
    return Strings;
}

// One side: a window whose boxes are recorded and whose questions are all answered yes, and a
// player who makes a random legal turn whenever the board is his. A game's start is seen when
// the clock runs; its end by the first box it shows, which comes at once.
class TSide : public QObject {
public:
    explicit TSide(unsigned Dice) : Random(Dice) {
        Form.OpenNetworkModule = [this] { return &Module; };
        Form.MessageBox = [this](const QString& Text, const QString&) {
            ++BoxCount;
            LastBox = Text;
            if (InGame && !Running()) {
                InGame = false;
                Ends[EndCount++ % Ends.size()].assign(Position());
                if (OnEnd)
                    OnEnd();
            }
        };
        Form.Question = [](const QString&, const QString&) { return true; };
        Form.JumpPause = 1ms;
        Form.show();
        Player.setInterval(1ms);
        connect(&Player, &QTimer::timeout, this, [this] {
            if (Running() && !InGame) {
                InGame = true;
                ++Begins;
                Plies = 0;
                Fault = TFaultKind::None;
                BoxesAtStart = BoxCount;
                if (OnBegin)
                    OnBegin();
            }
            Move();
        });
        Player.start();
    }

    bool Running() const { return Form.Timer1->isActive(); }
    bool InGame = false;
    std::string Position() { return PositionOf(*Form.VisualBoard->Board); }

    // The connection of the game being played.
    TDxpConnection* Connection() {
        for (TDxpConnection* C : Form.findChildren<TDxpConnection*>())
            if (C->Session().Phase() == Dxp::TPhase::Playing)
                return C;
        return nullptr;
    }

    // At this side's next turn, before it moves.
    void PlanFault(TFaultKind Kind, int AtPly) {
        Fault = Kind;
        FaultPly = AtPly;
    }

    TNetworkPlugin Module; // the network module's objects, linked in
    TfmCheckers Form;
    // The run's records take no more memory as it goes: counts, and the last few of each.
    std::size_t BoxCount = 0;
    QString LastBox;
    std::size_t BoxesAtStart = 0; // of the game being played
    int Begins = 0;
    std::array<std::string, 4> Ends = Reserved(); // the position at the end of game N at N % 4
    std::size_t EndCount = 0;
    const std::string& End(std::size_t Game) const { return Ends[Game % Ends.size()]; }
    std::function<void()> OnBegin, OnEnd;
    int Plies = 0; // of the game being played, as this side has made them

private:
    void Move() {
        if (!Running() || !Form.BoardTakesInput || Form.Game.InCapture())
            return;
        TChessBoard Board;
        CopyPosition(*Form.VisualBoard->Board, Board);
        const std::vector<TTurn> Turns = ListTurns(Board, Form.Game.ToMove());
        if (Turns.empty())
            return;
        ++Plies;
        if (Fault != TFaultKind::None && Plies >= FaultPly) {
            DoFault();
            return;
        }
        if (Plies > PlyLimit / 2) {
            Form.miCancelGameClick();
            return;
        }
        const TTurn& Turn = Turns[Random() % Turns.size()];
        PlayTurnByMouse(*Form.VisualBoard, Turn);
    }

    void DoFault() {
        const TFaultKind Kind = std::exchange(Fault, TFaultKind::None);
        TDxpConnection* C = Connection();
        if (!C)
            return;
        QTcpSocket* Socket = C->Link()->Socket();
        switch (Kind) {
        case TFaultKind::Close:
            Socket->disconnectFromHost();
            break;
        case TFaultKind::Reset: {
            // Closed with no linger, the connection goes with a reset.
            const linger Now{1, 0};
            ::setsockopt(static_cast<int>(Socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &Now,
                         sizeof Now);
            Socket->abort();
            break;
        }
        case TFaultKind::Cut:
            Socket->write("M00002", 6);
            Socket->flush();
            Socket->disconnectFromHost();
            break;
        case TFaultKind::None:
            break;
        }
        // The program that cut its connection breaks its game off, as a player would.
        if (Running())
            Form.miCancelGameClick();
    }

    std::mt19937 Random;
    QTimer Player;
    TFaultKind Fault = TFaultKind::None;
    int FaultPly = 0;
};

// ---- The connecting side, in its own process ----

// Reads commands from the first process, one a line: "connect PORT", "fault KIND PLY", "quit";
// says "begun HEAP SOCKETS" and "end POSITION|BOXES" of each game.
int RunPeer() {
    TSide Side(Dice + 1);
    Side.OnBegin = [&Side] {
        const TFigures F = Measure(Side.Form);
        std::cout << "begun " << F.Heap << ' ' << F.Sockets << ' ' << F.Objects << ' '
                  << Side.BoxesAtStart << std::endl;
    };
    Side.OnEnd = [&Side] { std::cout << "end " << Side.End(Side.EndCount - 1) << std::endl; };
    QSocketNotifier In(STDIN_FILENO, QSocketNotifier::Read);
    std::string Pending;
    int Status = -1;
    QObject::connect(&In, &QSocketNotifier::activated, [&] {
        char Buffer[256];
        const ssize_t N = ::read(STDIN_FILENO, Buffer, sizeof Buffer);
        if (N <= 0) {
            Status = 1;
            return;
        }
        Pending.append(Buffer, static_cast<std::size_t>(N));
        for (std::size_t End; (End = Pending.find('\n')) != std::string::npos;) {
            std::istringstream Line(Pending.substr(0, End));
            Pending.erase(0, End + 1);
            std::string Command;
            Line >> Command;
            if (Command == "connect") {
                int Port = 0;
                Line >> Port;
                Side.Form.findChild<QAction*>(QStringLiteral("miNetworkGame"))->trigger();
                auto* Dialog = Side.Form.findChild<TfmNetworkGame*>();
                Control<QLineEdit>(Dialog, "edHost")->setText(QStringLiteral("127.0.0.1"));
                Control<QSpinBox>(Dialog, "seConnectPort")->setValue(Port);
                Control<QPushButton>(Dialog, "btConnect")->click();
            } else if (Command == "fault") {
                int Kind = 0, Ply = 0;
                Line >> Kind >> Ply;
                Side.PlanFault(static_cast<TFaultKind>(Kind), Ply);
            } else if (Command == "quit") {
                std::cout << "boxes " << Side.BoxCount << std::endl;
                Status = 0;
            }
        }
    });
    while (Status < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return Status;
}

// What the peer's process ends with when all went well: the start of a test binary takes a 0 for
// "run the tests", so the peer says it otherwise, and main makes it 0 again. The application
// goes down as usual on the way.
constexpr int PeerDone = 99;

int ReadOptions(int Argc, char** Argv) {
    bool Peer = false;
    for (int i = 1; i < Argc; ++i) {
        const std::string A = Argv[i];
        if (A.rfind("--games=", 0) == 0)
            Games = std::stoi(A.substr(8));
        else if (A.rfind("--dice=", 0) == 0)
            Dice = static_cast<unsigned>(std::stoul(A.substr(7)));
        else if (A == "--peer")
            Peer = true;
    }
    if (Peer) {
        const int Status = RunPeer();
        return Status == 0 ? PeerDone : Status;
    }
    return 0;
}

// ---- The waiting side, and the run ----

class TPeerProcess {
public:
    TPeerProcess() {
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--peer"), QStringLiteral("--dice=%1").arg(Dice)});
    }
    ~TPeerProcess() {
        if (Finished())
            return;
        Process.write("quit\n");
        if (!Process.waitForFinished(5000))
            Process.kill();
    }
    void Say(const std::string& Line) {
        Process.write((Line + '\n').c_str());
        Process.waitForBytesWritten(1000);
    }
    // The next line the peer says, waiting up to Limit.
    std::optional<std::string> Next(std::chrono::milliseconds Limit) {
        const bool Came = QTest::qWaitFor(
            [&] {
                Lines += Process.readAllStandardOutput();
                return Lines.contains('\n');
            },
            static_cast<int>(Limit.count()));
        if (!Came)
            return std::nullopt;
        const qsizetype End = Lines.indexOf('\n');
        const std::string Line = Lines.left(End).toStdString();
        Lines.remove(0, End + 1);
        return Line;
    }
    bool Finished() const { return Process.state() == QProcess::NotRunning; }

    QProcess Process;
    QByteArray Lines;
};

TEST(NetworkLongRun, GamesEndAtBothWithTheSamePositionAndNothingGrows) {
    std::mt19937 Random(Dice);
    TPeerProcess Peer;
    ASSERT_TRUE(Peer.Process.waitForStarted(10000));
    TSide Here(Dice);
    bool Connected = false;
    TFigures HereAt10, PeerAt10, HereLast, PeerLast;
    int Faults = 0, ByRules = 0, BrokenOff = 0, Connections = 0;
    std::size_t Shown = 0, PeerBoxesBefore = 0; // the boxes the last game was to show
    const int FaultGame = static_cast<int>(Random() % 10);
    for (int Game = 0; Game < Games; ++Game) {
        SCOPED_TRACE("game " + std::to_string(Game + 1));
        if (!Connected) {
            Here.Form.findChild<QAction*>(QStringLiteral("miNetworkGame"))->trigger();
            auto* Dialog = Here.Form.findChild<TfmNetworkGame*>();
            Dialog->ListenAddress = QHostAddress::LocalHost;
            Control<QSpinBox>(Dialog, "sePort")->setValue(0);
            Control<QPushButton>(Dialog, "btWait")->click();
            Peer.Say("connect " + std::to_string(Dialog->ListeningPort()));
            ++Connections;
        }
        const std::optional<std::string> Begun = Peer.Next(30s);
        ASSERT_TRUE(Begun && Begun->rfind("begun ", 0) == 0) << Begun.value_or("nothing");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Begins > Game; }, 10000));
        // Measured at the start of each game, when each side holds one connection.
        TFigures PeerNow;
        std::size_t PeerBoxes = 0;
        std::istringstream(Begun->substr(6)) >> PeerNow.Heap >> PeerNow.Sockets >>
            PeerNow.Objects >> PeerBoxes;
        const TFigures HereNow = Measure(Here.Form);
        if (Game == 9) {
            HereAt10 = HereNow;
            PeerAt10 = PeerNow;
        }
        HereLast = HereNow;
        PeerLast = PeerNow;
        if (Game > 0) {
            EXPECT_EQ(PeerBoxes - PeerBoxesBefore, Shown) << "at the peer, in the game before";
        }
        PeerBoxesBefore = PeerBoxes;

        const bool Fault = Game % 10 == FaultGame;
        if (Fault) {
            const auto Kind = static_cast<TFaultKind>(1 + Random() % 3);
            const int Ply = 3 + static_cast<int>(Random() % 30);
            if (Random() % 2 == 0)
                Here.PlanFault(Kind, Ply);
            else
                Peer.Say("fault " + std::to_string(static_cast<int>(Kind)) + ' ' +
                         std::to_string(Ply));
        }
        const std::optional<std::string> End = Peer.Next(120s);
        ASSERT_TRUE(End && End->rfind("end ", 0) == 0) << "the peer's game did not end";
        ASSERT_TRUE(QTest::qWaitFor([&] { return Here.EndCount > std::size_t(Game); }, 20000))
            << "the game here did not end";
        EXPECT_EQ(End->substr(4), Here.End(Game));
        // A game the rules ended shows its two boxes and is followed by another on the same
        // connection; one broken off by a fault or at the limit shows one, and the two connect
        // again.
        TChessBoard Board;
        Place(Board, ParsePosition(Here.End(Game)));
        const bool ByTheRules = !Board.CanMove(ColorWhite) || !Board.CanMove(ColorBlack);
        (ByTheRules ? ByRules : Fault ? Faults : BrokenOff) += 1;
        Shown = ByTheRules ? 2 : 1;
        const std::size_t HereBoxesAtStart = Here.BoxesAtStart;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Here.BoxCount >= HereBoxesAtStart + Shown || Here.Running(); }, 5000));
        EXPECT_EQ(Here.BoxCount - HereBoxesAtStart, Shown) << Here.LastBox.toStdString();
        Connected = ByTheRules;
    }
    Peer.Say("quit");
    const std::optional<std::string> Boxes = Peer.Next(10s);
    ASSERT_TRUE(Boxes && Boxes->rfind("boxes ", 0) == 0);
    EXPECT_EQ(std::stoul(Boxes->substr(6)) - PeerBoxesBefore, Shown) << "at the peer, at the end";
    EXPECT_TRUE(Peer.Finished() || Peer.Process.waitForFinished(10000));
    EXPECT_EQ(Peer.Process.exitCode(), 0);

    std::cout << "games " << Games << ": " << ByRules << " ended by the rules, " << BrokenOff
              << " broken off at " << PlyLimit << " plies, " << Faults << " with a fault; "
              << Connections << " connections\n"
              << "heap in use at the start of game 10 and of the last: here " << HereAt10.Heap
              << ", " << HereLast.Heap << "; at the peer " << PeerAt10.Heap << ", " << PeerLast.Heap
              << "\nsockets open then: here " << HereAt10.Sockets << ", " << HereLast.Sockets
              << "; at the peer " << PeerAt10.Sockets << ", " << PeerLast.Sockets
              << "\nobjects then: here " << HereAt10.Objects << ", " << HereLast.Objects
              << "; at the peer " << PeerAt10.Objects << ", " << PeerLast.Objects << std::endl;
    if (Games >= 20) {
        EXPECT_LE(HereLast.Sockets, HereAt10.Sockets);
        EXPECT_LE(PeerLast.Sockets, PeerAt10.Sockets);
        EXPECT_LE(HereLast.Objects, HereAt10.Objects);
        EXPECT_LE(PeerLast.Objects, PeerAt10.Objects);
        EXPECT_LT(HereLast.Heap - HereAt10.Heap, 2 << 20);
        EXPECT_LT(PeerLast.Heap - PeerAt10.Heap, 2 << 20);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int Status = RunWindowTests(argc, argv, ReadOptions);
    return Status == PeerDone ? 0 : Status;
}
