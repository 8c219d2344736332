// A game between two windows over loopback, and a peer written from the protocol's text alone
// that sends what a faulty or hostile program might: every fault ends the game with its box,
// the connection closed and the board as it was before the message.
#include "ComputerGame.h"
#include "Main.h"
#include "NetworkGame.h"
#include "NetworkOpponent.h"
#include "NetworkPlugin.h"
#include "Notation.h"
#include "QtTestSupport.h"
#include "Turns.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace {

struct TBox {
    QString Text;
    QString Caption;
    friend bool operator==(const TBox&, const TBox&) = default;
    friend std::ostream& operator<<(std::ostream& Out, const TBox& B) {
        return Out << '"' << B.Text.toStdString() << "\" / \"" << B.Caption.toStdString() << '"';
    }
};

// A window whose boxes and questions are met by the test.
struct TWindow {
    TWindow(const char* WhiteName, const char* BlackName) {
        Form.OpenNetworkModule = [this] { return &Module; };
        Form.MessageBox = [this](const QString& Text, const QString& Caption) {
            Boxes.push_back({Text, Caption});
        };
        Form.Question = [this](const QString& Text, const QString&) {
            Questions.push_back(Text);
            return Text == AnotherGame ? PlayAgain : Answer;
        };
        Form.JumpPause = 1ms;
        Control<QLineEdit>(Form, "lbedWhiteName")->setText(QString::fromUtf8(WhiteName));
        Control<QLineEdit>(Form, "lbedBlackName")->setText(QString::fromUtf8(BlackName));
        Form.show();
    }

    TfmNetworkGame* Dialog() {
        if (!Form.findChild<TfmNetworkGame*>())
            Control<QAction>(Form, "miNetworkGame")->trigger();
        return Form.findChild<TfmNetworkGame*>();
    }
    // Waits on any free loopback port and says which.
    quint16 Wait() {
        TfmNetworkGame* D = Dialog();
        D->ListenAddress = QHostAddress::LocalHost;
        Control<QSpinBox>(D, "sePort")->setValue(0);
        Control<QPushButton>(D, "btWait")->click();
        return D->ListeningPort();
    }
    void Connect(quint16 Port, std::int32_t Color) {
        TfmNetworkGame* D = Dialog();
        Control<QLineEdit>(D, "edHost")->setText(QStringLiteral("127.0.0.1"));
        Control<QSpinBox>(D, "seConnectPort")->setValue(Port);
        Control<QComboBox>(D, "cbColor")->setCurrentIndex(Color == ColorWhite ? 0 : 1);
        Control<QPushButton>(D, "btConnect")->click();
    }
    bool Running() const { return Form.Timer1->isActive(); }
    std::string Position() { return PositionOf(*Form.VisualBoard->Board); }
    void Play(const TTurn& Turn) { PlayTurnByMouse(*Form.VisualBoard, Turn); }

    TNetworkPlugin Module;
    TfmCheckers Form;
    std::vector<TBox> Boxes;
    std::vector<QString> Questions;
    bool Answer = true;
    bool PlayAgain = false; // the answer to «Сыграть ещё?»
    static inline const QString AnotherGame = QStringLiteral("Сыграть ещё?");
};

// ---- A recorded game between two windows ----

// The moves of one game of the records, each as the squares it names.
std::vector<std::vector<TBoardPos>> RecordedMoves(const std::string& Id) {
    std::ifstream In(ZARVEL_GAMES_FILE);
    std::string Line;
    while (std::getline(In, Line) && Line.rfind("[Game " + Id + "]", 0) != 0) {
    }
    std::vector<std::vector<TBoardPos>> Moves;
    while (std::getline(In, Line) && Line.rfind("[Game ", 0) != 0) {
        if (Line.empty() || Line[0] == '#')
            continue;
        std::istringstream Tokens(Line);
        for (std::string T; Tokens >> T;) {
            T.erase(0, T.find('.') == std::string::npos ? 0 : T.find('.') + 1);
            if (T.size() < 5 || T[0] < 'a' || T[0] > 'h')
                continue;
            std::vector<TBoardPos> Squares;
            for (std::size_t At = 0; At + 1 < T.size(); At += 3)
                Squares.push_back(CellOfName(T.substr(At, 2)).value());
            Moves.push_back(Squares);
        }
    }
    return Moves;
}

// The turn of the rules that the record names: the start and every landing.
std::optional<TTurn> TurnOf(TChessBoard& Board, std::int32_t Color,
                            const std::vector<TBoardPos>& Squares) {
    for (const TTurn& Turn : ListTurns(Board, Color)) {
        std::vector<TBoardPos> Named{Turn.From};
        Named.insert(Named.end(), Turn.Path.begin(), Turn.Path.end());
        if (Named == Squares)
            return Turn;
    }
    return std::nullopt;
}

// A recorded game, then the first (or the last) turn on offer until the side to move has none:
// every turn in order. Empty if a recorded move is not one of the rules' turns, or if there is
// no end within 400 plies.
std::vector<TTurn> WholeGame(const std::string& Id, bool LastOnOffer) {
    const std::vector<std::vector<TBoardPos>> Record = RecordedMoves(Id);
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    std::vector<TTurn> Turns;
    while (Board.CanMove(Color)) {
        if (Turns.size() == 400)
            return {};
        std::optional<TTurn> Turn;
        if (Turns.size() < Record.size())
            Turn = TurnOf(Board, Color, Record[Turns.size()]);
        else
            Turn = LastOnOffer ? ListTurns(Board, Color).back() : ListTurns(Board, Color).front();
        if (!Turn)
            return {};
        PlayTurn(Board, *Turn);
        Turns.push_back(*Turn);
        Color = 1 - Color;
    }
    return Turns;
}

// A recorded game, then the first turn on offer until one side cannot move, played by the mouse
// at the window of the side to move; the other window shows every turn as it was played. The
// colour that has won.
std::int32_t PlayRecordedGame(TWindow& White, TWindow& Black) {
    const std::vector<TTurn> Game = WholeGame("A06", false);
    EXPECT_GT(Game.size(), 57u);
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (std::size_t Ply = 0; Ply < Game.size(); ++Ply) {
        SCOPED_TRACE("ply " + std::to_string(Ply + 1));
        const TTurn& Turn = Game[Ply];
        TWindow& Mover = Color == ColorWhite ? White : Black;
        TWindow& Other = Color == ColorWhite ? Black : White;
        EXPECT_TRUE(QTest::qWaitFor([&] { return Mover.Form.BoardTakesInput; }, 5000));
        Mover.Play(Turn);
        PlayTurn(Board, Turn);
        Color = 1 - Color;
        const std::string Want = PositionOf(Board);
        EXPECT_EQ(Mover.Position(), Want);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Other.Position() == Want; }, 5000))
            << Other.Position();
    }
    return 1 - Color;
}

struct TAgain {
    const char* Name;
    bool White, Black; // each window's answer to «Сыграть ещё?»
};

class NetworkGameAgain : public testing::TestWithParam<TAgain> {};

// After a game ended by the rules both players are asked whether to play another; when both say
// yes, it begins on the same connection with the colours swapped; else it closes, and a player
// who said yes is told that the other will not.
TEST_P(NetworkGameAgain, FollowsARecordedGameOnTheSameConnectionWhenBothSayYes) {
    const TAgain& A = GetParam();
    TWindow White("Анна", "-"), Black("-", "Борис");
    White.PlayAgain = A.White;
    Black.PlayAgain = A.Black;
    Black.Connect(White.Wait(), ColorBlack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return White.Running() && Black.Running(); }, 5000));
    EXPECT_EQ(White.Questions,
              std::vector<QString>{"Boris предлагает партию; вы играете белыми. Принять?"});
    EXPECT_EQ(Control<QLineEdit>(White.Form, "lbedBlackName")->text(), QString("Boris"));
    EXPECT_EQ(Control<QLineEdit>(Black.Form, "lbedWhiteName")->text(), QString("Anna"));
    EXPECT_TRUE(Control<QLineEdit>(White.Form, "lbedBlackName")->isReadOnly());
    EXPECT_EQ(White.Form.findChild<TfmNetworkGame*>(), nullptr);

    const std::int32_t Winner = PlayRecordedGame(White, Black);
    ASSERT_FALSE(testing::Test::HasFailure());
    const std::vector<TBox> Won{{GameOverText, GameOverText},
                                {WinnerText[Winner], WinnerCaption[Winner]}};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return White.Questions.size() == 2 && Black.Questions.size() == 1; }, 5000));
    EXPECT_EQ(White.Questions.back(), TWindow::AnotherGame);
    EXPECT_EQ(Black.Questions.back(), TWindow::AnotherGame);
    const auto FirstTwo = [](const std::vector<TBox>& Boxes) {
        return std::vector<TBox>(Boxes.begin(),
                                 Boxes.begin() + std::min<std::size_t>(2, Boxes.size()));
    };
    EXPECT_EQ(FirstTwo(White.Boxes), Won);
    EXPECT_EQ(FirstTwo(Black.Boxes), Won);
    if (!A.White || !A.Black) {
        const std::vector<TBox> NotAgain{{"Соперник не хочет играть ещё", "Сетевая игра"}};
        QTest::qWait(200);
        EXPECT_EQ(White.Boxes.size(), Won.size() + A.White);
        EXPECT_EQ(Black.Boxes.size(), Won.size() + A.Black);
        if (A.White) {
            EXPECT_EQ(White.Boxes.back(), NotAgain.back());
        }
        if (A.Black) {
            EXPECT_EQ(Black.Boxes.back(), NotAgain.back());
        }
        EXPECT_FALSE(White.Running());
        EXPECT_FALSE(Black.Running());
        EXPECT_EQ(White.Position(), Black.Position());
        return;
    }
    // The window that played black plays white now, and moves first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return White.Running() && Black.Running(); }, 5000));
    EXPECT_EQ(Control<QLineEdit>(Black.Form, "lbedBlackName")->text(), QString("Anna"));
    EXPECT_EQ(Control<QLineEdit>(White.Form, "lbedWhiteName")->text(), QString("Boris"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Black.Form.BoardTakesInput; }, 5000));
    EXPECT_FALSE(White.Form.BoardTakesInput);
    Black.Play({{6, 3}, {{5, 4}}, false}); // c3-d4
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return White.Position() == Black.Position() && White.Form.BoardTakesInput; }, 5000));
    // Broken off at one: one box at the other says so, and nobody is asked again.
    White.Form.miCancelGameClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Black.Running(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(White.Boxes.back(), (TBox{GameOverText, GameOverText}));
    EXPECT_EQ(Black.Boxes.back(),
              (TBox{QString(GameOverText) + ". Соперник прервал игру", GameOverText}));
    EXPECT_EQ(White.Questions.size(), 2u);
    EXPECT_EQ(Black.Questions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, NetworkGameAgain,
                         testing::Values(TAgain{"BothYes", true, true},
                                         TAgain{"WaitingSaysNo", false, true},
                                         TAgain{"ConnectingSaysNo", true, false},
                                         TAgain{"BothNo", false, false}),
                         CaseName);

// «Сыграть ещё?» comes once the end's boxes are closed, not over them.
TEST(NetworkGame, AnotherGameIsAskedOnceTheEndsBoxesAreClosed) {
    TWindow White("Анна", "-"), Black("-", "Борис");
    std::vector<std::string> Seen;
    White.Form.MessageBox = [&](const QString& Text, const QString& Caption) {
        QMessageBox Box(QMessageBox::Information, Caption, Text, QMessageBox::Ok, &White.Form);
        QTimer::singleShot(100, &Box, &QDialog::accept);
        Seen.push_back("box");
        Box.exec();
        Seen.push_back("closed");
    };
    White.Form.Question = [&](const QString& Text, const QString&) {
        Seen.push_back(Text.toStdString());
        return Text != TWindow::AnotherGame;
    };
    Black.Connect(White.Wait(), ColorBlack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return White.Running() && Black.Running(); }, 5000));
    PlayRecordedGame(White, Black);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.size() == 6; }, 5000));
    EXPECT_EQ(Seen,
              (std::vector<std::string>{"Boris предлагает партию; вы играете белыми. Принять?",
                                        "box", "closed", "box", "closed", "Сыграть ещё?"}));
}

// ---- A peer written from the protocol's text ----

// The pieces of a message, one after the other.
std::string Cat(std::initializer_list<std::string_view> Parts) {
    std::string Text;
    for (std::string_view Part : Parts)
        Text += Part;
    return Text;
}
// A name field: 32 characters, padded with spaces.
std::string Name(std::string_view Text) {
    std::string Field(Text);
    Field.resize(32, ' ');
    return Field;
}
// Messages as they go over the connection, each ended by its NUL.
std::string Wire(std::initializer_list<std::string_view> Messages) {
    std::string Bytes;
    for (std::string_view M : Messages) {
        Bytes += M;
        Bytes += '\0';
    }
    return Bytes;
}

// Plays black against the window, which connects to it; speaks DXP in literal bytes.
class ScriptedPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
        Here.Connect(Server.serverPort(), HereColor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Server.hasPendingConnections(); }, 5000));
        Peer = Server.nextPendingConnection();
    }

    // The next message the window sent, without its NUL.
    std::string Next() {
        const bool Came = QTest::qWaitFor(
            [&] {
                Inbox += Peer->readAll();
                if (!Inbox.contains('\0') && Peer->waitForReadyRead(10))
                    Inbox += Peer->readAll();
                return Inbox.contains('\0');
            },
            5000);
        const qsizetype End = Inbox.indexOf('\0');
        if (!Came || End < 0)
            return "(nothing)";
        const std::string Text = Inbox.left(End).toStdString();
        Inbox.remove(0, End + 1);
        return Text;
    }
    void Send(const std::string& Bytes) {
        Peer->write(Bytes.data(), static_cast<qint64>(Bytes.size()));
        Peer->flush();
    }
    void Accept(std::string_view PeerName = "Bot") {
        ASSERT_EQ(Next(), HereColor == ColorWhite ? Cat({"R01", Name("Anna"), "Z000000A"})
                                                  : Cat({"R01", Name("-"), "W000000A"}));
        Send(Wire({Cat({"A", Name(PeerName), "0"})}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Running(); }, 5000));
    }
    bool PeerClosed() {
        return QTest::qWaitFor(
            [&] {
                Peer->waitForReadyRead(10);
                Inbox += Peer->readAll();
                return Peer->state() == QAbstractSocket::UnconnectedState;
            },
            5000);
    }

    std::int32_t HereColor = ColorWhite; // the window's; the peer plays the other
    TWindow Here{"Анна", "-"};
    QTcpServer Server;
    QTcpSocket* Peer = nullptr; // the server's
    QByteArray Inbox;
};

const TBox Over{GameOverText, GameOverText};

TEST_F(ScriptedPeer, PlaysMovesBothWaysAndIgnoresChat) {
    Accept();
    EXPECT_EQ(Control<QLineEdit>(Here.Form, "lbedBlackName")->text(), QString("Bot"));
    Here.Play({{6, 3}, {{5, 4}}, false}); // c3-d4
    EXPECT_EQ(Next(), "M0000221800");
    Send(Wire({"Chello", "B009W", "M0000091400"})); // b6-c5
    EXPECT_EQ(Next(), "K2");                        // no such position to go back to
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Form.BoardTakesInput; }, 5000));
    EXPECT_EQ(Here.Form.VisualBoard->Board->GetDraught(6, 5)->Color(), ColorBlack);
    Here.Play({{5, 4}, {{7, 6}}, true}); // d4:b6 over c5
    EXPECT_EQ(Next(), "M0000180901"
                      "14");
    // Broken off here: the GAMEEND says no more games, and the peer's answer closes the
    // connection.
    Here.Form.miCancelGameClick();
    EXPECT_EQ(Next(), "E01");
    QTest::qWait(50);
    EXPECT_EQ(Peer->state(), QAbstractSocket::ConnectedState);
    Send(Wire({"E00"}));
    EXPECT_TRUE(PeerClosed());
    EXPECT_EQ(Here.Boxes, std::vector<TBox>{Over});
}

// A peer that does not answer the GAMEEND is let go after a while.
TEST_F(ScriptedPeer, BrokenOffWithAPeerThatDoesNotAnswer) {
    Accept();
    Here.Form.findChild<TDxpConnection*>()->EndTimeout = 100ms;
    Here.Form.miCancelGameClick();
    EXPECT_EQ(Next(), "E01");
    EXPECT_TRUE(PeerClosed());
    EXPECT_EQ(Here.Boxes, std::vector<TBox>{Over});
}

struct TFault {
    const char* Name;
    bool AfterFirstMove; // sent once the window has played c3-d4; else at once after GAMEACC
    std::string Bytes;   // or, when empty, the peer closes the connection
    const char* Box;
    std::string Answer = ""; // what the window sends before it closes
};

class PeerFault : public ScriptedPeer, public ::testing::WithParamInterface<TFault> {};

TEST_P(PeerFault, EndsTheGameWithItsBoxAndLeavesTheBoardAsItWas) {
    const TFault& F = GetParam();
    Accept();
    if (F.AfterFirstMove) {
        Here.Play({{6, 3}, {{5, 4}}, false});
        ASSERT_EQ(Next(), "M0000221800");
    }
    const std::string Before = Here.Position();
    if (F.Bytes.empty())
        Peer->disconnectFromHost();
    else
        Send(F.Bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Running(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(Here.Position(), Before);
    // One box says that the game is over and why.
    EXPECT_EQ(Here.Boxes,
              (std::vector<TBox>{
                  {QString(GameOverText) + ". " + QString::fromUtf8(F.Box), GameOverText}}));
    EXPECT_FALSE(Control<QLineEdit>(Here.Form, "lbedBlackName")->isReadOnly());
    if (!F.Bytes.empty()) {
        EXPECT_TRUE(PeerClosed());
        EXPECT_EQ(Inbox.toStdString(), F.Answer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PeerFault,
    ::testing::Values(
        TFault{"IllegalMove", true, Wire({"M0000091500"}),
               "Соперник прислал недопустимый ход: 9–15"},
        TFault{"OutOfTurn", false, Wire({"M0000091300"}),
               "Соперник прислал ход не в свою очередь: 9–13"},
        TFault{"Malformed", true, Wire({"M00000913"}),
               "Соперник прислал неверное сообщение (тип M, знак 10)"},
        TFault{"UnknownType", true, Wire({"X"}),
               "Соперник прислал неверное сообщение (тип X, знак 1)"},
        TFault{"GameReqDuringTheGame", true, Wire({Cat({"R01", Name("Bot"), "W000000A"})}),
               "Соперник прислал сообщение, которого не ждут в партии (тип R)"},
        TFault{"TooLong", true, Wire({Cat({"C", std::string(200, 'x')})}),
               "Соперник прислал слишком длинное сообщение"},
        TFault{"ByteOutsideAscii", true,
               Wire({"M0000\x01"
                     "091300"}),
               "Соперник прислал недопустимый знак"},
        TFault{"RichText", true, Wire({"C<b>x</b>", "M0000<b>000"}),
               "Соперник прислал неверное сообщение (тип M, знак 6)"},
        TFault{"GameEnd", true, Wire({"E00"}), "Соперник прервал игру", Wire({"E01"})},
        TFault{"GivenUp", true, Wire({"E10"}), "Соперник сдался", Wire({"E01"})},
        TFault{"Closed", true, "", "Связь с соперником потеряна"}),
    CaseName);

// A field as the protocol numbers it: 1-4 on Black's back row (b8 d8 f8 h8), left to right as
// White sees the board, down to 29-32 on White's (a1 c1 e1 g1); this board's columns count
// from the other edge (Col 8 is file a). Two digits.
std::string FieldOf(TBoardPos Cell) {
    const int File = FileOfCol(Cell.Col); // a = 1
    const int Field = (8 - Cell.Row) * 4 + (File - 1) / 2 + 1;
    std::string Text(1, char('0' + Field / 10));
    Text += char('0' + Field % 10);
    return Text;
}

// The MOVE of a turn: 0 seconds, from, to, the count of taken pieces and each of them, the piece
// taken by a jump standing right before its landing.
std::string MoveOf(const TTurn& Turn) {
    std::string Text = "M0000";
    Text += FieldOf(Turn.From);
    Text += FieldOf(Turn.Path.back());
    std::vector<std::string> Taken;
    TBoardPos Before = Turn.From;
    for (const TBoardPos& At : Turn.Path) {
        if (Turn.Capture)
            Taken.push_back(FieldOf({At.Col + (Before.Col < At.Col ? -1 : 1),
                                     At.Row + (Before.Row < At.Row ? -1 : 1)}));
        Before = At;
    }
    Text += char('0' + Taken.size() / 10);
    Text += char('0' + Taken.size() % 10);
    for (const std::string& Field : Taken)
        Text += Field;
    return Text;
}

class ScriptedWhitePeer : public ScriptedPeer {
protected:
    ScriptedWhitePeer() { HereColor = ColorBlack; }
};

// A recorded game, the peer white, then the last turn on offer until the end, which comes with
// a double capture of the peer's: every MOVE of the window is the one the protocol's text gives
// for its turn, and the peer's GAMEEND and close, sent at once after its last MOVE, come while
// the window still shows that capture jump by jump; they end nothing, and the game ends with
// the boxes of any game's end alone.
TEST_F(ScriptedWhitePeer, PlaysARecordedGameToItsEndAndTakesTheLastGameEndForTheEnd) {
    Accept();
    const std::vector<TTurn> Game = WholeGame("A20", true);
    ASSERT_FALSE(Game.empty());
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (std::size_t Ply = 0; Ply < Game.size(); ++Ply) {
        SCOPED_TRACE("ply " + std::to_string(Ply + 1));
        const TTurn& Turn = Game[Ply];
        const std::string Move = MoveOf(Turn);
        PlayTurn(Board, Turn);
        const bool Last = !Board.CanMove(1 - Color);
        if (Color == ColorWhite) {
            if (Last) {
                ASSERT_GE(Turn.Path.size(), 2u);
                Here.Form.JumpPause = 300ms;
            }
            Send(Last ? Wire({Move, "E31"}) : Wire({Move}));
            if (Last)
                Peer->disconnectFromHost();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Form.BoardTakesInput; }, 5000));
            Here.Play(Turn);
            ASSERT_EQ(Next(), Move);
        }
        Color = 1 - Color;
        const std::string Want = PositionOf(Board);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Position() == Want; }, 5000))
            << Here.Position();
    }
    ASSERT_EQ(Color, ColorBlack) << "the game should end by the peer's move";
    QTest::qWait(50);
    EXPECT_EQ(Here.Boxes,
              (std::vector<TBox>{Over, {WinnerText[ColorWhite], WinnerCaption[ColorWhite]}}));
    EXPECT_FALSE(Here.Running());
}

// The window's take-back goes out as BACKREQ and is played on the peer's BACKACC only; the
// peer's BACKREQ is the player's question, whose answer goes out as BACKACC and is played when
// agreed. A position the game has not passed through is refused without asking anyone.
TEST_F(ScriptedPeer, TakesBackBothWays) {
    Accept();
    QAction* Back = Control<QAction>(Here.Form, "miTakeBack");
    const std::string Start = Here.Position();
    Here.Play({{6, 3}, {{5, 4}}, false}); // c3-d4
    ASSERT_EQ(Next(), "M0000221800");
    const std::string AfterWhite = Here.Position();
    ASSERT_TRUE(Back->isEnabled()); // while black thinks, white's own turn
    Back->trigger();
    EXPECT_EQ(Next(), "B001W");
    Send(Wire({"K2"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Boxes.empty(); }, 5000));
    EXPECT_EQ(Here.Boxes.back().Text, QString("Соперник не согласен взять ход назад"));
    EXPECT_EQ(Here.Position(), AfterWhite);
    EXPECT_TRUE(Here.Running());

    Send(Wire({"M0000091400"})); // b6-c5
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Form.BoardTakesInput; }, 5000));
    const std::string AfterBlack = Here.Position();
    const std::size_t Asked = Here.Questions.size();
    Here.Answer = false;
    Send(Wire({"B001W"}));
    EXPECT_EQ(Next(), "K2");
    EXPECT_EQ(Here.Questions.size(), Asked + 1);
    EXPECT_EQ(Here.Position(), AfterBlack);
    Send(Wire({"B003Z"})); // not played yet
    EXPECT_EQ(Next(), "K2");
    EXPECT_EQ(Here.Questions.size(), Asked + 1);

    Here.Answer = true;
    Send(Wire({"B001W"}));
    EXPECT_EQ(Next(), "K0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Position() == Start; }, 5000));
    EXPECT_TRUE(Here.Form.BoardTakesInput); // white to move again
    EXPECT_FALSE(Back->isEnabled());        // back at the start: nothing lies behind it

    // Asked from the menu and agreed: white's turn goes back with black's reply.
    Here.Play({{6, 3}, {{5, 4}}, false});
    ASSERT_EQ(Next(), "M0000221800");
    Send(Wire({"M0000091400"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Form.BoardTakesInput; }, 5000));
    Back->trigger();
    EXPECT_EQ(Next(), "B001W");
    Send(Wire({"K0"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Position() == Start; }, 5000));
    EXPECT_TRUE(Here.Form.BoardTakesInput);
    // And played again, white's turn goes out as any turn does.
    Control<QAction>(Here.Form, "miRedo")->trigger();
    EXPECT_EQ(Next(), "M0000221800");
    EXPECT_EQ(Here.Position(), AfterWhite);
    EXPECT_TRUE(Here.Running());
}

// A name is shown text: what cannot be shown is '?', and the game goes on.
TEST_F(ScriptedPeer, PeerNamedInUtf8IsShownWithQuestionMarks) {
    Accept("\xd0\x9f\xd1\x91\xd1\x82\xd1\x80"); // Пётр
    EXPECT_EQ(Control<QLineEdit>(Here.Form, "lbedBlackName")->text(), QString("????"));
    Here.Play({{6, 3}, {{5, 4}}, false});
    EXPECT_EQ(Next(), "M0000221800");
}

TEST(NetworkGame, PeerNamedInLatin1IsShownWithQuestionMarks) {
    TWindow Here("-", "Борис");
    const quint16 Port = Here.Wait();
    QTcpSocket Peer;
    Peer.connectToHost(QHostAddress::LocalHost, Port);
    ASSERT_TRUE(Peer.waitForConnected(5000));
    const std::string Req = Wire({Cat({"R01", Name("P\xebtr"), "Z000000A"})});
    Peer.write(Req.data(), static_cast<qint64>(Req.size()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Running(); }, 5000));
    EXPECT_EQ(Here.Questions,
              std::vector<QString>{"P?tr предлагает партию; вы играете черными. Принять?"});
    EXPECT_EQ(Control<QLineEdit>(Here.Form, "lbedWhiteName")->text(), QString("P?tr"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Peer.bytesAvailable() >= 35; }, 5000));
    EXPECT_EQ(Peer.readAll().toStdString(), Wire({Cat({"A", Name("Boris"), "0"})}));
}

TEST_F(ScriptedPeer, NoAnswerToTheGameRequestGivesABoxAndNoGame) {
    // The request went out before a shorter limit could be set: cancel it and ask once more.
    Control<QPushButton>(Here.Dialog(), "btCancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Form.findChild<TfmNetworkGame*>(); }, 5000));
    Here.Dialog()->AnswerTimeout = 100ms;
    Here.Connect(Server.serverPort(), ColorWhite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Boxes.empty(); }, 5000));
    EXPECT_EQ(Here.Boxes,
              (std::vector<TBox>{{"Соперник не ответил на предложение партии", "Сетевая игра"}}));
    EXPECT_FALSE(Here.Running());
}

TEST_F(ScriptedPeer, RefusalGivesABoxAndNoGame) {
    ASSERT_EQ(Next().substr(0, 3), "R01");
    Send(Wire({Cat({"A", Name("Bot"), "2"})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Boxes.empty(); }, 5000));
    EXPECT_EQ(Here.Boxes, (std::vector<TBox>{{"Соперник отказался от партии", "Сетевая игра"}}));
    EXPECT_FALSE(Here.Running());
}

TEST(NetworkGame, ConnectionThatCannotBeMadeGivesABox) {
    QTcpServer Closed;
    ASSERT_TRUE(Closed.listen(QHostAddress::LocalHost, 0));
    const quint16 Port = Closed.serverPort();
    Closed.close();
    TWindow Here("Анна", "-");
    Here.Connect(Port, ColorWhite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Boxes.empty(); }, 5000));
    EXPECT_EQ(Here.Boxes,
              (std::vector<TBox>{{QString("Не удалось соединиться с 127.0.0.1, порт %1").arg(Port),
                                  "Сетевая игра"}}));
    EXPECT_FALSE(Here.Running());
}

// The player's own name goes to the peer, whatever his field still shows of the opponent of the
// game before: the computer's, or a peer's. Both ways: in the offer and in the answer to one.
TEST(NetworkGame, SendsThePlayersOwnNameAfterAnotherOpponentTookHisField) {
    enum class TBefore { Computer, Peer };
    for (const TBefore Before : {TBefore::Computer, TBefore::Peer}) {
        SCOPED_TRACE(Before == TBefore::Computer ? "after the computer" : "after a peer");
        TWindow Here("Анна", "Борис");
        if (Before == TBefore::Computer) {
            Here.Form.AskComputerGame = [] { return TComputerGame{ColorWhite, TLevel::Novice}; };
            Control<QAction>(Here.Form, "miComputerGame")->trigger();
        } else {
            QTcpServer First;
            ASSERT_TRUE(First.listen(QHostAddress::LocalHost, 0));
            Here.Connect(First.serverPort(), ColorWhite);
            ASSERT_TRUE(QTest::qWaitFor([&] { return First.hasPendingConnections(); }, 5000));
            QTcpSocket* Peer = First.nextPendingConnection();
            const std::string Acc = Wire({Cat({"A", Name("Bot"), "0"})});
            Peer->write(Acc.data(), static_cast<qint64>(Acc.size()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Running(); }, 5000));
        }
        ASSERT_NE(Control<QLineEdit>(Here.Form, "lbedBlackName")->text(), QString("Борис"));
        Here.Form.miCancelGameClick();

        // Offered, playing black.
        QTcpServer Offered;
        ASSERT_TRUE(Offered.listen(QHostAddress::LocalHost, 0));
        Here.Connect(Offered.serverPort(), ColorBlack);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Offered.hasPendingConnections(); }, 5000));
        QTcpSocket* Peer = Offered.nextPendingConnection();
        const std::string Req = Wire({Cat({"R01", Name("Boris"), "W000000A"})});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Peer->bytesAvailable() >= qint64(Req.size()); }, 5000));
        EXPECT_EQ(Peer->readAll().toStdString(), Req);
        Control<QPushButton>(Here.Dialog(), "btCancel")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Form.findChild<TfmNetworkGame*>(); }, 5000));

        // Answered, playing black.
        QTcpSocket Offering;
        Offering.connectToHost(QHostAddress::LocalHost, Here.Wait());
        ASSERT_TRUE(Offering.waitForConnected(5000));
        Here.Answer = false;
        const std::string Offer = Wire({Cat({"R01", Name("Eve"), "Z000000A"})});
        Offering.write(Offer.data(), static_cast<qint64>(Offer.size()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Offering.bytesAvailable() >= 35; }, 5000));
        EXPECT_EQ(Offering.readAll().toStdString(), Wire({Cat({"A", Name("Boris"), "2"})}));
    }
}

// The port is open only while waiting; a second peer is refused; a refused offer starts nothing.
TEST(NetworkGame, WaitingListensForOnePeerAndCancelClosesThePort) {
    TWindow Here("-", "Борис");
    const quint16 Port = Here.Wait();
    ASSERT_NE(Port, 0);
    QTcpSocket First, Second;
    First.connectToHost(QHostAddress::LocalHost, Port);
    ASSERT_TRUE(First.waitForConnected(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Here.Dialog()->ListeningPort() == 0; }, 5000));
    Second.connectToHost(QHostAddress::LocalHost, Port);
    EXPECT_FALSE(Second.waitForConnected(1000));

    Here.Answer = false;
    const std::string Req = Wire({Cat({"R01", Name("Eve"), "Z000000A"})});
    First.write(Req.data(), static_cast<qint64>(Req.size()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Here.Questions.empty(); }, 5000));
    EXPECT_EQ(Here.Questions,
              std::vector<QString>{"Eve предлагает партию; вы играете черными. Принять?"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return First.bytesAvailable() >= 35; }, 5000));
    EXPECT_EQ(First.readAll().toStdString(), Wire({Cat({"A", Name("Boris"), "2"})}));
    EXPECT_FALSE(Here.Running());

    const quint16 Again = Here.Wait();
    ASSERT_NE(Again, 0);
    Control<QPushButton>(Here.Dialog(), "btCancel")->click();
    QTest::qWait(20);
    QTcpSocket Late;
    Late.connectToHost(QHostAddress::LocalHost, Again);
    EXPECT_FALSE(Late.waitForConnected(1000));
    EXPECT_EQ(Here.Form.findChild<TfmNetworkGame*>(), nullptr);
}

} // namespace
