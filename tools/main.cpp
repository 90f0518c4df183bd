// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Draws the game's pictures and its icons: grimstol_pictures <output-dir>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/bmpfile.h"
#include "tools/embedded.h"
#include "tools/icon.h"
#include "tools/pngfile.h"
#include "tools/tiles.h"

namespace grimstol {
namespace {

bool WriteFile(const std::string& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also sees a late write error, as
    // on a full disk. A failed open shows up there too, since the stream stays in its failed
    // state.
    out.close();
    if (!out) std::fprintf(stderr, "grimstol_pictures: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace
}  // namespace grimstol

int main(int argc, char** argv) {
    using namespace grimstol;
    if (argc != 2) {
        std::fprintf(stderr, "usage: grimstol_pictures <output-dir>\n");
        // 2 marks wrong usage; 1, at the end, a file that could not be written.
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    // WriteFile stands left of && so that it runs even after an earlier failure: a bad file is
    // reported and the rest are still tried.
    for (const TTile& tile : DrawTiles()) ok = WriteFile(dir + tile.FileName, EncodeBmp24(tile.Picture)) && ok;
    ok = WriteFile(dir + "welcome.picture", EncodePictureRecord(EncodeBmp4(DrawWelcome()))) && ok;
    ok = WriteFile(dir + "explosion.picture", EncodePictureRecord(EncodeBmp4(DrawExplosion()))) && ok;
    for (int size : IconSizes)
        ok = WriteFile(dir + "grimstol-" + std::to_string(size) + ".png", EncodePng(DrawIcon(size))) && ok;
    const std::string svg = DrawIconSvg();
    ok = WriteFile(dir + "grimstol.svg", TBytes(svg.begin(), svg.end())) && ok;
    return ok ? 0 : 1;
}
