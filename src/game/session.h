#pragma once
// The game session: the running game and everything it is played with (the
// paths, the settings, the language, the field's windows, the drawing's
// state, the generator), apart from any window. Its operations are the file
// flows that change what is played: start a game from a jigsaw or a saved
// game, save it, and decide when to autosave. The main window shows a
// session and runs the dialogs around those flows; the engine's calls back
// reach the window through the host the caller passes in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/host.h"
#include "engine/openjigsaw.h"
#include "engine/random.h"
#include "engine/savegame.h"
#include "field/floatwin.h"
#include "field/render.h"
#include "field/winbkg.h"
#include "game/paths.h"
#include "imaging/dib.h"
#include "platform/registry_store.h"
#include "settings/lang.h"
#include "settings/setengine.h"

namespace px {

class TGameSession {
public:
    explicit TGameSession(const TRegistryStore& registry) : Registry(registry) {}
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    // ---- The records ---------------------------------------------------------------
    const TRegistryStore& Registry;
    TPaths Paths;
    TSettings Settings;
    TLanguage Lang;
    TPlayField Field;
    TFieldRender Render;               // the field drawing's buffers and skins
    std::unique_ptr<TGameState> Game;  // null until a game is opened
    TOwnedDib ThumbPic;                // the open game's thumbnail, as saved games keep it
    std::vector<uint8_t> InfoText;
    TBkgTexture BkgTex;
    TRandom Rng;
    int32_t FieldW = 0;
    int32_t FieldH = 0;
    TDirtyMode DirtyMode = TDirtyMode::None;  // before a game exists; the game's own once it does
    bool bSaving = false;         // a save is writing: the autosave waits
    int64_t AutoSaveLastMs = 0;   // the last autosave or the game's start (a monotonic clock)

    // A game is open and playable.
    bool Loaded() const { return Paths.bJigLoaded && Game != nullptr; }
    // The field drawing's view of the records; with no game, an empty one.
    TFieldScene Scene();

    // The field area took a new size: the sides fill it, the room for pieces
    // follows it (with rescale every group is carried to its place relative
    // to the new field), and the drawing's buffers take the size. True when
    // the pieces followed.
    bool ResizeField(int32_t w, int32_t h, bool rescale, TEngineHost& host);

    // ---- Starting a game -------------------------------------------------------------
    // Cuts the jigsaw of request.Path at request's level with the relief
    // styles in force and makes it the game, shown on side 0; sideThumb is
    // the picture of the side the player chose. A jigsaw that does not open
    // leaves the running game as it was.
    TOpenResult OpenJigsaw(TOpenRequest request, const TDib& sideThumb, const TBkgSource& bkg, TEngineHost& host);
    // Loads a saved game and makes it the game, on the side its pieces lie
    // on when they all lie on one. The loader tells the player why a file
    // does not load; the running game is then kept.
    TLoadError LoadGame(const std::string& path, const TBkgSource& bkg, TEngineHost& host);
    // The player's play and drawing options reach the field: join
    // tolerance, the join star, the wood colour. The relief styles wait for
    // the next open, which builds the relief with them.
    void ApplyPlayOptions();

    // ---- Saving ----------------------------------------------------------------------
    // Writes the game with its windows and settings to path (the autosave
    // file when autoSave); false when nothing was written (the saver has
    // told the player why) or there is no game.
    bool SaveGame(const std::string& path, bool autoSave, TEngineHost& host);
    void SetModified();
    // One tick of the autosave timer: true when the game is to be saved to
    // the autosave file now. The interval counts from this attempt, so a
    // save that fails is tried again a whole interval later.
    bool AutoSaveDue(int64_t nowMs, bool inAction, bool busy);

    // ---- The windows' backgrounds --------------------------------------------------
    void SetWindowBkg(int32_t i, int32_t value, const TBkgSource& source);
    void ApplyWindowBkgs(const TBkgSource& source);
    // Loads the background texture for code (the colour picker's preview);
    // false when it cannot be read.
    bool LoadBkgTexture(int32_t code, const TBkgSource& source);

private:
    void StartJigsaw(TOpenedJigsaw& opened, const std::string& path, const TDib& sideThumb);
    void StartSavedGame(TLoadedGame& loaded, const std::string& path);
    // What every new game starts with: the stacking order, the thumbnail,
    // the pockets' limits, the side shown, the backgrounds, no hand.
    void BeginPlay(int32_t side, const TBkgSource& bkg);
    // The thumbnail and the magnifier that were open come back at the top left.
    void ReshowThumbAndGlass(bool thumbShown, bool glassShown);
    void SetGamePictures(std::vector<uint8_t> info, const TDib& thumb, int32_t extentW, int32_t extentH);
    void SyncBkgTexture();

    TGameState NoGame_;  // what the field drawing reads before the first game
};

}  // namespace px
