// What the windows show accessibility clients beyond Qt's own interfaces, set up by the start-up
// and the main window through this header, which names no accessibility type.
#pragma once

#include <QList>

class QComboBox;
class QLabel;
class QRadioButton;
class QString;
class QWidget;

// Lets every board view answer clients as a table of its cells, and every text field as one
// whose whole text a reader reads, told of first when it takes the focus; once is enough, with
// the application made. A widget for which Qt has already made an
// interface (it makes one when the widget is shown or a client asks) keeps that one, so this
// comes before any window.
void InstallBoardAccessible();

// The clock to clients: its name is its time, read when they ask. QLabel would tell them of
// every new text, once a second, unless the label has a name of its own; it gets one, which
// this interface does not show. Qt's registry lets the interface go with the label.
void MakeClockAccessible(QLabel* Clock);

// A line whose every new text is announced, shown to clients as a status bar. Registered before
// anyone asks, as the clock's.
void MakeStatusAccessible(QLabel* Status);

// A group of radio buttons, in their order, as a screen reader follows it: the arrows step to
// the previous or next button, whichever way the group is laid out, and a button reached by an
// arrow or by its Alt+letter is checked before it takes the focus, so that a reader that tells
// the state on the focus hears it checked.
void MakeRadioGroupAccessible(const QList<QRadioButton*>& Group);

// Says Text to a screen reader once, as an announcement of Window's, while one listens.
void Announce(QWidget* Window, const QString& Text);

// A closed list box as a reader follows it: Qt 6.4 leaves the reader at the hidden list's item
// when the box takes the focus, so that a choice changed by the arrows is never said; each such
// change is said. The choice itself, read on the focus and by where-am-I, is every box's.
void MakeComboAccessible(QComboBox* Box);
