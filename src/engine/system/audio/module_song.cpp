// libxmp: load, start, render buffers, and follow the order position.
#include "engine/system/audio/module_song.h"

#include <xmp.h>

#include <cstring>

#include "engine/system/formats/file_bytes.h"

std::unique_ptr<TModuleSong> TModuleSong::Load(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes || bytes->empty()) return nullptr;
    xmp_context created = xmp_create_context();
    if (!created) return nullptr;
    if (xmp_load_module_from_memory(created, bytes->data(), static_cast<long>(bytes->size())) != 0) {
        xmp_free_context(created);
        return nullptr;
    }
    return std::unique_ptr<TModuleSong>(new TModuleSong(created));
}

TModuleSong::~TModuleSong() {
    if (started) xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
}

bool TModuleSong::Start(int rate) {
    if (started) xmp_end_player(context);
    started = xmp_start_player(context, rate, 0) == 0;
    loopsSeen = 0;
    wrapped = false;
    order.store(0, std::memory_order_relaxed);
    return started;
}

void TModuleSong::Render(int16_t* samples, int bytes) {
    // Loop count 0: libxmp plays the module round and round.
    if (!started || xmp_play_buffer(context, samples, bytes, 0) != 0) {
        std::memset(samples, 0, static_cast<size_t>(bytes));
        return;
    }
    FollowPosition();
}

// libxmp counts a loop and goes back to the module's start (its restart order, 0 for our
// songs) on the frame after the last order; that order reads 0 until the song moves on.
void TModuleSong::FollowPosition() {
    xmp_frame_info info;
    xmp_get_frame_info(context, &info);
    if (info.loop_count > loopsSeen) {
        loopsSeen = info.loop_count;
        wrapped = true;
        wrapPosition = info.pos;
    } else if (wrapped && info.pos != wrapPosition) {
        wrapped = false;
    }
    order.store(wrapped ? 0 : info.pos, std::memory_order_relaxed);
}
