// List thumbnails: reading them off the UI thread and keeping them on the
// right items.
#include "library/dirview_thumbs.h"

#include <algorithm>

#include "engine/jigsawfile.h"
#include "engine/savegame.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"
#include "library/dirview_draw.h"
#include "library/dirview_rules.h"

namespace px {

bool ReadListThumb(const std::string& path, const TDib* saveIcon, TDib& out, TMemoryBudget* budget) {
    // Declared first, so that it is given back only after every picture
    // below has been freed.
    TMemoryBudget::TLease lease;
    std::unique_ptr<TBitmap> bitmap;
    const bool saved = IsSavedGameName(path);
    if (saved) {
        // A saved game's thumbnail is a BMP: read straight into the bitmap
        // when it is the game's own, through a copy of its bytes otherwise.
        TThumbnailGate gate;
        if (budget)
            gate = [&](int64_t w, int64_t h) { lease = budget->Take(2 * ((w * 3 + 3) & ~int64_t{3}) * h); };
        TSavedGameHeader header;
        if (ReadSavedGameHeader(path, header, gate) != TLoadError::None) return false;
        bitmap = std::move(header.Thumbnail);
    } else {
        TJigsawPreview preview;
        if (ReadJigsawHeader(path, preview) != TJigsawError::None) return false;
        // Decoded no larger than the cell needs. A picture that would take
        // more than all the workers may hold, even so, is not decoded: a
        // file of a kilobyte may announce one that takes a hundred
        // megabytes.
        const int64_t need = DecodeMemoryNeedToFit(preview.Thumbnails[0], kListThumbW, kListThumbH);
        if (budget) {
            if (need > budget->Total()) return false;
            lease = budget->Take(need);
        }
        bitmap = DecodePictureToFit(preview.Thumbnails[0], kListThumbW, kListThumbH);
    }
    TDib picture;
    if (!bitmap) return false;
    DibAttach(bitmap.get(), picture);  // its result tells the alpha, not success
    if (picture.Width <= 0) return false;
    return DrawListThumb(out, picture, saved ? saveIcon : nullptr);
}

void TThumbList::Reset(std::vector<std::string> names) {
    Names_ = std::move(names);
    Ids_.resize(Names_.size());
    for (uint64_t& id : Ids_) id = NextId_++;
}

int32_t TThumbList::IndexOf(uint64_t id) const {
    const auto it = std::find(Ids_.begin(), Ids_.end(), id);
    return it == Ids_.end() ? -1 : static_cast<int32_t>(it - Ids_.begin());
}

void TThumbList::RemoveAt(size_t index) {
    if (index >= Names_.size()) return;
    Names_.erase(Names_.begin() + static_cast<ptrdiff_t>(index));
    Ids_.erase(Ids_.begin() + static_cast<ptrdiff_t>(index));
}

TThumbLoader::TThumbLoader(int32_t threads, int64_t memoryBudget) : Budget_(memoryBudget) {
    MakeSaveIcon(SaveIcon_.Dib);
    if (threads <= 0) {
        // Half the cores: reading is mostly decoding, and the player's
        // other work (and the UI thread) keeps the rest.
        threads = static_cast<int32_t>(std::thread::hardware_concurrency() / 2);
        threads = std::clamp(threads, 1, 4);
    }
    for (int32_t i = 0; i < threads; ++i) Threads_.emplace_back([this] { Work(); });
}

TThumbLoader::~TThumbLoader() {
    {
        std::lock_guard<std::mutex> hold(Lock_);
        Stop_ = true;
        Queue_.clear();
    }
    Wake_.notify_all();
    for (std::thread& t : Threads_) t.join();
}

void TThumbLoader::Start(std::vector<TThumbJob> jobs) {
    {
        std::lock_guard<std::mutex> hold(Lock_);
        ++Generation_;
        Queue_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        Done_.clear();
    }
    Wake_.notify_all();
}

void TThumbLoader::Cancel() { Start({}); }

std::vector<TThumbResult> TThumbLoader::Take(size_t max) {
    std::vector<TThumbResult> out;
    std::lock_guard<std::mutex> hold(Lock_);
    while (!Done_.empty() && out.size() < max) {
        out.push_back(std::move(Done_.front()));
        Done_.pop_front();
    }
    return out;
}

bool TThumbLoader::Idle() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Queue_.empty() && Busy_ == 0 && Done_.empty();
}

void TThumbLoader::Work() {
    std::unique_lock<std::mutex> hold(Lock_);
    for (;;) {
        Wake_.wait(hold, [this] { return Stop_ || !Queue_.empty(); });
        if (Stop_) return;
        TThumbJob job = std::move(Queue_.front());
        Queue_.pop_front();
        const uint64_t generation = Generation_;
        ++Busy_;
        hold.unlock();
        TThumbResult result;
        result.Id = job.Id;
        result.Ok = ReadListThumb(job.Path, &SaveIcon_.Dib, result.Picture.Dib, &Budget_);
        hold.lock();
        --Busy_;
        // A list rebuilt meanwhile has other items: this picture is stale.
        if (generation == Generation_) Done_.push_back(std::move(result));
    }
}

}  // namespace px
