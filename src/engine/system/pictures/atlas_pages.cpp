// Shelf packing: pictures of about the same height share a row; each picture is surrounded by
// copies of its edge pixels so that filtering at its border never reads a neighbour.
#include "engine/system/pictures/atlas_pages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

// A shelf taller than this times the picture wastes too much of itself on it.
constexpr float LoosestFit = 1.3f;
// Page sides are multiples of this: a little room for pictures asked for later.
constexpr int PageStep = 16;

// Incremented before use, so the first serial is 1 and 0 stays free to mean no texture.
std::atomic<uint64_t> lastTextureSerial{0};

// Rounds up to a multiple of step: RoundUp(33, 16) = 48.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Next fit by decreasing height: the height the rooms take at width, or more than LargestPage.
int PackedHeight(const std::vector<SDL_Point>& sizes, int width) {
    // used starts at width so that the first size opens a shelf. Each shelf is as tall as its
    // first size, which is its tallest because sizes come sorted by decreasing height.
    int height = 0, used = width;
    for (const SDL_Point& size : sizes) {
        if (used + size.x > width) {
            height += size.y;
            used = 0;
            // Stopping once past LargestPage is enough, because the caller only compares the
            // result against it.
            if (height > TAtlasPages::LargestPage) return height;
        }
        used += size.x;
    }
    return height;
}

}  // namespace

// Each side grows by 2 * Padding, so a 10 x 6 picture becomes 14 x 10. Rows above and below repeat
// the first and last rows; columns left and right repeat each row's first and last pixel. Pixels
// are read as 32-bit values.
TSurfacePtr PadForPage(SDL_Surface* picture) {
    const int pad = TAtlasPages::Padding;
    TSurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, picture->w + 2 * pad, picture->h + 2 * pad, 32,
                                                   SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        const int sourceY = std::min(std::max(y - pad, 0), picture->h - 1);
        const auto* source = static_cast<const uint32_t*>(picture->pixels) + sourceY * (picture->pitch / 4);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < pad; ++x) {
            row[x] = source[0];
            row[out->w - 1 - x] = source[picture->w - 1];
        }
        std::memcpy(row + pad, source, static_cast<size_t>(picture->w) * 4);
    }
    return out;
}

bool TAtlasPages::Fit(TPage& page, TRoom& room) {
    for (TShelf& shelf : page.shelves) {
        // A shelf is reused only when it is at least as tall as the room and not much taller: a
        // room of 20 takes shelves of 20 to 27.
        if (room.height <= shelf.height && shelf.height <= room.height * LoosestFit + 1 &&
            shelf.used + room.width <= page.width) {
            room.x = shelf.used;
            room.y = shelf.top;
            shelf.used += room.width;
            return true;
        }
    }
    // When no shelf fits, a new one opens below the last, as tall as this room.
    if (page.bottom + room.height > page.height || room.width > page.width) return false;
    page.shelves.push_back({page.bottom, room.height, room.width});
    room.x = 0;
    room.y = page.bottom;
    page.bottom += room.height;
    return true;
}

int TAtlasPages::Reserve(int width, int height) {
    TRoom room;
    room.width = width + 2 * Padding;
    room.height = height + 2 * Padding;
    const int number = static_cast<int>(rooms.size());
    for (size_t page = 0; page < pages.size() && room.page < 0; ++page) {
        // Only pages that got a texture take new rooms now.
        if (pages[page].texture && Fit(pages[page], room)) room.page = static_cast<int>(page);
    }
    // A room that fits nowhere waits for the next MakePages. Either way its number is its index in
    // rooms.
    if (room.page < 0) waiting.push_back(number);
    rooms.push_back(room);
    return number;
}

void TAtlasPages::MakePages(SDL_Renderer* renderer) {
    std::vector<int> order = waiting;
    waiting.clear();
    // Tallest first, then widest, so each shelf's first room sets its height and rooms of similar
    // height share it.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rooms[a].height != rooms[b].height ? rooms[a].height > rooms[b].height
                                                  : rooms[a].width > rooms[b].width;
    });
    std::vector<SDL_Point> sizes;
    int widest = 0;
    for (int room : order) {
        sizes.push_back({rooms[room].width, rooms[room].height});
        widest = std::max(widest, rooms[room].width);
    }
    // The narrowest page of the least area that holds them all; else full-width pages.
    int bestWidth = LargestPage;
    long long bestArea = -1;
    // Tries each width from the widest room, rounded up, to LargestPage, and keeps the least area
    // whose height fits; on equal area the narrower width stays. If no width fits, bestWidth stays
    // LargestPage and the rooms are spread over several pages.
    for (int width = RoundUp(widest, PageStep); width <= LargestPage; width += PageStep) {
        const int height = RoundUp(PackedHeight(sizes, width), PageStep);
        const long long area = static_cast<long long>(width) * height;
        if (height <= LargestPage && (bestArea < 0 || area < bestArea)) {
            bestArea = area;
            bestWidth = width;
        }
    }
    size_t next = 0;
    while (next < order.size()) {
        // The shelves of one page, then the page at the height they take.
        TPage page;
        page.width = bestWidth;
        page.height = LargestPage;
        const size_t first = next;
        for (; next < order.size(); ++next) {
            TRoom& room = rooms[order[next]];
            const bool newShelf = page.shelves.empty() || page.shelves.back().used + room.width > page.width;
            // The page is full when a new shelf would pass its bottom; the rooms left over start
            // the next page.
            if (newShelf && page.bottom + room.height > page.height) break;
            if (newShelf) page.shelves.push_back({page.bottom, room.height, 0});
            TShelf& shelf = page.shelves.back();
            room.x = shelf.used;
            room.y = shelf.top;
            room.page = static_cast<int>(pages.size());
            shelf.used += room.width;
            page.bottom = shelf.top + shelf.height;
        }
        if (next == first) break;  // cannot happen: every room is smaller than a page
        // The page's height is cut down to its used height, rounded up to PageStep.
        page.height = std::min(RoundUp(page.bottom, PageStep), LargestPage);
        page.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             page.width, page.height));
        // A page whose texture cannot be made is kept anyway: its rooms have a page, but Place
        // gives them no texture and Fill refuses them.
        if (page.texture) {
            page.serial = NewTextureSerial();
            SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(page.texture.get(), SDL_ScaleModeLinear);
        }
        pages.push_back(std::move(page));
    }
}

uint64_t NewTextureSerial() { return ++lastTextureSerial; }

TTextureArea TAtlasPages::Place(SDL_Renderer* renderer, int room) {
    if (room < 0 || room >= static_cast<int>(rooms.size())) return {};
    if (rooms[room].page < 0) MakePages(renderer);
    const TRoom& placed = rooms[room];
    if (placed.page < 0) return {};
    const TPage& page = pages[placed.page];
    if (!page.texture) return {};
    // The area leaves out the padding, so it covers only the picture's own pixels.
    return {page.texture.get(),
            page.serial,
            {placed.x + Padding, placed.y + Padding, placed.width - 2 * Padding, placed.height - 2 * Padding},
            page.width,
            page.height};
}

bool TAtlasPages::Fill(int room, SDL_Surface* padded) {
    if (room < 0 || room >= static_cast<int>(rooms.size())) return false;
    const TRoom& placed = rooms[room];
    // padded must be exactly the room's size including padding, as PadForPage makes it.
    if (placed.page < 0 || !pages[placed.page].texture || padded->w != placed.width ||
        padded->h != placed.height)
        return false;
    const SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
    return SDL_UpdateTexture(pages[placed.page].texture.get(), &target, padded->pixels, padded->pitch) == 0;
}

void TAtlasPages::Clear() {
    pages.clear();
    rooms.clear();
    waiting.clear();
}
