// The sound player over QSoundEffect.
#include "game/sound_qt.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <filesystem>

namespace px {

TQtSoundPlayer::TQtSoundPlayer(std::string folder) : Folder(std::move(folder)) {
    // Without an output device an effect would only report errors; the
    // player stays silent instead.
    Output = !QMediaDevices::audioOutputs().isEmpty();
}

TQtSoundPlayer::~TQtSoundPlayer() = default;

void TQtSoundPlayer::Start(const std::string& name, bool dropIfBusy) {
    if (!Output) return;
    bool playing = false;
    for (const auto& [n, e] : Effects) playing = playing || e->isPlaying();
    if (playing && dropIfBusy) return;
    auto it = Effects.find(name);
    if (it == Effects.end()) {
        const std::string path = Folder + name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return;  // asked again next time
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        it = Effects.emplace(name, std::move(effect)).first;
    }
    // Loading happens in the background; a sound asked for while it loads
    // starts once it is ready.
    QSoundEffect& e = *it->second;
    if (e.status() == QSoundEffect::Error) return;
    for (auto& [n, other] : Effects) other->stop();
    e.play();
}

}  // namespace px
