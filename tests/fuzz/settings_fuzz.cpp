// The settings record as start-up decodes it, from bytes of any length (the start-up reader
// hands over the whole file once it holds at least the record): whatever the bytes, the
// settings are ones the game can write back and read again unchanged.
#include "fuzz_support.h"
#include "storage/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TBytes bytes(data, data + size);
    const TSettings settings = DecodeSettings(bytes);
    FUZZ_CHECK(settings.AddText.size() <= AddTextCapacity, "the additional text is longer than its field");
    const TBytes written = EncodeSettings(settings);
    FUZZ_CHECK(written.size() == SettingsRecordSize, "the settings record has the wrong size");
    FUZZ_CHECK(DecodeSettings(written) == settings, "the settings do not read back as they were written");
    return 0;
}
