#include "Accessible.h"

#include "BoardAccessible.h"
#include "VChessBoard.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

QAccessibleInterface* BoardFactory(const QString&, QObject* Object) {
    if (auto* View = qobject_cast<TVisualChessBoard*>(Object))
        return new TBoardAccessible(View);
    return nullptr;
}

class TClockAccessible : public QAccessibleWidget {
public:
    explicit TClockAccessible(QLabel* Clock) : QAccessibleWidget(Clock, QAccessible::StaticText) {}

    QString text(QAccessible::Text Text) const override {
        if (Text == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(Text);
    }
};

} // namespace

void InstallBoardAccessible() {
    static const bool Installed = (QAccessible::installFactory(BoardFactory), true);
    (void)Installed;
}

void MakeClockAccessible(QLabel* Clock) {
    // Registered before anyone asks, it stands in for the interface Qt would make.
    QAccessible::registerAccessibleInterface(new TClockAccessible(Clock));
    Clock->setAccessibleName(QStringLiteral("Время игры"));
}
