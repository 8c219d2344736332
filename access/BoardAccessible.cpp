#include "BoardAccessible.h"

#include "Notation.h"
#include "VChessBoard.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cassert>
#include <utility>

namespace {

TBoardAccessible* BoardOf(TVisualChessBoard* View) {
    return View ? dynamic_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(View))
                : nullptr;
}

// Orca reads the whole row of a table when the focus comes to another row, the cursor's cell in
// its place among the eight: the cursor's row mates hide from readers while the cursor is
// there, so that a step to another row says the cursor's cell alone.
bool IsRowMateOfCursor(const TVisualChessBoard* View, int Col, int Row) {
    const std::optional<TBoardPos> Cursor = View->KeyCursor();
    return View->hasFocus() && Cursor && Cursor->Row == Row && Cursor->Col != Col;
}

// One cell of the board's table. It has no object of its own: it reads its view, and Qt's
// registry keeps it until the table lets it go.
class TCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCellAccessible(TVisualChessBoard* View, int Col, int Row) : FView(View), Col(Col), Row(Row) {}

    bool IsCell(int C, int R) const { return C == Col && R == Row; }
    int Index() const { return TBoardAccessible::CellIndex(Col, Row); }

    bool isValid() const override { return FView; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return FView ? QAccessible::queryAccessibleInterface(FView.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text Text) const override {
        const TBoardAccessible* Board = BoardOf(FView);
        if (!Board)
            return {};
        return Text == QAccessible::Name ? Board->CellName(Col, Row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!FView)
            return {};
        const TRect R = FView->GetCellRect(Col, Row);
        return QRect(FView->mapToGlobal(QPoint(R.Left, R.Top)),
                     QSize(R.Right - R.Left, R.Bottom - R.Top));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State S;
        if (!FView)
            return S;
        S.disabled = !FView->isEnabled();
        S.invisible = !FView->isVisible() || IsRowMateOfCursor();
        S.focusable = FView->isEnabled();
        S.focused = FView->hasFocus() && IsCursor();
        S.selectable = true;
        S.selected = isSelected();
        return S;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return FView && FView->SelectedCell() == TBoardPos{Col, Row};
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 8 - Col; }
    int rowIndex() const override { return Row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool IsCursor() const {
        const std::optional<TBoardPos> Cursor = FView->KeyCursor();
        return Cursor && IsCell(Cursor->Col, Cursor->Row);
    }
    bool IsRowMateOfCursor() const { return ::IsRowMateOfCursor(FView, Col, Row); }

    QPointer<TVisualChessBoard> FView;
    const int Col;
    const int Row;
};

} // namespace

TBoardAccessible::TBoardAccessible(TVisualChessBoard* View)
    : QAccessibleWidget(View, QAccessible::Table), Follower(std::make_unique<QObject>()) {
    QObject::connect(View, &TVisualChessBoard::Changed, Follower.get(), [this] { ViewChanged(); });
    QObject::connect(View, &TVisualChessBoard::FocusCellChanged, Follower.get(), [this] {
        FocusToTell = true;
        ViewChanged();
    });
    // Clients are told of changes from here on.
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            ToldNames[CellIndex(Col, Row)] = CellName(Col, Row);
            ToldSelected[CellIndex(Col, Row)] = View->SelectedCell() == TBoardPos{Col, Row};
        }
}

TBoardAccessible::~TBoardAccessible() {
    for (QAccessible::Id Id : CellIds)
        if (Id)
            QAccessible::deleteAccessibleInterface(Id);
}

TVisualChessBoard* TBoardAccessible::View() const {
    return static_cast<TVisualChessBoard*>(widget());
}

int TBoardAccessible::CellIndex(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    return (Row - 1) * 8 + (8 - Col);
}

QString TBoardAccessible::CellName(int Col, int Row) const {
    QString Name = QString::fromStdString(::CellName({Col, Row}));
    if ((Col + Row) % 2 == 0)
        return Name + QStringLiteral(", поле вне игры"); // no piece ever stands there
    if (const TDraught* Draught = std::as_const(*View()->Board).GetDraught(Col, Row)) {
        const bool White = Draught->Color() == ColorWhite;
        if (Draught->King() == DraughtKing)
            Name += White ? QStringLiteral(", белая дамка") : QStringLiteral(", черная дамка");
        else
            Name += White ? QStringLiteral(", белая шашка") : QStringLiteral(", черная шашка");
    } else {
        Name += QStringLiteral(", пусто");
    }
    if (View()->SelectedCell() == TBoardPos{Col, Row})
        Name += QStringLiteral(", выбрана");
    switch (View()->MarkOn(Col, Row)) {
    case TVisualChessBoard::TMarkKind::Move:
        Name += QStringLiteral(", можно пойти");
        break;
    case TVisualChessBoard::TMarkKind::Capture:
        Name += QStringLiteral(", взятие");
        break;
    case TVisualChessBoard::TMarkKind::None:
        break;
    }
    return Name;
}

void* TBoardAccessible::interface_cast(QAccessible::InterfaceType Type) {
    if (Type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QString TBoardAccessible::text(QAccessible::Text Text) const {
    if (Text == QAccessible::Name && View()->accessibleName().isEmpty())
        return QStringLiteral("Доска");
    return QAccessibleWidget::text(Text);
}

QAccessible::Role TBoardAccessible::role() const {
    return QAccessible::Table;
}

int TBoardAccessible::childCount() const {
    return 64;
}

QAccessibleInterface* TBoardAccessible::child(int Index) const {
    if (Index < 0 || Index >= 64)
        return nullptr;
    if (!CellIds[Index])
        CellIds[Index] = QAccessible::registerAccessibleInterface(
            new TCellAccessible(View(), 8 - Index % 8, Index / 8 + 1));
    return QAccessible::accessibleInterface(CellIds[Index]);
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    const auto* Cell = dynamic_cast<const TCellAccessible*>(Child);
    return Cell && Cell->parent() == this ? Cell->Index() : -1;
}

QAccessibleInterface* TBoardAccessible::childAt(int X, int Y) const {
    const QPoint At = View()->mapFromGlobal(QPoint(X, Y));
    if (!View()->rect().contains(At))
        return nullptr;
    int Col, Row;
    View()->PointToCell(At.x(), At.y(), Col, Row);
    return OnPlayingArea(Col, Row) ? child(CellIndex(Col, Row)) : nullptr;
}

QAccessibleInterface* TBoardAccessible::focusChild() const {
    const std::optional<TBoardPos> Cursor = View()->KeyCursor();
    if (!View()->hasFocus() || !Cursor)
        return nullptr;
    return child(CellIndex(Cursor->Col, Cursor->Row));
}

QAccessibleInterface* TBoardAccessible::cellAt(int Row, int Column) const {
    if (Row < 0 || Row >= 8 || Column < 0 || Column >= 8)
        return nullptr;
    return child(Row * 8 + Column);
}

int TBoardAccessible::selectedCellCount() const {
    return View()->SelectedCell() ? 1 : 0;
}

QList<QAccessibleInterface*> TBoardAccessible::selectedCells() const {
    if (const std::optional<TBoardPos> Selected = View()->SelectedCell())
        return {child(CellIndex(Selected->Col, Selected->Row))};
    return {};
}

QString TBoardAccessible::columnDescription(int Column) const {
    return Column >= 0 && Column < 8 ? QString(QChar(FileLetter(ColOfFile(Column + 1))))
                                     : QString();
}

QString TBoardAccessible::rowDescription(int Row) const {
    return Row >= 0 && Row < 8 ? QString::number(Row + 1) : QString();
}

bool TBoardAccessible::Listening() const {
    return TellClient || QAccessible::isActive();
}

void TBoardAccessible::ViewChanged() {
    if (!Listening()) {
        // Nobody listens: nothing waits to be told.
        FocusToTell = false;
        return;
    }
    if (std::exchange(TellPending, true))
        return;
    QTimer::singleShot(0, Follower.get(), [this] {
        TellPending = false;
        TellChanges(std::exchange(FocusToTell, false) && View()->hasFocus());
    });
}

void TBoardAccessible::Send(QAccessibleEvent& Event) {
    if (TellClient)
        TellClient(Event);
    else
        QAccessible::updateAccessibility(&Event);
}

void TBoardAccessible::TellChanges(bool FocusToCursor) {
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const int Index = CellIndex(Col, Row);
            if (QString Name = CellName(Col, Row); Name != ToldNames[Index]) {
                ToldNames[Index] = std::move(Name);
                QAccessibleEvent Event(child(Index), QAccessible::NameChanged);
                Send(Event);
            }
            // Readers keep a cell's state as they were last told: the row mates' hiding is told
            // before the focus comes to the cursor.
            if (const bool Hidden = IsRowMateOfCursor(View(), Col, Row);
                Hidden != ToldHidden[Index]) {
                ToldHidden[Index] = Hidden;
                // Qt's bridge tells readers of showing and hiding, not of a changed invisible.
                QAccessibleEvent Event(child(Index),
                                       Hidden ? QAccessible::ObjectHide : QAccessible::ObjectShow);
                Send(Event);
            }
            const bool IsSelected = View()->SelectedCell() == TBoardPos{Col, Row};
            if (IsSelected != ToldSelected[Index]) {
                ToldSelected[Index] = IsSelected;
                QAccessible::State Changed;
                Changed.selected = true;
                QAccessibleStateChangeEvent Event(child(Index), Changed);
                Send(Event);
            }
        }
    const std::optional<TBoardPos> Cursor = View()->KeyCursor();
    if (FocusToCursor && Cursor) {
        QAccessibleEvent Event(child(CellIndex(Cursor->Col, Cursor->Row)), QAccessible::Focus);
        Send(Event);
    }
}
