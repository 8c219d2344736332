// What the windows show accessibility clients beyond Qt's own interfaces, set up by the start-up
// and the main window through this header, which names no accessibility type.
#pragma once

class QLabel;

// Lets every board view answer clients as a table of its cells; once is enough. A view for which
// Qt has already made an interface (it makes one when the view is shown or a client asks) keeps
// that one, so this comes before any window.
void InstallBoardAccessible();

// The clock to clients: its name is its time, read when they ask. QLabel would tell them of
// every new text, once a second, unless the label has a name of its own; it gets one, which
// this interface does not show. Qt's registry lets the interface go with the label.
void MakeClockAccessible(QLabel* Clock);
