// Without the fuzzer's own driver, runs the fuzz target once over every file of the given
// folders (or the given files), so the ordinary build keeps the harness compiling and green.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

int main(int Argc, char** Argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> Inputs;
    for (int i = 1; i < Argc; ++i) {
        if (fs::is_directory(Argv[i])) {
            for (const fs::directory_entry& Entry : fs::directory_iterator(Argv[i]))
                if (Entry.is_regular_file())
                    Inputs.push_back(Entry.path());
        } else {
            Inputs.push_back(Argv[i]);
        }
    }
    std::sort(Inputs.begin(), Inputs.end());
    if (Inputs.empty()) {
        std::cerr << "no inputs to replay\n";
        return 1;
    }
    for (const fs::path& Path : Inputs) {
        std::ifstream File(Path, std::ios::binary);
        if (!File) {
            std::cerr << "cannot read " << Path << '\n';
            return 1;
        }
        const std::vector<std::uint8_t> Bytes{std::istreambuf_iterator<char>(File), {}};
        std::cout << Path.filename().string() << ": " << Bytes.size() << " bytes" << std::endl;
        LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
    }
    std::cout << Inputs.size() << " inputs replayed" << std::endl;
    return 0;
}
