// run_wait PROGRAM TAIL: runs PROGRAM with the command line "PROGRAM" TAIL, with TAIL as it
// stands, waits for it and returns its exit code. Wine quotes every argument that holds a space,
// and an NSIS uninstaller takes its folder ("_?=C:\Program Files\...") only unquoted: without it,
// it runs a copy of itself and returns at once.
#include <windows.h>

#include <shellapi.h>

#include <string>

int main() {
    int Count = 0;
    LPWSTR* Args = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (!Args || Count != 3)
        return 125;
    std::wstring Line = L"\"" + std::wstring(Args[1]) + L"\" " + Args[2];
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    const bool Started = CreateProcessW(Args[1], Line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &Start, &Process);
    LocalFree(Args);
    if (!Started)
        return 126;
    WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD Code = 127;
    GetExitCodeProcess(Process.hProcess, &Code);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    return static_cast<int>(Code);
}
