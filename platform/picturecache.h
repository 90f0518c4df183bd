// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Pictures loaded by file name, kept decoded between uses. Each file is
// looked at again (is it there, has it changed?) once per round, before its
// first use in the round, so a file that goes missing or breaks still fails
// where it is next needed, while an unchanged file is never opened again.

#include <QImage>

#include <cstdint>
#include <deque>
#include <string>

namespace grimstol {

// The format pictures are drawn from: opaque 32-bit rows copy straight onto a surface, and an
// indexed picture would draw many times slower.
inline constexpr QImage::Format DrawingFormat = QImage::Format_RGB32;

// The picture in the drawing format, converted once here (a picture with alpha loses it); the
// picture itself when it is in that format already.
QImage InDrawingFormat(const QImage& picture);

class TPictureCache {
public:
    // Starts a new round: every file is checked again at its next use.
    void BeginRound() { ++round_; }

    // The picture of the file, as LoadBitmapFile gives it, in the drawing format.
    // Throws as LoadBitmapFile does; a failed file is read afresh next time.
    const QImage& Load(const char* fileName);

    // Files opened since the cache was made, for measurements.
    std::uint64_t FilesOpened() const { return opened_; }

private:
    struct TStamp {
        std::uint64_t Device = 0, Inode = 0;
        std::int64_t Size = -1;
        std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
        std::int64_t ChangedSeconds = 0, ChangedNanoseconds = 0;
        bool operator==(const TStamp&) const = default;
    };
    struct TEntry {
        std::string Name;
        QImage Picture;
        TStamp Stamp;
        bool Loaded = false;
        std::uint64_t CheckedRound = 0;
    };

    static bool ReadStamp(const char* fileName, TStamp& stamp);

    std::deque<TEntry> entries_;  // stable: Load hands out references
    std::uint64_t round_ = 1;
    std::uint64_t opened_ = 0;
};

}  // namespace grimstol
