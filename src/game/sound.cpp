// Sounds through Qt Multimedia.
#include "game/sound.h"

#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <memory>

namespace px {

namespace {

// Keeps one effect per file path, so each file gets its source once and later plays reuse that
// effect.
struct TSoundBank {
    std::map<std::string, std::unique_ptr<QSoundEffect>> Effects;

    bool AnyPlaying() const {
        for (const auto& [path, e] : Effects)
            if (e->isPlaying()) return true;
        return false;
    }

    void Play(const std::string& path, uint32_t flags) {
        if ((flags & kSoundNoWait) && AnyPlaying()) return;
        for (auto& [p, e] : Effects) e->stop();
        // operator[] inserts an empty pointer for a path not seen before; the check below fills
        // it.
        std::unique_ptr<QSoundEffect>& effect = Effects[path];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        effect->play();
    }
};

}  // namespace

TSoundPlayer MakeSoundPlayer() {
    auto bank = std::make_shared<TSoundBank>();
    // The bank sits behind a shared pointer, so every copy of the returned function plays through
    // the same effects.
    return [bank](const std::string& path, uint32_t flags) { bank->Play(path, flags); };
}

}  // namespace px
