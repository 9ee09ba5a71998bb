// The ways into and out of the confirmation board: the quit question, leaving a game, and the
// answers of each question by key or click.
#pragma once

#include <cstdint>

// The quit question over the menu scene, No highlighted.
void OpenQuitQuestion();

// Escape in play (fromPlay: the eggs hide and the belt stops) or while paused.
void AskToLeaveGame(bool fromPlay);

enum class TAnswerBy { EnterKey, EscapeKey, Click };

// The answer (1 Yes, 2 No) to the question of the game state. Leaving the leave-game question
// back to play restarts the belt only by Enter on No; by Escape or a click it keeps the hen
// interval's progress instead.
void AnswerQuestion(uint8_t answer, TAnswerBy by);
