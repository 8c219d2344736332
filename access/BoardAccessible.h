// The board as accessibility clients (screen readers) see it: a table of 8 × 8 cells named in
// the notation of the draughts books, each with what stands on it and what its marks offer. It
// reads its view, follows the view's change signals, and tells the clients what changed.
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TVisualChessBoard;

class TBoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardAccessible(TVisualChessBoard* View);
    ~TBoardAccessible() override;

    // The cell's name: its coordinate, what stands on it, whether it is selected, what its mark
    // offers.
    QString CellName(int Col, int Row) const;
    // A table's children run as the books count: row 1 first, each row from a, so that a
    // reader's row and column numbers are the cell's own.
    static int CellIndex(int Col, int Row);

    void* interface_cast(QAccessible::InterfaceType Type) override;
    QString text(QAccessible::Text Text) const override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int Column) const override;
    QString rowDescription(int Row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 8; }
    int rowCount() const override { return 8; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selection is the game's to make, never a client's.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    TVisualChessBoard* View() const;

    // Seam for the tests: what the clients are told goes through TellClient when it is set;
    // otherwise to Qt, and only while a client listens.
    std::function<void(QAccessibleEvent& Event)> TellClient;

private:
    bool Listening() const;
    // Has the clients told of what changed, once the current event is done, so that a step that
    // wipes marks and draws them again tells only the outcome.
    void ViewChanged();
    // Cells named or selected anew since the clients were last told, and the focus on the
    // cursor's cell.
    void TellChanges(bool FocusToCursor);
    void Send(QAccessibleEvent& Event);

    // Cells are made when first asked for and kept by Qt's registry under these ids.
    mutable std::array<QAccessible::Id, 64> CellIds{};
    // What the clients were last told of each cell.
    std::array<QString, 64> ToldNames;
    std::array<bool, 64> ToldSelected{};
    std::array<bool, 64> ToldHidden{};
    bool FocusToTell = false; // the focus has come to the cursor's cell
    bool TellPending = false;
    // Holds the connections to the view and the pending telling, which go with the interface:
    // Qt's registry may let it go before the view.
    std::unique_ptr<QObject> Follower;
};
