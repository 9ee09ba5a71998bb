// The exit screen shown after the player confirms quitting: a background, picture buttons that
// open link files, and an exit button that works only once a countdown has run out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exitscreen/exit_config.h"

class TButton {
public:
    bool Hover = false;        // the cursor is over the normal rectangle this frame
    bool Highlighted = false;  // chosen with the keys or a pad: looks hovered, Enter presses it
    bool Enabled = false;      // links always; the exit button once the countdown has run out
    int HoverSprite = 0, NormalSprite = 0, DisabledSprite = 0;  // 0: no picture
    TPixelRect HoverRect, NormalRect, DisabledRect;
    std::string Action;  // the game file to open, or ExitAction
    std::string HoverPicture, NormalPicture, DisabledPicture;

    // Stores the layout and makes a sprite for each picture that has a name.
    void Create(const TPixelRect& hoverRect, const TPixelRect& normalRect, const TPixelRect& disabledRect,
                const std::string& action, const std::string& hoverPicture, const std::string& normalPicture,
                const std::string& disabledPicture);
    // Moves the cursor picture to the cursor and sees whether the cursor is over the normal
    // rectangle, edges included. A cursor outside the window hovers nothing.
    void TestHover();
    // A link opens its file. The exit button returns true when the countdown has run out: the
    // player has chosen to leave.
    bool Activate(long double countdown);
    // Shows the one picture of the button's look this frame: hovered or highlighted, the hover
    // picture.
    void Draw();
};

// What the keys or a pad ask of the exit screen in one frame.
struct TExitScreenKeys {
    int Move = 0;         // 1: the highlight to the next working button, -1: the previous one
    bool ToExit = false;  // the highlight straight to the exit button, once it works
    bool Press = false;   // the highlighted button acts as if clicked
};

class TShareScreen {
public:
    bool Valid = true;  // the layout was read completely and all its files exist
    int32_t ButtonCount = 0;
    std::vector<TButton> Buttons;
    std::string BackgroundPath;
    long double Countdown = 0;  // lowered by 0.013 per drawn frame; the exit works at or below 0
    bool CountdownSizeGiven = false;
    int32_t CountdownSize = 0;
    int32_t CountdownX = 0, CountdownY = 0;  // pixels
    TRGBColor CountdownColor;
    int Background = 0;

    // Reads "wdata\config.ini" of the game folder and makes the screen's sprites.
    void LoadConfig();
    // First in each frame of the screen: ends the program when the layout was faulty, else
    // finds the buttons under the cursor.
    void Update();
    // Between the two: the keys move the highlight among the working buttons (round the row,
    // the disabled exit button left out) and press the highlighted one.
    void UseKeys(const TExitScreenKeys& keys);
    // The highlighted button's place in Buttons, -1 for none.
    int HighlightedButton() const;
    // Second in each frame: clicks, pictures and the countdown.
    void Draw();
    // True once after the player clicked the working exit button; the frame then ends the program.
    bool TakeExitChosen();

private:
    void Highlight(int index);

    bool ExitChosen = false;
    // Where the cursor was in the last frame: moving the mouse takes the highlight away.
    bool CursorKnown = false;
    double CursorX = 0, CursorY = 0;
};

// The screen while it is up; the frame makes it anew each time the player quits.
extern TShareScreen* ShareScreen;
