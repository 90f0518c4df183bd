// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/fontsetup.h"

#include <clocale>
#include <cstdlib>

namespace grimstol {

FcConfig* LoadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    // No name: the file fontconfig would read. Not complaining of a missing one: fontconfig's
    // own start-up, which then runs, does.
    bool usable = FcConfigParseAndLoad(config, nullptr, FcFalse) == FcTrue;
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

TFontConfigurationLoad::TFontConfigurationLoad() {
    if (std::getenv("FC_DEBUG")) return;
    // The parse reads numbers in the C library's locale, which Qt sets from the environment as
    // it starts: set first here, so that Qt's call changes nothing under the thread.
    std::setlocale(LC_ALL, "");
    thread_ = std::thread([this] { config_ = LoadFontConfiguration(); });
}

TFontConfigurationLoad::~TFontConfigurationLoad() {
    if (thread_.joinable()) thread_.join();
    if (config_) FcConfigDestroy(config_);
}

bool TFontConfigurationLoad::UseFontConfiguration() {
    if (thread_.joinable()) thread_.join();
    FcConfig* config = config_;
    config_ = nullptr;
    if (!config) return false;
    if (FcConfigSetCurrent(config) != FcTrue) {
        FcConfigDestroy(config);
        return false;
    }
    // The current configuration holds a reference of its own (from fontconfig 2.13.1 on): ours
    // goes, so that the configuration ends where Qt lets it go, as fontconfig's own would. An
    // older fontconfig takes none, and the configuration keeps ours for the whole run.
    if (FcGetVersion() >= 21301) FcConfigDestroy(config);
    return true;
}

}  // namespace grimstol
