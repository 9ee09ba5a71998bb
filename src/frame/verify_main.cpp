// coopward-verify [--frames] FILE: plays a recorded game without a window, as fast as it goes, and
// prints how it ended. Exit status 0 when the game played its whole recording, 1 when it went
// another way, 2 when the file is no recording this program can play. --frames also prints, after
// every frame, "frame N GAME PLACES": the digest of the game's state and the digest of the places
// of what moves smoothly, so that two builds' plays of one recording can be compared frame by
// frame (the first line where they part is where their arithmetic did).
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "frame/headless_program.h"
#include "frame/verify.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    const bool eachFrame = argc == 3 && std::string(argv[1]) == "--frames";
    if (argc != 2 && !eachFrame) {
        std::fprintf(stderr, "usage: coopward-verify [--frames] FILE\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    std::vector<uint8_t> bytes;
    std::string error;
    // A recording of hours of play is some megabytes; a larger file is refused before it is read.
    constexpr size_t MostBytes = 64u << 20;
    if (Platform::ReadRegularFile(path, MostBytes + 1, bytes, error) != Platform::TFileRead::Ok) {
        std::fprintf(stderr, "coopward-verify: %s: %s\n", path.c_str(),
                     error.empty() ? "cannot be read" : error.c_str());
        return 2;
    }
    if (bytes.size() > MostBytes) {
        std::fprintf(stderr, "coopward-verify: %s: too large for a recording\n", path.c_str());
        return 2;
    }
    const auto recording = DecodeRecording(bytes, error);
    if (!recording) {
        std::fprintf(stderr, "coopward-verify: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }

    // The program's files go to a folder of this run's own, never the player's.
    TVerdict verdict;
    {
        const TScratchFolder folder("coopward-verify");
        if (folder.Path().empty()) {
            std::fprintf(stderr, "coopward-verify: %s\n", folder.Problem().c_str());
            return 2;
        }
        std::function<void(uint32_t)> report;
        if (eachFrame) {
            report = [](uint32_t frames) {
                std::printf("frame %" PRIu32 " %016" PRIx64 " %016" PRIx64 "\n", frames, GameDigest(),
                            GamePlacesDigest());
            };
        }
        verdict = VerifyRecording(*recording, folder.Path(), report);
    }

    std::printf("build %s\nlevel %" PRId32 "\nscore %" PRId32 "\nlives %d\nframes %" PRIu32
                "\ndigest %016" PRIx64 "\n",
                recording->build.c_str(), verdict.level, verdict.score, verdict.lives, verdict.frames,
                verdict.digest);
    if (!verdict.played) {
        std::fprintf(stderr, "coopward-verify: %s: %s\n", path.c_str(), verdict.fault.c_str());
        return 1;
    }
    return 0;
}
