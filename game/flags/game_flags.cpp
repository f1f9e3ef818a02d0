/*
 * Defines the program-wide flags, which start at zero or null, and answers the explosion query
 * with false while no game layer has set its function.
 */
#include "game/flags/game_flags.h"

uint8_t BoardSettled = 0;
uint8_t CubesFadingIn = 0;
uint8_t NewCubesDue = 0;
uint8_t NewGameRequested = 0;
int ColourRepeatCount = 0;
int BorderW = 0;
int BorderH = 0;
OClip* GameSparkleClip = nullptr;
bool (*ExplodeEffectQuery)() = nullptr;
int FramesSinceMove = 0;
uint8_t MoveLogged = 0;
uint8_t QuietApply = 0;
uint8_t EdgeButtonsBuilt = 0;
FinalCountMemo ArcadeFinalCountMemo;
int LastShownScore = 0;
OEngine* GameOptionsWnd = nullptr;

bool ExplodeEffectOn() { return ExplodeEffectQuery && ExplodeEffectQuery(); }
