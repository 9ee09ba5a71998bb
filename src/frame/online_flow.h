// The frame's side of the score submission: the worker started from the submit question, its
// outcome applied in a frame, and the online table opened in the browser.
#pragma once

#include "online/http_get.h"

// The limits each request of the next submissions runs under (the workers' defaults unless set;
// the tests set short ones so that a server that never answers fails within a moment).
void SetSubmissionLimits(const TConnLimits& limits);

// State gsConnecting and a new worker with its own copies of the name, score and additional text.
void StartSubmission();
// Once a frame: a failed submission asks whether to try again; a finished one returns to the
// main menu.
void ApplySubmissionOutcome();
// The program is ending: a submission or an upload still running is cancelled and waited for.
void EndSubmission();

// The score server's table of the best scores, in the browser.
void OpenOnlineTable();
