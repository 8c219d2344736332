// The About window's request to the Windows shell, free of Qt so that a Windows build without
// the windows compiles and links it too.
#pragma once

// Asks the shell to open Target (a web address or a "mailto:" address) with the window
// OwnerWindow (an HWND) as the owner of anything it shows. The result is not looked at:
// whatever the shell cannot open, it reports itself.
void ShellExecuteOpen(void* OwnerWindow, const char* Target);
