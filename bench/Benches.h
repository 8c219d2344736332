// The benchmark families of the speed run, registered by its main.
#pragma once

void RegisterRulesBenchmarks();
void RegisterEngineBenchmarks();
void RegisterViewBenchmarks();
void RegisterFlowBenchmarks();
void RegisterNetworkBenchmarks();
void RegisterComputerBenchmarks();
class TfmCheckers;
// The main window the game-flow benchmarks play on, made and shown at the first call.
TfmCheckers& FlowForm();
// Closes the main window the game-flow benchmarks played on, while the application still runs.
void FinishFlowBenchmarks();
// Closes the two windows of the network benchmark.
void FinishNetworkBenchmarks();
