// The lowest key and the letter it types.
#include "menus/typing.h"

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "menus/key_names.h"

int TypedKey() {
    // Codes are scanned upward, so when two keys are clicked in one frame only the lower is typed
    // and the other is lost.
    for (int code = 1; code < KeyCodeCount; code++) {
        if (iKeyClick(code)) return code;
    }
    return 0;
}

bool TypeInto(std::string& text, int key, size_t capacity) {
    if (const char letter = KeyLetter(key)) {
        // A full text still reports the letter as handled, so callers do not treat it as a command
        // key.
        if (text.size() >= capacity) return true;
        const bool shift = iKeyDown(KeyLeftShift) || iKeyDown(KeyRightShift);
        text += shift ? letter : static_cast<char>(static_cast<unsigned char>(letter) + 32);
        return true;
    }
    if (key == KeyBackspace) {
        if (!text.empty()) text.pop_back();
        return true;
    }
    return false;
}
