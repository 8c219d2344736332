// What the whole application needs before its first window: the program and its tests call
// SetUpApplication once, right after making the QApplication, so both see the same program.
#pragma once

#include <QIcon>

// The program's icon: every window without an icon of its own shows it.
QIcon ApplicationIcon();

void SetUpApplication();
