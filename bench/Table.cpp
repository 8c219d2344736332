/*
 * Gathers rows of ready text and prints them in one go as a Markdown table. AddRatio turns raw
 * nanoseconds into text and judges the ratio against its target, while Add stores what it is
 * given; both append to Rows, which Print walks in that order.
 */
#include "Table.h"

#include <cstdio>
#include <utility>

TTable::TTable(std::string Title) : Title(std::move(Title)) {}

std::string TTable::Number(double Value, int Digits) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.*f", Digits, Value);
    return Text;
}

std::string TTable::Time(double Nanoseconds) {
    const char* Unit = "ns";
    double V = Nanoseconds;
    if (V >= 1e6) {
        V /= 1e6;
        Unit = "ms";
    } else if (V >= 1e3) {
        V /= 1e3;
        Unit = "µs";
    }
    // Fewer decimals as the value grows: 45600 ns becomes 45.6 µs, 456000 ns becomes 456 µs.
    const int Digits = V >= 100 ? 0 : V >= 10 ? 1 : 2;
    return Number(V, Digits) + " " + Unit;
}

void TTable::AddRatio(const std::string& Figure, double Measured, const std::string& Baseline,
                      double BaselineValue, double Ratio, std::optional<double> Target) {
    TRow Row;
    Row.Figure = Figure;
    Row.Measured = Time(Measured);
    Row.Baseline = Baseline + ": " + Time(BaselineValue);
    // Two decimals would flatten a tiny ratio: 0.0123 would read 0.01.
    Row.Ratio = Number(Ratio, Ratio < 0.1 ? 4 : 2);
    // Without a target Passes stays empty, and Print leaves the verdict blank; a ratio equal to
    // its target passes.
    if (Target) {
        Row.Target = "≤ " + Number(*Target, 2);
        Row.Passes = Ratio <= *Target;
    }
    Rows.push_back(Row);
}

void TTable::Add(const std::string& Figure, const std::string& Measured,
                 const std::string& Baseline, const std::string& Ratio, const std::string& Target,
                 std::optional<bool> Passes) {
    Rows.push_back({Figure, Measured, Baseline, Ratio, Target, Passes});
}

void TTable::Print() const {
    if (Rows.empty())
        return;
    std::printf("\n%s\n\n", Title.c_str());
    std::printf("| Figure | Measured | Baseline | Ratio | Target | |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    for (const TRow& R : Rows) {
        const char* Verdict = !R.Passes ? "" : *R.Passes ? "PASS" : "FALLS SHORT";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", R.Figure.c_str(), R.Measured.c_str(),
                    R.Baseline.c_str(), R.Ratio.c_str(), R.Target.c_str(), Verdict);
    }
    std::fflush(stdout);
}
