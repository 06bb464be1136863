#pragma once
// A player's home of its own for one test: documents, pictures and the data
// home in a temporary folder, a program folder beside them, and the registry
// that answers the user's folders from there.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "platform/xdg_folders.h"
#include "support/tempdir.h"

namespace px::testing {

struct TTempHome {
    TTempDir Dir{"px-home"};
    std::string Prog = (Dir / "prog").string();
    std::string Docs = (Dir / "home/Documents").string();
    std::string Pics = (Dir / "home/Pictures").string();
    std::string Data = (Dir / "home/.local/share").string();
    std::unique_ptr<TSystemRegistryStore> Registry;

    TTempHome() {
        std::filesystem::create_directories(Prog);
        std::filesystem::create_directories(Docs);
        const std::string home = (Dir / "home").string();
        TEnvLookup env = [this, home](const char* name) -> std::optional<std::string> {
            const std::string n = name;
            if (n == "HOME") return home;
            if (n == "XDG_DOCUMENTS_DIR") return Docs;
            if (n == "XDG_PICTURES_DIR") return Pics;
            if (n == "XDG_DATA_HOME") return Data;
            if (n == "XDG_CONFIG_HOME") return home + "/.config";
            return std::nullopt;
        };
        Registry = std::make_unique<TSystemRegistryStore>(ReadUserFolders(env));
#ifdef PARVEX_LANGUAGE_DIR
        std::filesystem::create_directories(Prog + "/language");
        std::filesystem::copy_file(PARVEX_LANGUAGE_DIR "english.lng", Prog + "/language/english.lng");
#endif
        // A message box nobody expected would wait for a click for ever.
        SetMsgBoxAnswerer([](const std::string& text, int32_t) {
            ADD_FAILURE() << "unexpected message: " << text;
            return 2;  // Cancel
        });
    }
    ~TTempHome() { SetMsgBoxAnswerer(nullptr); }
    TStartEnv Env() const { return TStartEnv{Prog, Registry.get()}; }
    // The player's jigsaw and saved-games folder.
    std::string UserDir() const { return Docs + "/Orvane Games/Parvex/"; }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace px::testing
