// One module (XM and the other tracker formats libxmp reads) and its player. Nothing here
// knows about the audio device: Render is driven by the audio callback in the game and
// directly by the tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TModuleSong {
public:
    // The module in a file; null when the file is missing or is not a module.
    static std::unique_ptr<TModuleSong> Load(const std::string& path);
    ~TModuleSong();
    TModuleSong(const TModuleSong&) = delete;
    TModuleSong& operator=(const TModuleSong&) = delete;

    // (Re)starts the song from its first order, rendering at rate samples per second.
    bool Start(int rate);
    // Fills bytes of interleaved 16-bit stereo samples (silence before Start). The song loops
    // for ever.
    void Render(int16_t* samples, int bytes);

    // The order position being played; 0 once the song has wrapped back to its start, until it
    // moves on. Safe to read from any thread while another one renders.
    int Order() const { return order.load(std::memory_order_relaxed); }

private:
    explicit TModuleSong(char* xmpContext) : context(xmpContext) {}
    void FollowPosition();

    char* context;  // libxmp's xmp_context
    bool started = false;
    int loopsSeen = 0;
    bool wrapped = false;
    int wrapPosition = 0;
    std::atomic<int> order{0};
};
