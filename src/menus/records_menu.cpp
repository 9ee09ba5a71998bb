// The table's lines and items by place and colour, and the items' mouse areas.
#include "menus/records_menu.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"
#include "state/wording.h"
#include "storage/entry_recordings.h"
#include "storage/record_file.h"

TRecordsMenu* RecordsMenu = nullptr;

namespace {

void PrintItem(const char* text, double x, double y, float scaleY, bool highlighted) {
    if (highlighted) {
        iPrintColorSet(1, 1, 1, 1);
    } else {
        iPrintColorSet(0, 0, 0, 1);
    }
    iPrint(text, V2(x, y), V2(0.4, scaleY), 0.1f, GameFont);
}

}  // namespace

std::string RecordLine(const TRecordEntry& entry) {
    // A name longer than 10 characters widens its field; snprintf keeps at most 63 characters of
    // the line.
    char line[64];
    std::snprintf(line, sizeof line, "%10s %6d", entry.Name.c_str(), static_cast<int>(entry.Score));
    return line;
}

void TRecordsMenu::Load() {
    Background = CreatePictureSprite(SpriteMesh, "data\\Records.png", 1, 1);
    iSpriteScaleSet(Background, V2(12, 12));
    iSpriteLocationSet(Background, V2(0, 0));
    Item = 1;
}

void TRecordsMenu::Show() {
    iSpriteShow(Background);
    // Rebuilt on each showing: a rank is marked when a file exists at its entry's recording path.
    Watchable.reset();
    for (int rank = 1; rank <= 10; rank++) {
        const TRecordEntry& entry = Records.Entry(rank);
        if (FileExists(EntryRecordingPath(entry))) Watchable.set(static_cast<size_t>(rank - 1));
    }
    // If the highlighted entry has lost its recording, the highlight moves to Back.
    if (Item >= riLine1 && !Watchable.test(Item - riLine1)) Item = riBack;
}

void TRecordsMenu::Hide() { iSpriteHide(Background); }

void TRecordsMenu::MoveHover(bool up) {
    // Built on each move: with ranks 2 and 5 recorded the order is {5, 8, Back, Clear, Online}.
    std::vector<uint8_t> order;
    for (int line = 0; line < 10; line++)
        if (Watchable.test(static_cast<size_t>(line))) order.push_back(static_cast<uint8_t>(riLine1 + line));
    order.insert(order.end(), {riBack, riClear, riOnline});
    const auto at = std::find(order.begin(), order.end(), Item);
    const size_t count = order.size();
    // An item not in the order counts as the first when going up and as the last when going down,
    // so Up lands on the last item and Down on the first. The order always holds at least the
    // three items, so count is never 0.
    const size_t index = at == order.end() ? (up ? 0 : count - 1) : static_cast<size_t>(at - order.begin());
    // With the order above, Up from Back (index 2) gives 8, rank 5's line; Down from Online wraps
    // to 5.
    Item = order[up ? (index + count - 1) % count : (index + 1) % count];
}

void TRecordsMenu::Draw() {
    iPrintsHide();
    for (int rank = 1; rank <= 10; rank++) {
        const std::string line = RecordLine(Records.Entry(rank));
        // The lines step 0.98 down from rank 1 at 5.52 to rank 10 at -3.3.
        const double y = 6.5 - 0.98 * rank;
        // The highlighted entry is white and the rest are yellow.
        if (Item == riLine1 + rank - 1) {
            iPrintColorSet(1, 1, 1, 1);
        } else {
            iPrintColorSet(1, 1, 0, 1);
        }
        iPrint(line.c_str(), V2(-5.5, y), V2(0.5, 0.5), 0.1f, GameFont);
        // A recorded game: a mark before its line.
        if (Watchable.test(static_cast<size_t>(rank - 1)))
            iPrint("\xBB", V2(-6.3, y), V2(0.5, 0.5), 0.1f, GameFont);
    }
    PrintItem(RecordsBackWord, -6, -5.5, 0.4f, Item == riBack);
    PrintItem(RecordsClearWords, -5, -6.5, 0.4f, Item == riClear);
    PrintItem(RecordsOnlineWords, -4, -7.5, 0.33f, Item == riOnline);
}

uint8_t TRecordsMenu::RecordedEntryAt(double x, double y) const {
    for (int rank = 1; rank <= 10; rank++) {
        const double line = 6.5 - 0.98 * rank;
        // Each line's area spans from 0.35 below to 0.6 above its y, which is 0.95 in all,
        // narrower than the 0.98 step, so neighbouring lines never share a point.
        if (Watchable.test(static_cast<size_t>(rank - 1)) && x > -6.5 && x < 4.5 && y > line - 0.35 &&
            y < line + 0.6)
            return static_cast<uint8_t>(riLine1 + rank - 1);
    }
    return 0;
}

uint8_t TRecordsMenu::ItemAt(double x, double y) {
    uint8_t found = 0;
    // Only the three fixed items are found here; the entries are looked up by RecordedEntryAt.
    if (x > -6.3 && x < -4.2 && y > -5.8 && y < -5) found = riBack;
    if (x > -5.3 && x < 2.8 && y > -6.8 && y < -6) found = riClear;
    if (x > -4.5 && x < 7.2 && y > -8 && y < -7) found = riOnline;
    return found;
}
