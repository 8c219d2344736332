// What the whole application needs before its first window: the program and its tests call
// SetUpApplication once, right after making the QApplication, so both see the same program.
#pragma once

#include <QIcon>

// The program's icon: every window without an icon of its own shows it.
QIcon ApplicationIcon();

void SetUpApplication();
// What can wait until the first window is on the screen: the icon, whose images are decoded
// here. The program calls it after its first frame, the tests right after SetUpApplication.
void SetUpAfterFirstFrame();
