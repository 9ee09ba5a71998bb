// The audio output, opened on first use and kept open for the whole process: the music goes
// on while the engine loop restarts. Without an audio device everything stays silent.
#pragma once

struct TAudioFormat {
    int rate = 44100;
    int channels = 2;
};

// True when audio is open (opening it on the first call); the mixer plays 16-bit samples.
bool AudioOpen();

// The rate and channels the device really got; the defaults when audio is not open.
TAudioFormat AudioFormat();
