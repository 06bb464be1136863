#pragma once
// The hidden console for putting a game right: the typed text names one of
// three commands (gather every piece home, gather the border pieces home, cut
// the jigsaw again from its seed). The panel that takes the text is the
// window's; this is what the text means and what the commands do.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cutter.h"
#include "engine/gamestate.h"
#include "engine/piecetable.h"
#include "engine/random.h"
#include "engine/relief.h"
#include "field/commandhost.h"

namespace px {

enum class TConsoleCommand : uint8_t { Unknown, GatherJigs, GatherFrame, RecutJigsaw };

struct TConsoleInput {
    TConsoleCommand Command = TConsoleCommand::Unknown;
    std::string Text;  // the typed text without leading and trailing blanks
    // For an unknown command: the message that shows the text back.
    std::string Message;
};

// Trims blanks (spaces and control characters) from both ends and compares
// the rest with the commands exactly, case included.
TConsoleInput ParseConsoleCommand(std::string_view typed);

// What the commands act on. Ready: the main window is up and a game is
// loaded (its game menu is enabled).
struct TConsoleContext {
    TGameState& Game;
    TPlayField& Field;
    TCommandHost& Host;
    TRandom& Rng;  // the shared generator; a recut reseeds it
    TCutResources Cut;
    TReliefOptions& Relief;  // the options the relief maps are built with
    bool& InAction;          // the main window's command-in-progress flag
    bool Ready = false;
};

enum class TConsoleResult : uint8_t {
    Done,
    UnknownCommand,     // the caller shows TConsoleInput::Message
    NotReady,           // no game, or the window is not ready
    Busy,               // another command runs
    RecutFailed,        // the new cut could not be made (memory); the old one stands
    RecutOtherPieces,   // the cut no longer gives the game's pieces; the old one stands
};

// Why a command was refused or failed, for the player; "" when it ran (an
// unknown command's message is TConsoleInput::Message).
std::string ConsoleResultMessage(TConsoleResult result);

// Every piece goes to its solved place in the current window (side 0 when
// no side or pocket is current); groups and turns stay.
TConsoleResult GatherJigs(TConsoleContext& ctx);
// The same for the pieces of the grid's outer rows and columns only.
TConsoleResult GatherFrame(TConsoleContext& ctx);
// Cuts the jigsaw again from JigP.GameSeed, which gives the cut it was
// opened with, and rebuilds the rotated masks and the relief. A group in
// the hand is let go first, where it is. Every piece keeps its window,
// place and turn and becomes a group of its own again.
// The cut is made aside and taken over only when complete: when it fails
// (no memory, or the cut no longer gives the pieces the game has) the game
// stays exactly as it was.
TConsoleResult RecutJigsaw(TConsoleContext& ctx);

// Runs what the text asks for.
TConsoleResult RunConsoleCommand(const TConsoleInput& input, TConsoleContext& ctx);

}  // namespace px
