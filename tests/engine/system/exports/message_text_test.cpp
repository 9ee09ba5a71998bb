// Long messages wrap at spaces to lines a screen can show.
#include "engine/system/exports/message_text.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(MessageText, LongLinesWrapAtSpaces) {
    struct Case {
        const char* text;
        size_t width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"the file data/settings.dat was damaged", 12, "the file\ndata/setting\ns.dat was\ndamaged"},
        {"one two three", 7, "one two\nthree"},
        {"first line\nsecond", 20, "first line\nsecond"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"", 10, ""},
        {"a  b", 10, "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapMessage(c.text, c.width), c.wrapped) << c.text;
    // The default width: no line of a long message passes 60 characters.
    const std::string wrapped = WrapMessage(std::string(150, 'x') + " " + std::string(70, 'y'));
    size_t longest = 0, start = 0;
    for (size_t end = wrapped.find('\n');; end = wrapped.find('\n', start)) {
        longest = std::max(longest, (end == std::string::npos ? wrapped.size() : end) - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    EXPECT_EQ(longest, 60u);
}
