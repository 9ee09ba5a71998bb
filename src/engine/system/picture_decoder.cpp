// Pictures by their content, not their name: a DDS starts with "DDS ", everything else goes to
// SDL_image, which recognises PNG and JPEG by their signatures.
#include "engine/system/picture_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/system/dds_reader.h"
#include "engine/system/file_bytes.h"

namespace {

// Copies row by row because the surface's pitch may be larger than width * 4, while image.rgba is
// packed without gaps between rows.
TSurfacePtr SurfaceFromImage(const TImage& image) {
    TSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch, image.rgba.data() + y * rowBytes,
                    rowBytes);
    }
    return surface;
}

// Checked refuses sides of zero or above this before any pixels are decoded.
constexpr int LargestSide = 16384;

uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

std::optional<TPictureInfo> Checked(uint32_t width, uint32_t height, bool transparent) {
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) return std::nullopt;
    return TPictureInfo{static_cast<int>(width), static_cast<int>(height), transparent};
}

// The header chunk, then the chunks before the first image data: a transparency chunk makes a
// picture without alpha transparent (SDL_image gives it a colour key or an alpha channel).
std::optional<TPictureInfo> PngInfo(std::span<const uint8_t> bytes) {
    constexpr size_t Signature = 8, ChunkHead = 8, ChunkTail = 4;
    // The IHDR type sits at 12, after the 8-byte signature and the chunk's 4-byte length, and its
    // data starts at 16: width, then height, then the colour type at offset 9. Types 4 and 6 carry
    // alpha.
    if (bytes.size() < Signature + ChunkHead + 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint8_t* header = bytes.data() + 16;
    const uint8_t colourType = header[9];
    bool transparent = colourType == 4 || colourType == 6;
    // Walks chunk by chunk from IHDR. Each chunk has an 8-byte length and type, then length bytes
    // of data, then a 4-byte CRC, so an IHDR of 13 bytes puts the next chunk at 8 + 8 + 13 + 4 =
    // 33.
    for (size_t at = Signature; at + ChunkHead <= bytes.size();) {
        const uint32_t length = BigEndian32(bytes.data() + at);
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        // The walk stops at the first IDAT or IEND, so it stays within the header part that
        // ReadPictureFileInfo reads first.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return Checked(BigEndian32(header), BigEndian32(header + 4), transparent);
        if (std::memcmp(type, "tRNS", 4) == 0) transparent = true;
        at += ChunkHead + static_cast<size_t>(length) + ChunkTail;
    }
    return std::nullopt;  // no image data in these bytes
}

// The first frame header (SOF0..SOF15 but the table and arithmetic-coding markers).
std::optional<TPictureInfo> JpegInfo(std::span<const uint8_t> bytes) {
    // Starts after the 2-byte SOI marker. Every segment must begin with 0xFF; any other byte there
    // ends the search with nothing.
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The big-endian length counts its own two bytes but not the marker's, hence the step of 2
        // + length below.
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // In a frame header the length is followed by one byte of precision, then height and
            // width of two bytes each, which end at at + 9.
            if (at + 9 > bytes.size()) return std::nullopt;
            const uint32_t height = static_cast<uint32_t>(bytes[at + 5]) << 8 | bytes[at + 6];
            const uint32_t width = static_cast<uint32_t>(bytes[at + 7]) << 8 | bytes[at + 8];
            return Checked(width, height, false);
        }
        // A length under 2 cannot describe a segment, since the length field itself takes two
        // bytes.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// Our reader gives every DDS an alpha channel.
std::optional<TPictureInfo> DdsInfo(std::span<const uint8_t> bytes) {
    // Height is at 12 and width at 16, both little-endian, after the 4-byte magic, the header size
    // and the flags.
    if (bytes.size() < 20) return std::nullopt;
    return Checked(LittleEndian32(bytes.data() + 16), LittleEndian32(bytes.data() + 12), true);
}

bool Starts(std::span<const uint8_t> bytes, const char* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

}  // namespace

TSurfacePtr DecodePictureBytes(std::span<const uint8_t> bytes, std::string& error) {
    // Only DDS is told apart here. PNG, JPEG and anything else go to SDL_image, whose own error
    // text explains what it cannot read.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0) {
        auto image = ReadDds(bytes, error);
        if (!image) return nullptr;
        TSurfacePtr surface = SurfaceFromImage(*image);
        if (!surface) error = SDL_GetError();
        return surface;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // A freesrc of 1 makes IMG_Load_RW close the stream whether decoding succeeds or not.
    TSurfacePtr surface(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!surface) error = IMG_GetError();
    return surface;
}

TSurfacePtr DecodePictureFile(const std::string& path, std::string& error) {
    auto bytes = ReadFileBytes(path);
    // Every failure of ReadFileBytes is reported as a missing file.
    if (!bytes) {
        error = "no such file";
        return nullptr;
    }
    return DecodePictureBytes(*bytes, error);
}

std::optional<TPictureInfo> ReadPictureInfo(std::span<const uint8_t> bytes) {
    // The signatures are PNG's eight bytes, JPEG's SOI followed by the 0xFF of its next marker,
    // and DDS's magic; other formats give no info.
    if (Starts(bytes, "\x89PNG\r\n\x1a\n", 8)) return PngInfo(bytes);
    if (Starts(bytes, "\xFF\xD8\xFF", 3)) return JpegInfo(bytes);
    if (Starts(bytes, "DDS ", 4)) return DdsInfo(bytes);
    return std::nullopt;
}

std::optional<TPictureInfo> ReadPictureFileInfo(const std::string& path, bool& fileMissing) {
    // Headers come first; only a picture with large notes before its pixels needs more.
    constexpr size_t Head = 16384;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Only a failed open sets fileMissing; a file that opens but holds no known header comes back
    // as nullopt with fileMissing false.
    fileMissing = file == nullptr;
    if (!file) return std::nullopt;
    std::vector<uint8_t> head(Head);
    // Shrinking to what fread returned means that for a file shorter than Head, head holds the
    // whole file.
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    auto info = ReadPictureInfo(head);
    // A short head is already the whole file, so reading it again could find nothing more.
    if (info || head.size() < Head) return info;
    auto whole = ReadFileBytes(path);
    return whole ? ReadPictureInfo(*whole) : std::nullopt;
}

// A task is Queued until a thread or Finish takes it, Running while work runs outside the lock,
// and Done afterwards. Its state is read and written only under lock.
struct TDecodeThreads::TTask {
    enum class TState { Queued, Running, Done };
    std::function<void()> work;
    TState state = TState::Queued;
};

TDecodeThreads::TDecodeThreads(int count) : threadCount(std::max(count, 0)) {}

// Clearing the queue drops tasks not yet started, so their work never runs; join waits only for
// tasks already running.
TDecodeThreads::~TDecodeThreads() {
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
        queue.clear();
    }
    posted.notify_all();
    for (std::thread& thread : threads) thread.join();
}

// hardware_concurrency is clamped to 2..4, with an unknown 0 counting as 2, then one is taken off:
// 8 cores give 3 threads, and 1 core gives 1.
int TDecodeThreads::DefaultCount() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
}

std::shared_ptr<TDecodeThreads::TTask> TDecodeThreads::Post(std::function<void()> work) {
    auto task = std::make_shared<TTask>();
    task->work = std::move(work);
    // With no threads the task is never queued; Finish then finds it Queued and runs it on the
    // caller's thread.
    if (threadCount == 0) return task;
    {
        std::lock_guard<std::mutex> held(lock);
        queue.push_back(task);
        // Threads start on the first Post and under the lock, so a pool that is never used starts
        // none.
        if (threads.empty()) {
            // SDL_image sets its decoders up on first use; do it here, before two threads race to.
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            try {
                for (int i = 0; i < threadCount; ++i) threads.emplace_back(&TDecodeThreads::Serve, this);
            } catch (const std::system_error&) {
                // Fewer threads, or none: then each task runs when it is finished.
                threadCount = static_cast<int>(threads.size());
            }
        }
    }
    posted.notify_one();
    return task;
}

void TDecodeThreads::Finish(const std::shared_ptr<TTask>& task) {
    std::unique_lock<std::mutex> held(lock);
    // A task still queued is taken out and run here instead of being waited for, so Finish never
    // waits behind other queued tasks. A task already running is waited for until it is Done.
    if (task->state == TTask::TState::Queued) {
        std::erase(queue, task);
        Run(held, *task);
        return;
    }
    finished.wait(held, [&] { return task->state == TTask::TState::Done; });
}

bool TDecodeThreads::Finished(const TTask& task) {
    std::lock_guard<std::mutex> held(lock);
    return task.state == TTask::TState::Done;
}

void TDecodeThreads::Serve() {
    std::unique_lock<std::mutex> held(lock);
    while (true) {
        // Stopping takes precedence over a non-empty queue; the destructor has emptied the queue
        // before setting it anyway.
        posted.wait(held, [&] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::shared_ptr<TTask> task = std::move(queue.front());
        queue.pop_front();
        Run(held, *task);
    }
}

void TDecodeThreads::Run(std::unique_lock<std::mutex>& held, TTask& task) {
    task.state = TTask::TState::Running;
    // The lock is released while work runs so other threads can take tasks and Finish can read
    // states. Clearing work afterwards frees what it captured, while the task itself may still be
    // held by the caller.
    held.unlock();
    task.work();
    held.lock();
    task.state = TTask::TState::Done;
    task.work = nullptr;
    finished.notify_all();
}
