// Prints submissions encoded exactly as the game sends them, for tests that talk to the built
// score server over the network.
//
// Usage: encode_submission NAME SCORE VALUE ADD   one submission
//        encode_submission                        one per line of standard input, the four
//                                                 fields separated by tabs
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "online/score_codec.h"

namespace {

bool Print(const std::string& name, const std::string& score, const std::string& value,
           const std::string& add) {
    int32_t number = 0;
    try {
        size_t used = 0;
        number = static_cast<int32_t>(std::stol(score, &used));
        if (used != score.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    std::cout << EncodeSubmission(BuildSubmissionText(name, number, value, add)) << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5) {
        if (!Print(argv[1], argv[2], argv[3], argv[4])) {
            std::cerr << "encode_submission: the score must be a number\n";
            return 2;
        }
        return 0;
    }
    if (argc != 1) {
        std::cerr
            << "usage: encode_submission NAME SCORE VALUE ADD, or lines NAME<tab>SCORE<tab>VALUE<tab>ADD\n";
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::string fields[4];
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            size_t tab = i < 3 ? line.find('\t', start) : std::string::npos;
            if (i < 3 && tab == std::string::npos) {
                std::cerr << "encode_submission: a line needs four fields separated by tabs\n";
                return 2;
            }
            fields[i] = line.substr(start, i < 3 ? tab - start : std::string::npos);
            start = tab + 1;
        }
        if (!Print(fields[0], fields[1], fields[2], fields[3])) {
            std::cerr << "encode_submission: the score must be a number\n";
            return 2;
        }
    }
    std::cout << std::flush;
    return 0;
}
