// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/picturecache.h"

#include "platform/picture.h"

#include <sys/stat.h>

namespace grimstol {

QImage InDrawingFormat(const QImage& picture) {
    return picture.format() == DrawingFormat ? picture : picture.convertToFormat(DrawingFormat);
}

bool TPictureCache::ReadStamp(const char* fileName, TStamp& stamp) {
    struct stat info {};
    if (::stat(fileName, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    stamp.Device = static_cast<std::uint64_t>(info.st_dev);
    stamp.Inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.Size = static_cast<std::int64_t>(info.st_size);
    stamp.ModifiedSeconds = info.st_mtim.tv_sec;
    stamp.ModifiedNanoseconds = info.st_mtim.tv_nsec;
    // A change of permissions moves only this one.
    stamp.ChangedSeconds = info.st_ctim.tv_sec;
    stamp.ChangedNanoseconds = info.st_ctim.tv_nsec;
    return true;
}

const QImage& TPictureCache::Load(const char* fileName) {
    // A frame asks for a handful of names: a plain look through them is enough.
    TEntry* entry = nullptr;
    for (TEntry& e : entries_) {
        if (e.Name == fileName) {
            entry = &e;
            break;
        }
    }
    if (!entry) entry = &entries_.emplace_back(TEntry{fileName, QImage(), TStamp(), false, 0});

    if (entry->CheckedRound == round_ && entry->Loaded) return entry->Picture;

    TStamp now;
    const bool present = ReadStamp(fileName, now);
    if (!(present && entry->Loaded && now == entry->Stamp)) {
        entry->Loaded = false;
        ++opened_;
        // Throws with the file's own error when it is gone or broken.
        entry->Picture = InDrawingFormat(LoadBitmapFile(QString::fromLatin1(fileName)));
        entry->Stamp = now;
        entry->Loaded = present;
    }
    entry->CheckedRound = round_;
    return entry->Picture;
}

}  // namespace grimstol
