// The table the benchmarks end with: one row per figure, its baseline measured in the same run,
// the ratio of the two and the target, with PASS or FALLS SHORT.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TTable {
public:
    explicit TTable(std::string Title);

    // A time in nanoseconds against its baseline's; Target, if any, is the ratio it must stay at
    // or under.
    void AddRatio(const std::string& Figure, double Measured, const std::string& Baseline,
                  double BaselineValue, double Ratio, std::optional<double> Target);
    // Any row, every column given as it is to be shown.
    void Add(const std::string& Figure, const std::string& Measured, const std::string& Baseline,
             const std::string& Ratio, const std::string& Target, std::optional<bool> Passes);

    // As a Markdown table, under its title.
    void Print() const;

    // "1.23 ms", "456 ns": three significant digits in a unit that suits the value.
    static std::string Time(double Nanoseconds);
    static std::string Number(double Value, int Digits);

private:
    struct TRow {
        std::string Figure;
        std::string Measured;
        std::string Baseline;
        std::string Ratio;
        std::string Target;
        std::optional<bool> Passes;
    };
    std::string Title;
    std::vector<TRow> Rows;
};
