#pragma once
// The sound player over the toolkit's sound effects. Each sound is loaded
// once, on its first play, and then started without waiting; a machine with
// no audio output plays nothing and never blocks.
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "platform/sound.h"

class QSoundEffect;

namespace px {

class TQtSoundPlayer : public TSoundPlayer {
public:
    // folder: where the sound files lie (the program folder), ending in "/".
    explicit TQtSoundPlayer(std::string folder);
    ~TQtSoundPlayer() override;
    // Whether there is an audio output to play on (checked once).
    bool HasOutput() const { return Output; }

protected:
    void Start(const std::string& name, bool dropIfBusy) override;

private:
    std::string Folder;
    bool Output = false;
    std::map<std::string, std::unique_ptr<QSoundEffect>> Effects;
};

}  // namespace px
