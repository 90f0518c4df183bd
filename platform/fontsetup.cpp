// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/fontsetup.h"

#include <cstdlib>

namespace grimstol {

FcConfig* LoadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    // No name: the file fontconfig would read.
    bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue;
    if (usable) {
        // A configuration without a cache folder gets one added by fontconfig's own start-up,
        // with a warning; that case stays fontconfig's.
        FcStrList* caches = FcConfigGetCacheDirs(config);
        usable = caches && FcStrListNext(caches);
        if (caches) FcStrListDone(caches);
    }
    if (usable) usable = FcConfigBuildFonts(config) == FcTrue;
    if (!usable) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

bool UseFontConfiguration() {
    if (std::getenv("FC_DEBUG")) return false;
    FcConfig* config = LoadFontConfiguration();
    if (!config) return false;
    if (FcConfigSetCurrent(config) != FcTrue) {
        FcConfigDestroy(config);
        return false;
    }
    // Not given back: the current configuration lives for the whole run, and a fontconfig older
    // than 2.13.1 takes no reference of its own.
    return true;
}

}  // namespace grimstol
