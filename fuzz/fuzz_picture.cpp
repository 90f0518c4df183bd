// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Any bytes as a bitmap: the result is a picture or "Bitmap image is not
// valid", never a crash, a hang or a huge allocation. Every sixteenth input
// also goes through a ".bmp" file, which must give the same answer, and
// every input is tried as a stored picture record too.

#include "platform/errors.h"
#include "platform/picture.h"
#include "platform/picturecache.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using grimstol::EInvalidGraphic;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_picture: %s\n", what);
    std::abort();
}

// The picture, or nothing for "Bitmap image is not valid". Any other
// exception escapes and is reported by libFuzzer.
template <typename TDecode>
std::optional<QImage> Outcome(TDecode decode) {
    try {
        QImage image = decode();
        if (image.isNull()) Fail("a null picture without an error");
        const QImage drawn = grimstol::InDrawingFormat(image);
        if (drawn.format() != grimstol::DrawingFormat || drawn.size() != image.size())
            Fail("a picture that does not convert to the drawing format");
        return image;
    } catch (const EInvalidGraphic& e) {
        if (e.Message() != QLatin1String("Bitmap image is not valid")) Fail("wrong message");
        return std::nullopt;
    }
}

QString TempFile() {
    static QTemporaryDir dir;
    if (!dir.isValid()) Fail("no temporary folder");
    return dir.filePath("tile.bmp");
}

// How many inputs were larger than libFuzzer's default limit, and how many
// of those decoded, told at exit so a run shows that large pictures were tried.
std::uint64_t Inputs = 0, LargeInputs = 0, LargePictures = 0;

void TellSizes() {
    std::fprintf(stderr, "fuzz_picture: %llu inputs, %llu over 4 KiB, %llu of those decoded\n",
                 static_cast<unsigned long long>(Inputs), static_cast<unsigned long long>(LargeInputs),
                 static_cast<unsigned long long>(LargePictures));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    std::atexit(TellSizes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QImage> direct = Outcome([&] { return grimstol::DecodeBitmap(bytes); });
    ++Inputs;
    if (size > 4096) {
        ++LargeInputs;
        if (direct) ++LargePictures;
    }

    if (size % 16 == 0) {
        const QString name = TempFile();
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            Fail("cannot write the temporary file");
        file.close();
        const std::optional<QImage> loaded = Outcome([&] { return grimstol::LoadBitmapFile(name); });
        if (loaded.has_value() != direct.has_value()) Fail("file and bytes disagree");
    }

    (void)Outcome([&] { return grimstol::DecodePictureRecord(bytes); });
    return 0;
}
