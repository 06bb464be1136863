#pragma once
// The game's sounds ("set.wav", "win.wav"), played from their files with
// the toolkit's sound effects. Installed as the window host's sound player
// by the program's entry; tests never install it, so they stay silent.
#include "game/windowhost.h"

namespace px {

// A player that keeps one loaded effect per file. A sound with kSoundNoWait
// is dropped while another still plays; one without it stops the other and
// plays at once. A file that cannot be played is silence.
TSoundPlayer MakeSoundPlayer();

}  // namespace px
