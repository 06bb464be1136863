#pragma once
// Every folder and file name the game uses, worked out once at start-up
// (InitPaths), and the first-run copying of jigsaws and saved games from the
// program folder into the player's own folders.
//
// Paths are UTF-8 with "/" separators; every folder name ends with "/".
// Nothing here needs a window, so the tests build a whole folder set in a
// temporary home.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"

namespace px {

// The product name: the application title, the main window's caption and
// the last level of the player's data folders.
inline constexpr std::string_view ProductFolderName = "Parvex";
// The maker's folder in the documents folder, above the product's own.
inline constexpr std::string_view MakerFolderName = "Orvane Games";
// The list of jigsaws shipped in the program folder.
inline constexpr std::string_view DistJigListName = "distjiglist.txt";

struct TPaths {
    std::string sJig;          // the open jigsaw file
    std::string sSolve;        // the current saved game; empty until saved
    std::string sJigName;      // the open jigsaw's name (file name without extension)
    std::string sSaveJigName;  // the jigsaw name read from a saved game
    std::string sExtVelra = ".vlr";
    std::string sExtPz4 = ".pz4";
    std::string sExtPz6 = ".pz6";
    std::string sExtGlintory = ".glt";
    std::string sExtSave = ".sv8";
    bool bJigLoaded = false;
    bool bFirstRun = false;      // no settings file in the data folder yet
    std::string sProgDir;        // the executable's folder
    std::string sTempBmp;        // section reader's temporary file
    std::string sTempDn;         // a downloaded archive
    std::string sIniFile;        // "parvex.ini"
    std::string sIniFileW;       // "parvex_unicode.ini"
    std::string sSaveTemp;       // temporary file of an interrupted full save
    std::string sAutoSave;
    std::string sLastOpenDir;
    std::string sLastSaveDir;
    std::string sDocsDir;
    std::string sMakerDir;
    std::string sUserDir;        // home of the player's jigsaws and saved games
    std::string sAppDataDir;
    std::string sPicturesDir;
    std::string sJigListFile;    // the downloaded catalogue
    std::string sThumbFile;
    std::string sHeaderFile;
    std::string sThumbDir;
    std::vector<std::string> DistJigList;  // lines of "distjiglist.txt" that name a file in the program folder
    int32_t DistJigCount = 0;
    std::vector<std::string> MovedFrom;    // what the first-run migration copied or moved...
    std::vector<std::string> MovedTo;      // ...and where to, index for index
    std::string sOldHomeDir;     // where jigsaws used to live: the program folder
    std::string sJigsPath;
    std::string sOldSavesDir;
    std::string sSavesPath;
    std::string sDatFile;        // the shape data file
    std::string sTempEmf;
    std::string sLangDir;
    std::string sReportFile;
    std::string sHelpFile;       // the current language's help file
    std::string sBkgPicsDir;
    std::string sCacheDir;       // downloaded thumbnails
};

// Fills paths for a program in progDir, creating the data folders and
// copying what the program folder ships (see InitPaths in paths.cpp). The
// registry's "Shell Folders" key gives the documents, pictures and
// application-data folders.
void InitPaths(TPaths& paths, const std::string& progDir, const TRegistryStore& registry);

// Deletes the temporary picture file and empties the lists.
void FreePaths(TPaths& paths);

// When dest does not exist and source is a regular file, copies source to
// dest (through a temporary file renamed into place, so a copy that breaks
// off never leaves a half file that would count as present); with move, then
// deletes source, ignoring a failed delete. Nothing is reported. True when
// dest was made.
bool CopyIfMissing(const std::string& source, const std::string& dest, bool move);

// The first-run migration: jigsaws (".pz4", ".pz6") below sourceDir are
// copied, saved games (".sv8") moved, into the same sub-folders of destDir,
// each recorded in MovedFrom / MovedTo. Symbolic links are never followed,
// and the destination is never searched when it lies inside the source.
void MigrateHomeFiles(TPaths& paths, const std::string& sourceDir, const std::string& destDir);

// The usable lines of a "distjiglist.txt" text: each names a file relative to
// the program folder ("\" read as "/"); blank lines and lines that would
// reach outside the folder (absolute, "..") are dropped. A missing file is an
// empty list.
std::vector<std::string> ReadDistJigList(const std::string& listFile);
bool IsInsideFolderName(std::string_view relative);

}  // namespace px
