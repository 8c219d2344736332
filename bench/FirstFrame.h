// The hook of FirstFrame.cpp and what each program linked with it adds.
#pragma once

// The resident memory of the process, in kilobytes.
long ResidentKilobytes();

// Runs once the first frame has been reported; the program that links FirstFrame.cpp defines
// it, and it ends the process.
void AfterFirstFrame();
