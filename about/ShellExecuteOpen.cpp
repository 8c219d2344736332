#include "ShellExecuteOpen.h"

#include <windows.h>

#include <shellapi.h>

void ShellExecuteOpen(void* OwnerWindow, const char* Target) {
    // Parameters and directory are empty texts, not null pointers.
    ShellExecuteA(static_cast<HWND>(OwnerWindow), "open", Target, "", "", SW_SHOWNORMAL);
}
