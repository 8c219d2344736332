#include "Accessible.h"

#include "BoardAccessible.h"
#include "VChessBoard.h"

#include <QAccessible>

namespace {

QAccessibleInterface* BoardFactory(const QString&, QObject* Object) {
    if (auto* View = qobject_cast<TVisualChessBoard*>(Object))
        return new TBoardAccessible(View);
    return nullptr;
}

} // namespace

void InstallBoardAccessible() {
    static const bool Installed = (QAccessible::installFactory(BoardFactory), true);
    (void)Installed;
}
