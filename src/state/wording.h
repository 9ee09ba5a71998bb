// The game's own wording, in one place. All of it is plain ASCII, which is the same in the
// game's 8-bit encoding.
#pragma once

inline constexpr const char* PauseText = "PAUSE";
inline constexpr const char* LevelWord = "LEVEL";
inline constexpr const char* TwoLivesLeftText = "2 LIVES LEFT";
inline constexpr const char* OneLifeLeftText = "LAST LIFE!";

// The questions of the confirmation board, line by line, and its two answers.
inline constexpr const char* QuitQuestion[] = {"REALLY QUIT?"};
inline constexpr const char* ClearRecordsQuestion[] = {"CLEAR THE", "SCORES?"};
inline constexpr const char* LeaveGameQuestion[] = {"LEAVE GAME?"};
inline constexpr const char* SubmitQuestion[] = {"SEND YOUR", "SCORE TO", "THE ONLINE", "TABLE?"};
inline constexpr const char* ConnectingMessage[] = {"SENDING...", "PLEASE WAIT"};
inline constexpr const char* ConnectFailedQuestion[] = {"THE SCORE", "SERVER DID", "NOT ANSWER.",
                                                        "TRY AGAIN?"};
inline constexpr const char* YesWord = "YES";
inline constexpr const char* NoWord = "NO";

// The high-score table's three items.
inline constexpr const char* RecordsBackWord = "BACK";
inline constexpr const char* RecordsClearWords = "CLEAR THE TABLE";
inline constexpr const char* RecordsOnlineWords = "SEE THE SCORES ONLINE";

// The name entry's labels, prompts and answers.
inline constexpr const char* NameEntryScoreLabel = "YOUR SCORE: ";
inline constexpr const char* NameEntryNamePrompt = "TYPE YOUR NAME";
inline constexpr const char* NameEntryAddTextPrompt = "AND YOUR TOWN";
inline constexpr const char* NameEntryOkWord = "OK";
inline constexpr const char* NameEntryCancelWord = "CANCEL";

// The letter grid's commands, under its letters: the case, the last character off, the end.
inline constexpr const char* LetterGridShiftWord = "SHIFT";
inline constexpr const char* LetterGridDeleteWord = "DELETE";
inline constexpr const char* LetterGridDoneWord = "DONE";

// The help screen's two page turners; its back word is the high-score table's. At their
// scale a character takes 0.43 world units, and each word stays inside its mouse area.
inline constexpr const char* HelpPreviousWord = "PREVIOUS";
inline constexpr const char* HelpNextWord = "NEXT";

// The options' labels and words; its cancel word is the name entry's. The display mode's words
// stay short: each must fit its mouse area, and the first must end before the "/" at 2.8.
inline constexpr const char* OptionsDisplayLabel = "DISPLAY";
inline constexpr const char* OptionsWindowedWord = "WIN";
inline constexpr const char* OptionsFullScreenWord = "FULL";
inline constexpr const char* OptionsSoundLabel = "SOUND";
inline constexpr const char* OptionsMusicLabel = "MUSIC";
inline constexpr const char* OptionsOnWord = "ON";
inline constexpr const char* OptionsOffWord = "OFF";
inline constexpr const char* OptionsAddTextLabel = "TOWN: ";
inline constexpr const char* OptionsBossKeyLabel = "BOSS KEY";
inline constexpr const char* OptionsApplyWord = "APPLY";
