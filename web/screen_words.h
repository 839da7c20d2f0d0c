// The screen in words for a page's screen readers, for any program: the texts the program
// has drawn through the graphics service and that are still on the screen, read line by
// line from the top. The service's calls are watched on their way to the emulated palmtop:
// a text over a text, a box filled over it or a picture put on it takes it off the screen
// (all of it: a text partly covered is not read in pieces); a window's saved background put
// back brings back the texts it held; a scroll moves them.
#pragma once
#include <string>

namespace web
{

// Starts watching the graphics service installed now (the machine's), from an empty screen.
void ScreenWordsWatch();
// The texts on the screen now, a line of the screen each, lines joined by " | ".
std::string ScreenWordsNow();

} // namespace web
