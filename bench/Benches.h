// The benchmark families of the speed run, registered by its main.
#pragma once

#include <cstdint>

void RegisterRulesBenchmarks();
void RegisterFlowBenchmarks();
void RegisterComputerBenchmarks();

class TfmCheckers;
// The main window the game-flow and computer benchmarks play on, made and shown at the first call.
TfmCheckers& FlowForm();
// Closes that window while the application still runs.
void FinishFlowBenchmarks();
