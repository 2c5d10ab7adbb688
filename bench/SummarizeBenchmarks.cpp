// Reads the JSON files the benchmark programs wrote (--benchmark_out) and prints, for `make
// bench`'s summary, every benchmark that counts heap allocations, with its time and its
// allocations per iteration, every one that counts the shared libraries a run maps
// (mapped_libraries: the start-up benchmark's headless run), every benchmark that stopped
// with an error, and, in a program that times a plain Box2D world beside its own (a benchmark
// named …_PlainBox2D), each of its other benchmarks as a ratio to that one, with both times.
// Repeated benchmarks show their median only.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {
using nlohmann::json;

bool Shown(const json& b) {
    if (b.value("run_type", "") != "aggregate") return true;
    return b.value("aggregate_name", "") == "median";
}

// Prints the rows of one program's file; false when it cannot be read.
bool Summarize(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The library writes NaN for the spread of a counter that is 0 in every repetition,
    // which is not JSON.
    std::string body = std::regex_replace(text.str(), std::regex(R"(-?\b(NaN|nan|inf)\b)"), "null");
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) return false;
    std::string program = file.stem().string();
    std::map<std::string, double> times;  // shown benchmarks by function name
    std::string plain;                    // the plain Box2D world's, if any
    for (const json& b : doc["benchmarks"]) {
        std::string name = b.value("name", "?");
        if (b.value("error_occurred", false)) {
            std::printf("  %-16s %-56s error: %s\n", program.c_str(), name.c_str(),
                        b.value("error_message", "").c_str());
            continue;
        }
        if (!Shown(b)) continue;
        bool real = name.find("/real_time") != std::string::npos ||
                    name.find("/manual_time") != std::string::npos;  // timed by the program
        double time = b.value(real ? "real_time" : "cpu_time", 0.0);
        std::string function = b.value("run_name", name);
        function = function.substr(0, function.find('/'));
        times[function] = time;
        if (function.size() > 11 && function.compare(function.size() - 11, 11, "_PlainBox2D") == 0)
            plain = function;
        for (auto& [key, value] : b.items())
            if ((key.rfind("allocs_", 0) == 0 || key == "mapped_libraries") && value.is_number())
                std::printf("  %-16s %-56s %10.4g %-2s %-18s %g\n", program.c_str(), name.c_str(),
                            time, b.value("time_unit", "").c_str(), key.c_str(),
                            value.get<double>());
    }
    if (!plain.empty() && times[plain] > 0)
        for (auto& [function, time] : times)
            if (function != plain)
                std::printf("  %-16s %-56s %10.4g x %s (%.3g and %.3g)\n", program.c_str(),
                            function.c_str(), time / times[plain], plain.c_str(), time,
                            times[plain]);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i)
        if (!Summarize(argv[i])) {
            std::fprintf(stderr, "summarize_benchmarks: cannot read %s\n", argv[i]);
            status = 1;
        }
    return status;
}
