// How the program ends or starts again: the kinds of TMainForm::Interrupt (each enables the
// timer of its number, state/program_state.h). The flows below the main window never call it:
// they return the kinds they ask for, and the frame loop makes them as soon as the step that
// asked returns, in the same frame.
#pragma once

#include <cstdint>

enum TInterruptKind : uint8_t {
    ikBossKeyOrMaximize = 1,  // the boss key (its record: start minimised), a maximised window
    ikDisplayMode = 2,        // Alt+Enter, Apply with a new display mode
    ikExitButton = 3,         // the exit screen's exit button: "play.url" opens, the program ends
    ikWebLink = 4,            // the web items: the new instance opens the link
};

// The Interrupt kinds a step asks for: none, or one, or two (the boss key and Alt+Enter in the
// same frame), made in the order of their numbers.
class TInterruptRequest {
public:
    TInterruptRequest() = default;
    TInterruptRequest(TInterruptKind kind) : kinds(static_cast<uint8_t>(1u << kind)) {}

    TInterruptRequest& operator|=(TInterruptRequest other) {
        kinds = static_cast<uint8_t>(kinds | other.kinds);
        return *this;
    }
    bool Has(TInterruptKind kind) const { return (kinds & (1u << kind)) != 0; }
    explicit operator bool() const { return kinds != 0; }

private:
    uint8_t kinds = 0;
};
